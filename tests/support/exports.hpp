// The twelve exports as data, so that rules shared by all of them are tested
// once, in a loop, rather than twelve times.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "kelvorn.h"

namespace kelvorn::test {

using DigitFn = decltype(&check_digit_Loons);
using ModeFn = decltype(&check_digit_7CHK);
using WriteFn = decltype(&check_digit_M16);

struct Export {
    const char *name;
    std::size_t limit;
    DigitFn digits = nullptr;  // exactly one of the three is set
    ModeFn moded = nullptr;
    WriteFn writes = nullptr;

    // Calls the export with a valid mode or a roomy buffer as needed.
    int call(const char *text, const char *mode = "dr") const
    {
        if (digits != nullptr) {
            return digits(text);
        }
        if (moded != nullptr) {
            return moded(text, mode);
        }
        std::array<char, 64> out{};
        return writes(text, out.data());
    }
};

inline const std::array<Export, 12> all_exports = {{
    {"check_digit_7CHK", 12, nullptr, check_digit_7CHK},
    {"check_digit_7CHKtavex", 12, nullptr, check_digit_7CHKtavex},
    {"check_digit_9CHK", 12, nullptr, check_digit_9CHK},
    {"check_digit_Loons", 12, check_digit_Loons},
    {"check_digit_M10W21", 12, check_digit_M10W21},
    {"check_digit_M10W31", 12, check_digit_M10W31},
    {"check_digit_M11W2_7", 12, check_digit_M11W2_7},
    {"check_digit_M11W1_0", 12, check_digit_M11W1_0},
    {"check_digit_WM11", 11, check_digit_WM11},
    {"check_digit_W12", 12, check_digit_W12},
    {"check_digit_M16", 11, nullptr, nullptr, check_digit_M16},
    {"check_digit_M43", 11, nullptr, nullptr, check_digit_M43},
}};

// A text every scheme accepts: digits are members of both barcode sets.
inline std::string digits_of_length(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        text.push_back(static_cast<char>('1' + i % 9));
    }
    return text;
}

}  // namespace kelvorn::test
