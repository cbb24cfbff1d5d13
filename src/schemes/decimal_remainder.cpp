// Decimal remainder schemes: the decimal number the text writes, modulo 7 or
// 9, returned as the remainder ("dr") or its complement to the divisor ("sr").
//
// A number's remainder is that of the sum of its digits, each times its place
// value (a power of ten) reduced by the divisor. So the schemes are weighted
// sums like the others, with one reduction at the end: 12345 mod 7 is
// (1*4 + 2*6 + 3*2 + 4*3 + 5*1) mod 7 = 39 mod 7 = 4.

#include "schemes/schemes.hpp"
#include "schemes/weighted_sum.hpp"

namespace kelvorn {
namespace {

// 10^(p-1) mod divisor, by position p from the right.
constexpr Weights<text_limit> place_values(int divisor)
{
    Weights<text_limit> weights{};
    int power = 1 % divisor;
    for (auto &weight : weights) {
        weight = power;
        power = power * 10 % divisor;
    }
    return weights;
}

constexpr auto mod7_place_values = place_values(7);  // 1, 3, 2, 6, 4, 5, 1, ...
constexpr auto mod9_place_values = place_values(9);  // 1, 1, 1, ...: the digit sum
constexpr auto mod7_terms = terms(mod7_place_values);
constexpr auto mod9_terms = terms(mod9_place_values);

// The first-eleven variant reads the first eleven characters as an 11-digit
// number, whatever the text's length: the first character has the place value
// 10^10, a missing character counts as a zero digit and a twelfth one has no
// place at all. Indexed from the left, by the character's index.
constexpr std::array<int, text_limit> first11_place_values = [] {
    std::array<int, text_limit> weights{};
    for (std::size_t index = 0; index < 11; ++index) {
        weights[index] = mod7_place_values[10 - index];
    }
    return weights;  // weights[11] stays 0
}();

Answer reduce(int sum, int divisor, const char *mode_text)
{
    const auto mode = read_mode(mode_text);
    if (!mode) {
        return refuse(Refusal::bad_mode);
    }
    const int remainder = sum % divisor;
    return accept(*mode == Mode::remainder ? remainder : divisor - remainder);
}

}  // namespace

Answer mod7_remainder(const char *text, const char *mode)
{
    return admit(text, mode, text_limit,
                 [mode](std::string_view digits) { return reduce(weighted_sum(digits, mod7_terms), 7, mode); });
}

Answer mod7_remainder_first11(const char *text, const char *mode)
{
    return admit(text, mode, text_limit, [mode](std::string_view digits) {
        int sum = 0;
        for (std::size_t index = 0; index < digits.size(); ++index) {
            sum += digit_value(digits[index]) * first11_place_values[index];
        }
        return reduce(sum, 7, mode);
    });
}

Answer mod9_remainder(const char *text, const char *mode)
{
    return admit(text, mode, text_limit,
                 [mode](std::string_view digits) { return reduce(weighted_sum(digits, mod9_terms), 9, mode); });
}

}  // namespace kelvorn
