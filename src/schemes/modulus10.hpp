// Modulus 10 schemes: alternating weights from the right, the sum completed
// to a multiple of 10 (or, for weights 1-2, its remainder itself).
//
// Luhn on 7992739871: the terms 7 9 9 4 7 6 9 7 7 2 sum to 67, and 3 brings
// that to 70.
#pragma once

#include "schemes/engines.hpp"

namespace kelvorn::schemes {

// Weights at positions 1 and 2 from the right, then again.
inline constexpr auto luhn =
    weights_from_right<text_limit>("Loons", std::array{2, 1}, Fold::digit_sum, complement_to(10));
inline constexpr auto mod10_weights21 =
    weights_from_right<text_limit>("M10W21", std::array{2, 1}, Fold::none, complement_to(10));
inline constexpr auto mod10_weights31 =
    weights_from_right<text_limit>("M10W31", std::array{3, 1}, Fold::none, complement_to(10));
inline constexpr auto weights12 =
    weights_from_right<text_limit>("W12", std::array{1, 2}, Fold::digit_sum, remainder_of(10));

}  // namespace kelvorn::schemes
