// Modulus 10 schemes: alternating weights from the right, the sum completed
// to a multiple of 10 (or, for weights 1-2, its remainder itself).
#pragma once

#include "../family/weights_from_right.hpp"

namespace kelvorn::detail::engines {

// Weights at positions 1 and 2 from the right, then again.
inline constexpr auto luhn = weights_from_right(std::array{2, 1}, Fold::digit_sum, complement_to(10));
inline constexpr auto mod10_weights21 = weights_from_right(std::array{2, 1}, Fold::none, complement_to(10));
inline constexpr auto mod10_weights31 = weights_from_right(std::array{3, 1}, Fold::none, complement_to(10));
inline constexpr auto weights12 = weights_from_right(std::array{1, 2}, Fold::digit_sum, remainder_of(10));

}  // namespace kelvorn::detail::engines
