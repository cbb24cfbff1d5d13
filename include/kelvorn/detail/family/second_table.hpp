#pragma once

#include "../engine.hpp"

namespace kelvorn::detail {

// Two weight tables, one weight for each of the positions the scheme has:
// the first decides unless its remainder is 1, which has no check digit;
// then the second sum over the same characters does.
//
// The exports' pass writes each byte at the mirror of its index, so that
// once the length n is known the bytes stand in order of their positions
// from the right, position 1 first, from index positions - n on, with NULs
// after the text's first character. Each sum is then one look-up a
// position, whatever the length: a table for each position gives every
// byte's term, its digit value times the position's weight (0 for a NUL).
template <std::size_t positions>
using PositionTerms = std::array<std::array<std::uint8_t, 256>, positions>;

template <std::size_t positions>
constexpr PositionTerms<positions> position_terms(const Weights<positions> &weights)
{
    PositionTerms<positions> terms{};
    for (std::size_t position = 0; position < positions; ++position) {
        if (weights[position] < 0 || weights[position] * 9 > 255) {
            position_terms_fit_a_byte_so_weights_stay_below_29();
        }
        // Any other byte's term is 0, as the table starts.
        for (int digit = 1; digit <= 9; ++digit) {
            terms[position]['0' + digit] = static_cast<std::uint8_t>(weights[position] * digit);
        }
    }
    return terms;
}

template <std::size_t positions>
struct SecondTable {
    static constexpr Kind kind = Kind::digits;
    // Detection depends on the data around an error too: the second table answers for the whole sum.
    static constexpr bool position_only = false;
    static constexpr bool digit_data = true;
    // The weights end at the last position: a longer text has none.
    static constexpr std::uint64_t data_limit = positions;

    PositionTerms<positions> first;
    PositionTerms<positions> second;
    Finish finish;

    using Window = std::array<unsigned char, positions>;  // the bytes at positions 1 to `positions`

    // `by_position`: the byte at position 1, then those at 2, 3, ...
    static constexpr unsigned weighted_sum(const unsigned char *by_position, const PositionTerms<positions> &terms)
    {
        unsigned sum = 0;
        for (std::size_t position = 0; position < positions; ++position) {
            sum += terms[position][by_position[position]];
        }
        return sum;
    }

    // Out of line: a first remainder of 1 is rare, and the first sum need
    // not keep anything for it.
    [[nodiscard, gnu::noinline]] constexpr int second_result(Window by_position) const
    {
        return finish(weighted_sum(by_position.data(), second));
    }

    [[nodiscard]] constexpr int result_in_order(const unsigned char *by_position) const
    {
        const unsigned sum = weighted_sum(by_position, first);
        if (sum % static_cast<unsigned>(finish.divisor) != 1) {
            return finish(sum);
        }
        Window window;
        std::copy_n(by_position, positions, window.begin());
        return second_result(window);
    }

    struct Pass {
        std::size_t length;                               // or limit + 1: too long
        std::array<unsigned char, 2 * positions> mirror;  // the byte of index i at positions - 1 - i
    };

    template <std::size_t limit>
    constexpr Pass pass(const char *text) const
    {
        static_assert(limit <= positions, "a text longer than the weight tables");
        Pass pass;
        if (std::is_constant_evaluated()) {
            pass = Pass{};  // a constant expression copies no byte it did not write
        }
        // Read past the text's first character, never written: NULs.
        for (std::size_t i = positions; i < 2 * positions; ++i) {
            pass.mirror[i] = 0;
        }
        pass.length = scan<limit>(text, [&pass](std::size_t index, unsigned byte) {
            pass.mirror[positions - 1 - index] = static_cast<unsigned char>(byte);
        });
        return pass;
    }

    [[nodiscard]] constexpr int result(const Pass &pass) const
    {
        return result_in_order(pass.mirror.data() + (positions - pass.length));
    }

    // The incremental form keeps the digits, at most one for each position,
    // as the bytes that stand for them, and runs the same sums at the end.
    struct State {
        Window bytes{};
    };

    static constexpr unsigned value_of(unsigned byte) { return digit_or_none(byte); }

    constexpr void add(State &state, std::uint64_t index, unsigned value) const
    {
        state.bytes[static_cast<std::size_t>(index)] = static_cast<unsigned char>('0' + value);
    }

    // At most `positions` bytes, as the caller has made sure.
    constexpr bool add_text(State &state, std::uint64_t index, std::string_view text) const
    {
        for (std::size_t at = 0; at < text.size(); ++at) {
            add(state, index + at, digit_value(static_cast<unsigned char>(text[at])));
        }
        return true;
    }

    [[nodiscard]] constexpr int check_value(const State &state, std::uint64_t length, Mode /*mode*/) const
    {
        Window by_position{};
        for (std::size_t index = 0; index < length; ++index) {
            by_position[static_cast<std::size_t>(length) - 1 - index] = state.bytes[index];
        }
        return result_in_order(by_position.data());
    }
};

template <std::size_t positions>
constexpr SecondTable<positions> second_table(const Weights<positions> &first, const Weights<positions> &second,
                                              Finish finish)
{
    return {position_terms(first), position_terms(second), finish};
}

static_assert(ExportEngine<SecondTable<11>>);

}  // namespace kelvorn::detail
