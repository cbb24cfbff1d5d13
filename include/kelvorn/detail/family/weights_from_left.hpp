#pragma once

#include "../engine.hpp"

namespace kelvorn::detail {

// Weights by position from the left, repeating every `period` characters,
// over a value for each character (digits, and for some identifiers letters
// and signs); a product is added whole or as the sum of its decimal digits,
// and the sum modulo the finish's divisor becomes the check: completed to a
// multiple of 10 (CUSIP, SEDOL, ABA), or its remainder modulo 11 (a
// container number's, 10 written 0), or that remainder written with one of
// `check_characters` (a VIN's X for 10). The data's length is fixed by its identifier, so
// the position from the left is all a weight needs.
template <std::size_t period, Kind kind_ = Kind::digits>
struct WeightsFromLeft {
    static constexpr Kind kind = kind_;
    static constexpr std::uint64_t data_limit = any_length;

    bool digit_data;
    Weights<period> weights;
    Fold fold;
    ValueTable values;
    Finish finish = finish_rule(Finish::Kind::complement, 10);
    std::string_view check_characters = {};  // by value, for a check character

    struct State {
        std::uint32_t sum = 0;
    };

    [[nodiscard]] constexpr unsigned value_of(unsigned byte) const { return values[byte]; }
    [[nodiscard]] constexpr bool may_stand_for_check(unsigned byte) const
    {
        return index_in(check_characters, byte) != no_value;
    }

    // Detection depends on the positions and characters an error touches
    // only, a sum of weighted terms, unless two remainders give one check
    // (a container number's 0 for 0 and for 10): then on the sum too.
    [[nodiscard]] constexpr bool position_only() const { return finish.kind != Finish::Kind::remainder_or_zero; }

    constexpr void add(State &state, std::uint64_t index, unsigned value) const
    {
        // Values stay below 40 and weights below 1024, so a product fits
        // with room to spare; a digit sum is taken of products below 100.
        const auto product = value * static_cast<unsigned>(weights[static_cast<std::size_t>(index % period)]);
        state.sum = (state.sum + (fold == Fold::digit_sum ? product / 10 + product % 10 : product)) %
                    static_cast<unsigned>(finish.divisor);
    }

    constexpr bool add_text(State &state, std::uint64_t index, std::string_view text) const
    {
        return add_each(*this, state, index, text);
    }

    [[nodiscard]] constexpr int check_value(const State &state, std::uint64_t /*length*/, Mode /*mode*/) const
    {
        return finish.of_remainder(state.sum);
    }
};

static_assert(Engine<WeightsFromLeft<2>>);

}  // namespace kelvorn::detail
