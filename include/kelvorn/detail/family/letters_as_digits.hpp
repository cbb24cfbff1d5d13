#pragma once

#include "../engine.hpp"
#include "weights_from_left.hpp"

namespace kelvorn::detail {

// A digit scheme run over a text whose letters are first written as their
// two digits (A = 10, ..., Z = 35), as ISIN writes its letters for Luhn.
template <typename Inner>
struct LettersAsDigits {
    static constexpr Kind kind = Inner::kind;
    // Detection depends on the data around an error too: a letter writes two digits, which moves the positions after
    // it.
    static constexpr bool position_only = false;
    static constexpr bool digit_data = false;
    static constexpr std::uint64_t data_limit = any_length;

    const Inner &inner;
    ValueTable values;

    struct State {
        typename Inner::State inner;
        std::uint64_t digits = 0;  // written so far
    };

    [[nodiscard]] constexpr unsigned value_of(unsigned byte) const { return values[byte]; }

    constexpr void add(State &state, std::uint64_t /*index*/, unsigned value) const
    {
        if (value >= 10) {
            inner.add(state.inner, state.digits++, value / 10);
            value %= 10;
        }
        inner.add(state.inner, state.digits++, value);
    }

    constexpr bool add_text(State &state, std::uint64_t index, std::string_view text) const
    {
        return add_each(*this, state, index, text);
    }

    [[nodiscard]] constexpr int check_value(const State &state, std::uint64_t /*length*/, Mode mode) const
    {
        return inner.check_value(state.inner, state.digits, mode);
    }
};

static_assert(Engine<LettersAsDigits<WeightsFromLeft<2>>>);

}  // namespace kelvorn::detail
