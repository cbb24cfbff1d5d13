// A second, deliberately plain model of the twelve schemes, written from
// their rules and sharing no code or tables with the library: a division per
// digit, a linear search of the character sets, positions counted the obvious
// way, 64-bit sums. It knows its own limits, so that a wrong registry row
// shows. It is the oracle of the differential tests, the C++ API's tests and
// the fuzzer.
#pragma once

#include <cstddef>
#include <string>

namespace kelvorn::model {

struct Outcome {
    int result;
    std::string output;  // M16 and M43 only, when the result is 0
};

// `ordinal` 1 to 12, in the export list's order. `text` is the input text
// without its NUL; `mode` is used by ordinals 1 to 3.
Outcome compute(int ordinal, const std::string &text, const std::string &mode);

// The export's length limit.
std::size_t export_limit(int ordinal);

// The longest data the scheme itself defines a check for: WM11 has weights
// for 11 digits; the others have no limit (SIZE_MAX).
std::size_t scheme_limit(int ordinal);

// Whether the scheme is over a barcode character set, rather than digits.
bool is_barcode(int ordinal);

// The characters a scheme reads: the ten digits, or the character set.
const std::string &members(int ordinal);

// The 1-based position of the first byte of `data` that is not a digit (or
// not a member of the character set), 0 when there is none.
std::size_t first_stranger(int ordinal, const std::string &data);

// The scheme over data of any length up to scheme_limit(), every byte that
// is not a digit counting as 0 in a digit scheme; the mode as for compute().
struct Code {
    int value;          // the check value, or -1: refused
    char character;     // as it stands in the code
    std::string whole;  // the data with its check character in its place
};
Code any_length(int ordinal, const std::string &data, const std::string &mode);

}  // namespace kelvorn::model
