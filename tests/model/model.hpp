// A second, deliberately plain model of the twelve functions, written from
// their rules and sharing no code or tables with the library: a division per
// digit, a linear search of the character sets, positions counted the obvious
// way. It is the oracle of the differential tests and the fuzzer.
#pragma once

#include <string>

namespace kelvorn::model {

struct Outcome {
    int result;
    std::string output;  // M16 and M43 only, when the result is 0
};

// `ordinal` 1 to 12, in the export list's order. `text` is the input text
// without its NUL; `mode` is used by ordinals 1 to 3.
Outcome compute(int ordinal, const std::string &text, const std::string &mode);

}  // namespace kelvorn::model
