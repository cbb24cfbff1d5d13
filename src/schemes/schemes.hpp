// The twelve schemes, each with the arguments of its export. They report why
// they refused; the exports pass on only the value.
#pragma once

#include "interface/rules.hpp"

namespace kelvorn {

// Length limits. The barcode schemes and WM11 stop at 11: a barcode output
// text of 11 characters and its check character fill a 13-byte buffer with
// the NUL, and WM11's weight tables have eleven entries.
inline constexpr std::size_t text_limit = 12;
inline constexpr std::size_t wm11_limit = 11;
inline constexpr std::size_t barcode_limit = 11;

// Decimal remainder (mode "dr": remainder, "sr": complement to the divisor).
Answer mod7_remainder(const char *text, const char *mode);
Answer mod7_remainder_first11(const char *text, const char *mode);
Answer mod9_remainder(const char *text, const char *mode);

// Modulus 10.
Answer luhn(const char *text);
Answer mod10_weights21(const char *text);
Answer mod10_weights31(const char *text);
Answer weights12(const char *text);

// Modulus 11.
Answer mod11_weights2to7(const char *text);
Answer mod11_weights_rising(const char *text);
Answer wm11(const char *text);

// Barcode check characters, written with the data into `out`.
Answer codabar_mod16(const char *text, char *out);
Answer code39_mod43(const char *text, char *out);

}  // namespace kelvorn
