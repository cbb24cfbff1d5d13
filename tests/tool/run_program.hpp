// Runs a program beside the test program with the given arguments and
// standard input, and collects what it wrote and its exit status. The streams
// go through files, so no pipe can fill up and block either side.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvorn::test {

struct Finished {
    int status;
    std::string out;  // line ends as "\n" on every platform
    std::string err;
};

// `name` without ".exe"; it is looked up in the test program's directory.
Finished run_program(std::string_view name, const std::vector<std::string> &args, std::string_view input = {});

}  // namespace kelvorn::test
