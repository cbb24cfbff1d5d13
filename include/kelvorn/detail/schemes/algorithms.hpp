// The general check-digit algorithms that have no export: Verhoeff's and
// Damm's, the ISO/IEC 7064 systems, and the ISBN-10/ISSN rule. Letters are
// upper case.
#pragma once

#include "../family/dihedral.hpp"
#include "../family/iso7064.hpp"
#include "../family/quasigroup.hpp"
#include "../family/weights_from_two.hpp"

namespace kelvorn::detail::engines {

// ---------------------------------------------------------------------------
// Verhoeff: the dihedral group D5, with 0 to 4 its rotations and 5 to 9 its
// reflections; the permutation (0 1 5 8 9 4 2 7)(3 6) by position, raised to
// the position's power; and each element's inverse.

constexpr std::uint8_t dihedral_product(int j, int k)
{
    const bool j_turns = j < 5;
    const bool k_turns = k < 5;
    if (j_turns && k_turns) {
        return static_cast<std::uint8_t>((j + k) % 5);
    }
    if (j_turns) {
        return static_cast<std::uint8_t>(5 + (j + k) % 5);
    }
    if (k_turns) {
        return static_cast<std::uint8_t>(5 + (j - k + 5) % 5);
    }
    return static_cast<std::uint8_t>((j - k + 5) % 5);
}

inline constexpr std::array<std::uint8_t, 10> verhoeff_permutation = {1, 5, 7, 6, 2, 8, 3, 0, 9, 4};

inline constexpr Dihedral verhoeff = [] {
    Dihedral group{};
    for (int j = 0; j < 10; ++j) {
        for (int k = 0; k < 10; ++k) {
            group.multiply[j][k] = dihedral_product(j, k);
            if (group.multiply[j][k] == 0) {
                group.inverse[j] = static_cast<std::uint8_t>(k);
            }
        }
    }
    for (std::uint8_t digit = 0; digit < 10; ++digit) {
        group.permute[0][digit] = digit;
    }
    for (std::size_t power = 1; power < 8; ++power) {
        for (std::size_t digit = 0; digit < 10; ++digit) {
            group.permute[power][digit] = verhoeff_permutation[group.permute[power - 1][digit]];
        }
    }
    return group;
}();

// ---------------------------------------------------------------------------
// Damm: the totally anti-symmetric quasigroup of order 10 of his 2004
// thesis, with a zero diagonal.
inline constexpr Quasigroup damm = {{{
    {0, 3, 1, 7, 5, 9, 8, 6, 4, 2},
    {7, 0, 9, 2, 1, 5, 4, 8, 6, 3},
    {4, 2, 0, 6, 8, 7, 1, 3, 5, 9},
    {1, 7, 5, 0, 9, 8, 3, 4, 2, 6},
    {6, 1, 2, 3, 0, 4, 5, 9, 7, 8},
    {3, 6, 7, 4, 2, 0, 9, 5, 8, 1},
    {5, 8, 6, 9, 7, 2, 0, 1, 3, 4},
    {8, 9, 4, 5, 3, 6, 2, 0, 1, 7},
    {9, 4, 3, 8, 6, 1, 7, 2, 0, 5},
    {2, 5, 8, 1, 4, 3, 6, 7, 9, 0},
}}};

// ---------------------------------------------------------------------------
// ISO/IEC 7064. A pure system's check characters are its values' characters
// in order; MOD 37-2 adds * for 36.

inline constexpr ValueTable digit_value_table = index_values(decimal_digits);
inline constexpr ValueTable alphanumeric_values = index_values(digits_and_letters);

inline constexpr PureSystem<Kind::characters> iso7064_mod11_2 = {true, any_length,        11,
                                                                 2,    digit_value_table, "0123456789X"};

inline constexpr PureSystem<Kind::characters> iso7064_mod37_2 = {
    false, any_length, 37, 2, alphanumeric_values, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ*"};

inline constexpr HybridSystem<Kind::digits> iso7064_mod11_10 = {true, any_length, 10, digit_value_table,
                                                                decimal_digits};

inline constexpr HybridSystem<Kind::characters> iso7064_mod37_36 = {false, any_length, 36, alphanumeric_values,
                                                                    digits_and_letters};

inline constexpr DecimalModulo97 iso7064_mod97_10 = {alphanumeric_values};

// ---------------------------------------------------------------------------
// ISBN-10 and ISSN: weights 2 to 10 from the right of at most nine digits,
// the sum completed to a multiple of 11, 10 written X.
inline constexpr WeightsFromTwo mod11_x = {9, complement_to(11), "0123456789X"};

}  // namespace kelvorn::detail::engines
