// Modulus 10 schemes: alternating weights from the right, the sum completed
// to a multiple of 10 (or, for weights 1-2, its remainder itself).
//
// Luhn on 7992739871: the terms 7 9 9 4 7 6 9 7 7 2 sum to 67, and 3 brings
// that to 70.

#include "schemes/schemes.hpp"
#include "schemes/weighted_sum.hpp"

namespace kelvorn {
namespace {

// Weights at positions 1, 3, 5, ... and 2, 4, 6, ... from the right.
constexpr auto weights_21 = alternating<text_limit>(2, 1);
constexpr auto weights_31 = alternating<text_limit>(3, 1);
constexpr auto weights_12 = alternating<text_limit>(1, 2);

// Luhn and weights 1-2 replace a two-digit product by its digit sum.
constexpr auto luhn_terms = terms(weights_21, DigitSum{});
constexpr auto weights21_terms = terms(weights_21);
constexpr auto weights31_terms = terms(weights_31);
constexpr auto weights12_terms = terms(weights_12, DigitSum{});

// The amount that brings the sum to the next multiple of 10; 0, never 10.
constexpr int complement_mod10(int sum) { return (10 - sum % 10) % 10; }

}  // namespace

Answer luhn(const char *text)
{
    return admit(text, text_limit,
                 [](std::string_view digits) { return accept(complement_mod10(weighted_sum(digits, luhn_terms))); });
}

Answer mod10_weights21(const char *text)
{
    return admit(text, text_limit, [](std::string_view digits) {
        return accept(complement_mod10(weighted_sum(digits, weights21_terms)));
    });
}

Answer mod10_weights31(const char *text)
{
    return admit(text, text_limit, [](std::string_view digits) {
        return accept(complement_mod10(weighted_sum(digits, weights31_terms)));
    });
}

Answer weights12(const char *text)
{
    return admit(text, text_limit,
                 [](std::string_view digits) { return accept(weighted_sum(digits, weights12_terms) % 10); });
}

}  // namespace kelvorn
