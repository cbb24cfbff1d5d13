// The twelve exports as data, so that rules shared by all of them are tested
// once, in a loop, rather than twelve times.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "kelvorn.h"
#include "support/export_list.hpp"

namespace kelvorn::test {

using DigitFn = decltype(&check_digit_Loons);
using ModeFn = decltype(&check_digit_7CHK);
using WriteFn = decltype(&check_digit_M16);

// An export of the list with its function, called through the header.
struct Export : ExportInfo {
    DigitFn digits = nullptr;  // exactly one of the three is set, as the shape says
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

// The header's functions, in the order of the export list.
inline const std::array<Export, 12> all_exports = [] {
    struct Functions {
        DigitFn digits = nullptr;
        ModeFn moded = nullptr;
        WriteFn writes = nullptr;
    };
    const Functions functions[] = {
        {nullptr, check_digit_7CHK},
        {nullptr, check_digit_7CHKtavex},
        {nullptr, check_digit_9CHK},
        {check_digit_Loons},
        {check_digit_M10W21},
        {check_digit_M10W31},
        {check_digit_M11W2_7},
        {check_digit_M11W1_0},
        {check_digit_WM11},
        {check_digit_W12},
        {nullptr, nullptr, check_digit_M16},
        {nullptr, nullptr, check_digit_M43},
    };
    std::array<Export, 12> exports{};
    for (std::size_t i = 0; i < exports.size(); ++i) {
        exports[i] = {export_list[i], functions[i].digits, functions[i].moded, functions[i].writes};
    }
    return exports;
}();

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
