#pragma once

#include "../engine.hpp"

namespace kelvorn::detail {

// An ISO/IEC 7064 pure system with one check character, modulus M and
// radix r: P starts at 0 and each character a makes it (P + a) r mod M;
// the check character's value then is (M + 1 - P) mod M, so that the code
// read the same way ends at 1.
template <Kind written>
struct PureSystem {
    static constexpr Kind kind = written;
    // Detection depends on the positions and characters an error touches
    // only: a sum of values times powers of the radix.
    static constexpr bool position_only = true;

    bool digit_data;
    std::uint64_t data_limit;
    unsigned modulus;
    unsigned radix;
    ValueTable values;
    std::string_view check_characters;  // by value; the modulus is their number

    struct State {
        std::uint32_t p = 0;
    };

    [[nodiscard]] constexpr unsigned value_of(unsigned byte) const { return values[byte]; }
    [[nodiscard]] constexpr bool may_stand_for_check(unsigned byte) const
    {
        return index_in(check_characters, byte) != no_value;
    }

    constexpr void add(State &state, std::uint64_t /*index*/, unsigned value) const
    {
        state.p = (state.p + value) * radix % modulus;
    }

    constexpr bool add_text(State &state, std::uint64_t index, std::string_view text) const
    {
        return add_each(*this, state, index, text);
    }

    [[nodiscard]] constexpr int check_value(const State &state, std::uint64_t /*length*/, Mode /*mode*/) const
    {
        return static_cast<int>((modulus + 1 - state.p) % modulus);
    }
};

// An ISO/IEC 7064 hybrid system, moduli M and M + 1: P starts at M; each
// character a takes S = (P + a) mod M, written M where it is 0, and makes P
// = 2S mod (M + 1). The check character's value is (M + 1 - P) mod M, so
// that the code's last S is 1.
template <Kind written>
struct HybridSystem {
    static constexpr Kind kind = written;
    // Detection depends on the data around an error too: each step depends on P so far.
    static constexpr bool position_only = false;

    bool digit_data;
    std::uint64_t data_limit;
    unsigned modulus;  // M
    ValueTable values;
    std::string_view check_characters;  // by value, M of them

    struct State {
        std::uint32_t p;
    };

    [[nodiscard]] constexpr unsigned value_of(unsigned byte) const { return values[byte]; }
    [[nodiscard]] constexpr bool may_stand_for_check(unsigned byte) const
    {
        return index_in(check_characters, byte) != no_value;
    }

    [[nodiscard]] constexpr State start() const { return {modulus}; }

    constexpr void add(State &state, std::uint64_t /*index*/, unsigned value) const
    {
        const std::uint32_t s = (state.p + value) % modulus;
        state.p = 2 * (s == 0 ? modulus : s) % (modulus + 1);
    }

    constexpr bool add_text(State &state, std::uint64_t index, std::string_view text) const
    {
        return add_each(*this, state, index, text);
    }

    [[nodiscard]] constexpr int check_value(const State &state, std::uint64_t /*length*/, Mode /*mode*/) const
    {
        return static_cast<int>((modulus + 1 - state.p) % modulus);
    }
};

// ISO/IEC 7064 MOD 97-10 as the financial identifiers use it: the number
// the data writes in decimal, each letter written as its two digits (A =
// 10, ..., Z = 35), modulo 97 by Horner's rule. Two check digits follow,
// 98 minus the remainder of the number times 100, from 02 to 98, so that
// the code's number leaves 1.
struct DecimalModulo97 {
    static constexpr Kind kind = Kind::two_digits;
    // Detection depends on the data around an error too: a letter writes two digits, which moves the weights of all
    // before it.
    static constexpr bool position_only = false;
    static constexpr bool digit_data = false;
    static constexpr std::uint64_t data_limit = any_length;
    static constexpr unsigned modulus = 97;

    ValueTable values;

    struct State {
        std::uint32_t remainder = 0;
    };

    [[nodiscard]] constexpr unsigned value_of(unsigned byte) const { return values[byte]; }

    static constexpr void add(State &state, std::uint64_t /*index*/, unsigned value)
    {
        state.remainder = (state.remainder * (value >= 10 ? 100 : 10) + value) % modulus;
    }

    constexpr bool add_text(State &state, std::uint64_t index, std::string_view text) const
    {
        return add_each(*this, state, index, text);
    }

    [[nodiscard]] static constexpr int check_value(const State &state, std::uint64_t /*length*/, Mode /*mode*/)
    {
        return static_cast<int>(modulus + 1 - state.remainder * 100 % modulus);
    }
};

static_assert(Engine<PureSystem<Kind::characters>> && Engine<HybridSystem<Kind::digits>> && Engine<DecimalModulo97>);

}  // namespace kelvorn::detail
