// The export list as the tests know it: names, ordinals, length limits and
// arguments, written once for every test program, including those that load
// the library at run time instead of linking it.
#pragma once

#include <array>
#include <cstddef>

namespace kelvorn::test {

// What an export takes besides its input text.
enum class Shape { digits, mode, writes };

struct ExportInfo {
    const char *name;
    int ordinal;
    std::size_t limit;
    Shape shape;

    // Argument bytes a standard-call export removes: 4 per pointer.
    constexpr int argument_bytes() const { return shape == Shape::digits ? 4 : 8; }
};

inline constexpr std::array<ExportInfo, 12> export_list = {{
    {"check_digit_7CHK", 1, 12, Shape::mode},
    {"check_digit_7CHKtavex", 2, 12, Shape::mode},
    {"check_digit_9CHK", 3, 12, Shape::mode},
    {"check_digit_Loons", 4, 12, Shape::digits},
    {"check_digit_M10W21", 5, 12, Shape::digits},
    {"check_digit_M10W31", 6, 12, Shape::digits},
    {"check_digit_M11W2_7", 7, 12, Shape::digits},
    {"check_digit_M11W1_0", 8, 12, Shape::digits},
    {"check_digit_WM11", 9, 11, Shape::digits},
    {"check_digit_W12", 10, 12, Shape::digits},
    {"check_digit_M16", 11, 11, Shape::writes},
    {"check_digit_M43", 12, 11, Shape::writes},
}};

}  // namespace kelvorn::test
