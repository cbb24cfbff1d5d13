// The sum the digit schemes share: each character's digit value times the
// weight of its position from the right (position 1 is the last character).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "interface/rules.hpp"

namespace kelvorn {

// Weights by position from the right; entry 0 is position 1.
template <std::size_t Positions>
using Weights = std::array<int, Positions>;

// Products added as they are.
struct Unfolded {
    constexpr int operator()(int product) const { return product; }
};

// A two-digit product replaced by the sum of its digits (products stay
// below 20, so that is the product minus 9).
struct DigitSum {
    constexpr int operator()(int product) const { return product > 9 ? product - 9 : product; }
};

template <std::size_t Positions, typename Fold = Unfolded>
constexpr int weighted_sum(std::string_view text, const Weights<Positions> &weights, Fold fold = {})
{
    int sum = 0;
    std::size_t position = text.size();
    for (const char c : text) {
        sum += fold(digit_value(c) * weights[--position]);
    }
    return sum;
}

// Weights that alternate from the right: `odd` at positions 1, 3, 5, ...
template <std::size_t Positions>
constexpr Weights<Positions> alternating(int odd, int even)
{
    Weights<Positions> weights{};
    for (std::size_t i = 0; i < Positions; ++i) {
        weights[i] = i % 2 == 0 ? odd : even;
    }
    return weights;
}

}  // namespace kelvorn
