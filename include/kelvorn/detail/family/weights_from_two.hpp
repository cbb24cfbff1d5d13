#pragma once

#include "../engine.hpp"

namespace kelvorn::detail {

// Weights from 2 up, by position from the right of the data (the check
// character stands at weight 1), the sum completed to a multiple of 11 and
// written by a check character. As with RisingWeights, the running sum of
// running sums weighs each digit by its position; one more running sum
// makes it position + 1.
struct WeightsFromTwo {
    static constexpr Kind kind = Kind::characters;
    // Detection depends on the positions and characters an error touches
    // only: a sum of weighted terms.
    static constexpr bool position_only = true;
    static constexpr bool digit_data = true;

    std::uint64_t data_limit;  // beyond it a weight would reach the modulus, which protects nothing
    Finish finish;
    std::string_view check_characters;  // by value

    struct State {
        std::uint32_t running = 0;
        std::uint32_t sum = 0;
    };

    static constexpr unsigned value_of(unsigned byte) { return digit_or_none(byte); }
    [[nodiscard]] constexpr bool may_stand_for_check(unsigned byte) const
    {
        return index_in(check_characters, byte) != no_value;
    }

    static constexpr void add(State &state, std::uint64_t /*index*/, unsigned value)
    {
        state.running += value;
        state.sum += state.running;
    }

    constexpr bool add_text(State &state, std::uint64_t index, std::string_view text) const
    {
        return add_each(*this, state, index, text);
    }

    [[nodiscard]] constexpr int check_value(const State &state, std::uint64_t /*length*/, Mode /*mode*/) const
    {
        return finish(state.sum + state.running);
    }
};

static_assert(Engine<WeightsFromTwo>);

}  // namespace kelvorn::detail
