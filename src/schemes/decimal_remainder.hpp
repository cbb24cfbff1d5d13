// Decimal remainder schemes: the decimal number the text writes, modulo 7 or
// 9, returned as the remainder ("dr") or its complement to the divisor ("sr").
//
// 12345 mod 7: the remainders from the left are 1, 12 mod 7 = 5, 53 mod 7 =
// 4, 44 mod 7 = 2, 25 mod 7 = 4: "dr" gives 4, "sr" 7 - 4 = 3.
#pragma once

#include "schemes/engines.hpp"

namespace kelvorn::schemes {

// Tag and divisor.
inline constexpr DecimalRemainder mod7 = decimal_remainder("7CHK", 7);
// The first eleven characters, whatever the text's length: a missing one
// counts as a zero digit and a twelfth one is not used.
inline constexpr DecimalRemainder mod7_first11 = decimal_remainder("7CHKtavex", 7, 11);
inline constexpr DecimalRemainder mod9 = decimal_remainder("9CHK", 9);

}  // namespace kelvorn::schemes
