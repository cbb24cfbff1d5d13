// The sum the digit schemes share: each character's digit value times the
// weight of its position from the right (position 1 is the last character).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// The term of every byte at every position: the byte's digit value times the
// position's weight, folded. Built at compile time from the weights, so that
// the sum takes one table look-up and one add per character.
template <std::size_t Positions>
using TermTable = std::array<std::array<std::uint8_t, 256>, Positions>;

template <std::size_t Positions, typename Fold = Unfolded>
constexpr TermTable<Positions> terms(const Weights<Positions> &weights, Fold fold = {})
{
    TermTable<Positions> table{};
    for (std::size_t p = 0; p < Positions; ++p) {
        for (std::size_t byte = 0; byte < 256; ++byte) {
            table[p][byte] = static_cast<std::uint8_t>(fold(digit_value(static_cast<char>(byte)) * weights[p]));
        }
    }
    return table;
}

template <std::size_t Positions>
constexpr int weighted_sum(std::string_view text, const TermTable<Positions> &terms)
{
    int sum = 0;
    std::size_t position = text.size();
    for (const char c : text) {
        sum += terms[--position][static_cast<unsigned char>(c)];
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
