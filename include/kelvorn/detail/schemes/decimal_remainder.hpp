// Decimal remainder schemes: the decimal number the text writes, modulo 7 or
// 9, returned as the remainder ("dr") or its complement to the divisor ("sr").
#pragma once

#include "../family/decimal_remainder.hpp"

namespace kelvorn::detail::engines {

// The divisor.
inline constexpr DecimalRemainder mod7 = decimal_remainder(7);
// The first eleven characters, whatever the text's length: a missing one
// counts as a zero digit and a twelfth one is not used.
inline constexpr DecimalRemainder mod7_first11 = decimal_remainder(7, 11);
inline constexpr DecimalRemainder mod9 = decimal_remainder(9);

}  // namespace kelvorn::detail::engines
