#pragma once

#include "../engine.hpp"

namespace kelvorn::detail {

// Damm's scheme: a totally anti-symmetric quasigroup of order 10. The
// interim digit starts at 0 and each digit moves it through the table; the
// check digit is the interim digit after the data, and a valid code ends
// at 0.
struct Quasigroup {
    static constexpr Kind kind = Kind::digits;
    // Detection depends on the data around an error too: each step depends on the interim digit.
    static constexpr bool position_only = false;
    static constexpr bool digit_data = true;
    static constexpr std::uint64_t data_limit = any_length;

    Square table;  // by interim digit, then digit

    struct State {
        std::uint8_t interim = 0;
    };

    static constexpr unsigned value_of(unsigned byte) { return digit_or_none(byte); }

    constexpr void add(State &state, std::uint64_t /*index*/, unsigned value) const
    {
        state.interim = table[state.interim][value];
    }

    constexpr bool add_text(State &state, std::uint64_t index, std::string_view text) const
    {
        return add_each(*this, state, index, text);
    }

    [[nodiscard]] static constexpr int check_value(const State &state, std::uint64_t /*length*/, Mode /*mode*/)
    {
        return state.interim;
    }
};

static_assert(Engine<Quasigroup>);

}  // namespace kelvorn::detail
