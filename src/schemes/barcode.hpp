// Barcode check characters over a symbology's own character set. The text is
// refused at its first character outside the set; otherwise the data and its
// check character are written to the caller's buffer.
//
// Codabar A1234B: values 16+1+2+3+4+17 = 43, 43 mod 16 = 11, check value
// 16-11 = 5, written in front of the stop character: A12345B.
// Code 39 CODE39: values 12+24+13+14+3+9 = 75, 75 mod 43 = 32, "W": CODE39W.
#pragma once

#include "schemes/engines.hpp"

namespace kelvorn::schemes {

// Characters in the order of their index.
inline constexpr std::string_view codabar_set = "0123456789-$:/.+ABCDabcd";
inline constexpr std::string_view code39_set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// The characters a check value stands for: Codabar's are never letters.
inline constexpr std::string_view codabar_check_characters = codabar_set.substr(0, 16);
inline constexpr std::string_view code39_check_characters = code39_set;

constexpr int size_of(std::string_view characters) { return static_cast<int>(characters.size()); }

// Codabar: a value is its index, but the lower-case start/stop characters a
// to d carry the values of A to D. The sum is completed to a multiple of 16.
inline constexpr CharacterSet<barcode_limit> codabar = {
    "M16",
    "Codabar",
    codabar_set,
    codabar_check_characters,
    CheckPlace::before_last,
    value_table(codabar_set, [](std::size_t index) { return index < 20 ? index : index - 4; }),
    complement_to(size_of(codabar_check_characters))};

// Code 39: a value is its index, and the check character's is the sum's
// remainder modulo 43. The start/stop character * is no member.
inline constexpr CharacterSet<barcode_limit> code39 = {"M43",
                                                       "Code 39",
                                                       code39_set,
                                                       code39_check_characters,
                                                       CheckPlace::last,
                                                       value_table(code39_set, [](std::size_t index) { return index; }),
                                                       remainder_of(size_of(code39_check_characters))};

}  // namespace kelvorn::schemes
