// Runs a program beside the test program with the given arguments and
// standard input, and collects what it wrote and its exit status. The streams
// go through files, so no pipe can fill up and block either side.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvorn::test {

struct Finished {
    int status;
    std::string out;  // line ends as "\n" on every platform
    std::string err;
    std::size_t peak_kib = 0;  // the program's peak resident memory
};

// `name` without ".exe"; it is looked up in the test program's directory.
Finished run_program(std::string_view name, const std::vector<std::string> &args, std::string_view input = {});

// The same with standard output opened for reading only, so that every write
// to it fails.
Finished run_program_unwritable(std::string_view name, const std::vector<std::string> &args,
                                std::string_view input = {});

// The same with standard output appended to the file at `path`, and
// standard input read from that file too when `input_too`; `out` is empty.
Finished run_program_onto(std::string_view name, const std::vector<std::string> &args, const std::string &path,
                          bool input_too);

#ifndef _WIN32
// The same with standard output on /dev/full, where every write fails for
// want of space.
Finished run_program_to_full_device(std::string_view name, const std::vector<std::string> &args,
                                    std::string_view input = {});
#endif

// Input made of `block` repeated `repeat` times and then `tail`, written
// through a pipe as the program reads it, so that it need not fit anywhere;
// the output goes to the null device and is not kept.
struct StreamedInput {
    std::string block;
    std::size_t repeat;
    std::string tail;
};
Finished run_program_streamed(std::string_view name, const std::vector<std::string> &args, const StreamedInput &input);

}  // namespace kelvorn::test
