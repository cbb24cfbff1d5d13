// Runs a program beside the test program with the given arguments and
// standard input, and collects what it wrote and its exit status. The streams
// go through files, so no pipe can fill up and block either side.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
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

// A program run with a pipe to its standard input and one from its standard
// output, written to and read from while it runs, as a user at a terminal
// or a pipeline would; standard error goes to the null device. Each wait
// has a guard, so that a program that never answers fails the test rather
// than hanging it; the guard is long, as a working program answers at once.
class Dialogue {
public:
    Dialogue(std::string_view name, const std::vector<std::string> &args);
    Dialogue(const Dialogue &) = delete;
    Dialogue &operator=(const Dialogue &) = delete;
    ~Dialogue();  // ends the program if it still runs

    // Writes to the program's standard input, which stays open.
    void say(std::string_view bytes);

    // The next line the program writes, with its "\n"; none if the guard
    // passes first or the output ends before a whole line.
    std::optional<std::string> next_line(std::chrono::seconds guard);

    // Closes the program's standard input and waits for it to end: what it
    // wrote after the lines read, and its exit status; none if the guard
    // passes first.
    struct End {
        std::string rest;
        int status;
    };
    std::optional<End> finish(std::chrono::seconds guard);

private:
    struct Program;
    std::unique_ptr<Program> program_;
    std::string pending_;  // read, not yet handed on
};

}  // namespace kelvorn::test
