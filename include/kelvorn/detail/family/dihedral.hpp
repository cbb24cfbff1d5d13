#pragma once

#include "../engine.hpp"

namespace kelvorn::detail {

// Verhoeff's scheme: the dihedral group D5 of order 10. The digit at
// position i from the right (the check digit at 0) is permuted by the i-th
// power of a fixed permutation (period 8), and the group product of all
// of them, from the right, is the identity 0 for a valid code.
//
// The product is built from the left, each character multiplied in front
// of what came before; the power a character takes depends on the length,
// which is learnt only at the end, so the product is kept for each of the
// eight lengths modulo 8 and the right one chosen then.
struct Dihedral {
    static constexpr Kind kind = Kind::digits;
    // Detection depends on the data around an error too: a group's product
    // does not commute, so a jump is seen or not by the digit it jumps.
    static constexpr bool position_only = false;
    static constexpr bool digit_data = true;
    static constexpr std::uint64_t data_limit = any_length;

    Square multiply;                                      // j * k in D5
    std::array<std::array<std::uint8_t, 10>, 8> permute;  // by position modulo 8, then digit
    std::array<std::uint8_t, 10> inverse;

    struct State {
        std::array<std::uint8_t, 8> product{};  // by the data's length modulo 8
    };

    static constexpr unsigned value_of(unsigned byte) { return digit_or_none(byte); }

    // Data of length n puts the character at `index` at position n - index.
    constexpr void add(State &state, std::uint64_t index, unsigned value) const
    {
        for (std::size_t length = 0; length < 8; ++length) {
            const std::size_t position = (length + 8 - static_cast<std::size_t>(index % 8)) % 8;
            state.product[length] = multiply[permute[position][value]][state.product[length]];
        }
    }

    constexpr bool add_text(State &state, std::uint64_t index, std::string_view text) const
    {
        return add_each(*this, state, index, text);
    }

    // The check digit, at position 0, is the inverse of the data's product.
    [[nodiscard]] constexpr int check_value(const State &state, std::uint64_t length, Mode /*mode*/) const
    {
        return inverse[state.product[static_cast<std::size_t>(length % 8)]];
    }
};

static_assert(Engine<Dihedral>);

}  // namespace kelvorn::detail
