// The calls measured by the benchmarks and the instruction counts: every
// export at its greatest accepted length, at a short length, and refused for
// its length. Names and limits come from the tests' export list.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "kelvorn.h"
#include "support/export_list.hpp"

namespace kelvorn::bench {

enum class Size { longest, short_text, refused };

using Run = int (*)(const char *text, char *out);

struct Call {
    std::string_view name;  // the export's tag
    Size size;
    const char *text;
    Run run;
};

// The exports in the export list's order, each with a valid mode or a buffer.
inline constexpr std::array<Run, 12> runs = {
    [](const char *t, char *) { return check_digit_7CHK(t, "sr"); },
    [](const char *t, char *) { return check_digit_7CHKtavex(t, "sr"); },
    [](const char *t, char *) { return check_digit_9CHK(t, "sr"); },
    [](const char *t, char *) { return check_digit_Loons(t); },
    [](const char *t, char *) { return check_digit_M10W21(t); },
    [](const char *t, char *) { return check_digit_M10W31(t); },
    [](const char *t, char *) { return check_digit_M11W2_7(t); },
    [](const char *t, char *) { return check_digit_M11W1_0(t); },
    [](const char *t, char *) { return check_digit_WM11(t); },
    [](const char *t, char *) { return check_digit_W12(t); },
    [](const char *t, char *out) { return check_digit_M16(t, out); },
    [](const char *t, char *out) { return check_digit_M43(t, out); },
};

// Digits are members of both barcode character sets too.
inline std::string digits(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        text.push_back(static_cast<char>('1' + i % 9));
    }
    return text;
}

inline const std::array<Call, 36> calls = [] {
    static std::array<std::string, 12> longest;
    static const std::string short_text = digits(4);
    static const std::string too_long = digits(13);
    std::array<Call, 36> all{};
    std::size_t i = 0;
    for (std::size_t e = 0; e < test::export_list.size(); ++e) {
        const test::ExportInfo &info = test::export_list[e];
        const std::string_view tag = std::string_view(info.name).substr(std::string_view("check_digit_").size());
        longest[e] = digits(info.limit);
        all[i++] = {tag, Size::longest, longest[e].c_str(), runs[e]};
        all[i++] = {tag, Size::short_text, short_text.c_str(), runs[e]};
        all[i++] = {tag, Size::refused, too_long.c_str(), runs[e]};
    }
    return all;
}();

inline const char *size_name(Size size)
{
    return size == Size::longest ? "longest" : size == Size::short_text ? "short" : "refused";
}

}  // namespace kelvorn::bench
