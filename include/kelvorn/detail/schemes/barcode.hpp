// Barcode check characters over a symbology's own character set. A text is
// refused at its first character outside the set.
#pragma once

#include "../family/character_set.hpp"

namespace kelvorn::detail::engines {

// Characters in the order of their index.
inline constexpr std::string_view codabar_set = "0123456789-$:/.+ABCDabcd";
inline constexpr std::string_view code39_set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// The characters a check value stands for: Codabar's are never letters.
inline constexpr std::string_view codabar_check_characters = codabar_set.substr(0, 16);
inline constexpr std::string_view code39_check_characters = code39_set;

constexpr int size_of(std::string_view characters) { return static_cast<int>(characters.size()); }

// Codabar: a value is its index, but the lower-case start/stop characters a
// to d carry the values of A to D. The sum is completed to a multiple of 16,
// and the check character stands in front of the stop character.
inline constexpr CharacterSet codabar = {
    "Codabar",
    codabar_set,
    codabar_check_characters,
    CheckPlace::before_last,
    value_table(codabar_set, [](std::size_t index) { return index < 20 ? index : index - 4; }),
    complement_to(size_of(codabar_check_characters))};

// Code 39: a value is its index, and the check character's is the sum's
// remainder modulo 43. The start/stop character * is no member.
inline constexpr CharacterSet code39 = {"Code 39",
                                        code39_set,
                                        code39_check_characters,
                                        CheckPlace::last,
                                        value_table(code39_set, [](std::size_t index) { return index; }),
                                        remainder_of(size_of(code39_check_characters))};

}  // namespace kelvorn::detail::engines
