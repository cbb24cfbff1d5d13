// The calls measured by the benchmarks and the instruction count: every
// export at its greatest accepted length, at a short length, and refused.
#pragma once

#include <array>

#include "kelvorn.h"

namespace kelvorn::bench {

enum class Size { longest, short_text, refused };

struct Call {
    const char *name;
    Size size;
    const char *text;
    int (*run)(const char *text, char *out);
};

inline const std::array<Call, 36> calls = [] {
    constexpr const char *digits12 = "123456789012";
    constexpr const char *digits11 = "12345678901";
    constexpr const char *too_long = "1234567890123";
    struct Export {
        const char *name;
        const char *longest;
        int (*run)(const char *, char *);
    };
    const Export exports[] = {
        {"7CHK", digits12, [](const char *t, char *) { return check_digit_7CHK(t, "sr"); }},
        {"7CHKtavex", digits12, [](const char *t, char *) { return check_digit_7CHKtavex(t, "sr"); }},
        {"9CHK", digits12, [](const char *t, char *) { return check_digit_9CHK(t, "sr"); }},
        {"Loons", digits12, [](const char *t, char *) { return check_digit_Loons(t); }},
        {"M10W21", digits12, [](const char *t, char *) { return check_digit_M10W21(t); }},
        {"M10W31", digits12, [](const char *t, char *) { return check_digit_M10W31(t); }},
        {"M11W2_7", digits12, [](const char *t, char *) { return check_digit_M11W2_7(t); }},
        {"M11W1_0", digits12, [](const char *t, char *) { return check_digit_M11W1_0(t); }},
        {"WM11", digits11, [](const char *t, char *) { return check_digit_WM11(t); }},
        {"W12", digits12, [](const char *t, char *) { return check_digit_W12(t); }},
        {"M16", "A123456789B", [](const char *t, char *out) { return check_digit_M16(t, out); }},
        {"M43", "HELLO WORLD", [](const char *t, char *out) { return check_digit_M43(t, out); }},
    };
    std::array<Call, 36> all{};
    std::size_t i = 0;
    for (const Export &e : exports) {
        all[i++] = {e.name, Size::longest, e.longest, e.run};
        all[i++] = {e.name, Size::short_text, "1234", e.run};
        all[i++] = {e.name, Size::refused, too_long, e.run};
    }
    return all;
}();

inline const char *size_name(Size size)
{
    return size == Size::longest ? "longest" : size == Size::short_text ? "short" : "refused";
}

}  // namespace kelvorn::bench
