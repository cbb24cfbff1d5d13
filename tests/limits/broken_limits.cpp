// Each case breaks one limit that a table or a packing of the engines
// assumes. Built with -DBROKEN=<case> it must not compile, and the compiler
// must name the limit (check_broken_limits.cmake); built as it is, it
// compiles: the same calls within their limits.
#include <kelvorn/kelvorn.hpp>

#ifndef BROKEN
#define BROKEN 0
#endif

namespace kelvorn::detail {

// Folding a product into its digit sum is defined for weights 1 and 2.
constexpr auto folding = weights_from_right(std::array{BROKEN == 1 ? 3 : 2, 1}, Fold::digit_sum, complement_to(10));

// The remainder table has rows for divisors up to 9.
constexpr auto remainder = decimal_remainder(BROKEN == 2 ? 11 : 9);

// The finishing table has entries for divisors from 2 to 64.
constexpr auto finish = complement_to(BROKEN == 3 ? 65 : 64);
constexpr auto smallest_finish = remainder_of(BROKEN == 4 ? 1 : 2);

// A position's terms are bytes: 9 times the weight fits one below 29.
constexpr auto terms = second_table(std::array{BROKEN == 5 ? 29 : 28, 1}, std::array{2, 3}, complement_to(11));

// The exports' passes: a class's digit sum below the count packed above it
// (7,281 digits a class), no text longer than WM11's weight tables, and a sum
// of members' values below no_value (15 characters).
int passes(const char *text)
{
    return engines::luhn.result(engines::luhn.pass < BROKEN == 6 ? 14564 : 14560 > (text)) +
           engines::wm11.result(engines::wm11.pass < BROKEN == 7 ? 12 : 11 > (text)) +
           static_cast<int>(engines::code39.pass < BROKEN == 8 ? 16 : 15 > (text).value);
}

}  // namespace kelvorn::detail

int main() { return kelvorn::detail::passes("") == 0 ? 1 : 0; }
