// Modulus 11 schemes: weights by position from the right, the sum completed
// to a multiple of 11. A remainder of 1 would need the check digit 10: two
// schemes answer it with 0, WM11 with a second sum under other weights.
//
// Weights 2-7 on 123456789: the terms 4 6 6 28 30 30 28 24 18 sum to 174,
// remainder 9, check digit 2.

#include "schemes/schemes.hpp"
#include "schemes/weighted_sum.hpp"

namespace kelvorn {
namespace {

// Weights by position from the right (position 1 = last character).
constexpr Weights<text_limit> weights_2to7 = {2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7};
constexpr Weights<text_limit> weights_rising = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr Weights<wm11_limit> wm11_first = {2, 6, 3, 5, 4, 8, 7, 10, 9, 5, 3};
constexpr Weights<wm11_limit> wm11_second = {9, 5, 8, 6, 7, 3, 4, 10, 2, 6, 8};

constexpr auto weights2to7_terms = terms(weights_2to7);
constexpr auto rising_terms = terms(weights_rising);
constexpr auto wm11_first_terms = terms(wm11_first);
constexpr auto wm11_second_terms = terms(wm11_second);

// The amount that brings the sum to the next multiple of 11, where r is the
// sum's remainder and r is not 1.
constexpr int complement_mod11(int remainder) { return remainder == 0 ? 0 : 11 - remainder; }

// Remainder 1 gives 0, the same as remainder 0.
constexpr int complement_or_zero(int sum)
{
    const int remainder = sum % 11;
    return remainder == 1 ? 0 : complement_mod11(remainder);
}

}  // namespace

Answer mod11_weights2to7(const char *text)
{
    return admit(text, text_limit, [](std::string_view digits) {
        return accept(complement_or_zero(weighted_sum(digits, weights2to7_terms)));
    });
}

Answer mod11_weights_rising(const char *text)
{
    return admit(text, text_limit, [](std::string_view digits) {
        return accept(complement_or_zero(weighted_sum(digits, rising_terms)));
    });
}

Answer wm11(const char *text)
{
    return admit(text, wm11_limit, [](std::string_view digits) {
        const int first = weighted_sum(digits, wm11_first_terms) % 11;
        if (first != 1) {
            return accept(complement_mod11(first));
        }
        // The weight pairs add up to 11 except at position 8, so the second
        // remainder is never 1 and always gives a digit.
        return accept(complement_mod11(weighted_sum(digits, wm11_second_terms) % 11));
    });
}

}  // namespace kelvorn
