// Modulus 11 schemes: weights by position from the right, the sum completed
// to a multiple of 11. A remainder of 1 would need the check digit 10: two
// schemes answer it with 0, WM11 with a second sum under other weights.
#pragma once

#include "../family/rising_weights.hpp"
#include "../family/second_table.hpp"
#include "../family/weights_from_right.hpp"

namespace kelvorn::detail::engines {

// Weights by position from the right (position 1 = last character).
inline constexpr auto mod11_weights2to7 =
    weights_from_right(std::array{2, 3, 4, 5, 6, 7}, Fold::none, complement_or_zero_to(11));

// The weight is the position itself, neither capped nor reduced.
inline constexpr RisingWeights mod11_weights_rising = {complement_or_zero_to(11)};

// The weight pairs add up to 11 except at position 8, so after a first
// remainder of 1 the second remainder is never 1 and always gives a digit.
inline constexpr auto wm11 = second_table(std::array{2, 6, 3, 5, 4, 8, 7, 10, 9, 5, 3},
                                          std::array{9, 5, 8, 6, 7, 3, 4, 10, 2, 6, 8}, complement_to(11));

}  // namespace kelvorn::detail::engines
