#pragma once

#include "../engine.hpp"

namespace kelvorn::detail {

// The decimal number the text writes, modulo a divisor, returned as the
// remainder ("dr") or its complement to the divisor ("sr").
//
// Horner's rule from the left, one table step a character: the remainder
// so far and the next byte give the next remainder, (10r + v) mod divisor.
// The table has a row of 256 entries for each remainder, and an entry holds
// the next remainder as the offset of its row (256 times it), so the next
// step's entry is that offset plus the byte.
struct DecimalRemainder {
    static constexpr Kind kind = Kind::digits_with_mode;
    // Detection depends on the positions and characters an error touches
    // only: a sum of weighted terms.
    static constexpr bool position_only = true;
    static constexpr bool digit_data = true;
    static constexpr std::uint64_t data_limit = any_length;
    static constexpr std::size_t rows = 9;  // enough for divisors up to 9

    int divisor;
    // Whether the number is exactly the first `digits` characters: data
    // shorter than that is read with zero digits after it, characters
    // beyond it are not used. Otherwise the number is the whole text.
    bool fixed_digits;
    std::size_t digits;
    std::array<std::uint16_t, 256 * rows> next;  // at 256r + byte: 256 times the next remainder

    [[nodiscard]] constexpr unsigned step(unsigned row, std::uint64_t index, unsigned byte) const
    {
        return !fixed_digits || index < digits ? next[row + byte] : row;
    }

    [[nodiscard]] constexpr unsigned zeros_up_to_digits(unsigned row, std::uint64_t length) const
    {
        for (std::uint64_t missing = length; fixed_digits && missing < digits; ++missing) {
            row = next[row + '0'];
        }
        return row;
    }

    template <std::size_t limit>
    constexpr NumberPass pass(const char *text) const
    {
        unsigned row = 0;
        const std::size_t length =
            scan<limit>(text, [this, &row](std::size_t index, unsigned byte) { row = step(row, index, byte); });
        return {length, zeros_up_to_digits(row, length) / 256};
    }

    [[nodiscard]] constexpr int result(const NumberPass &pass, Mode mode) const
    {
        const auto remainder = static_cast<int>(pass.value);
        return mode == Mode::remainder ? remainder : divisor - remainder;
    }

    struct State {
        unsigned row = 0;
    };

    static constexpr unsigned value_of(unsigned byte) { return digit_or_none(byte); }

    constexpr void add(State &state, std::uint64_t index, unsigned value) const
    {
        state.row = step(state.row, index, '0' + value);
    }

    // A run of bytes at once, a byte that is no digit counting 0.
    constexpr bool add_text(State &state, std::uint64_t index, std::string_view text) const
    {
        add_with_blocks<false>(*this, state, index, text);
        return true;
    }

    // The digits of a run up to its first byte that is none; how many.
    constexpr std::size_t add_digits(State &state, std::uint64_t index, std::string_view text) const
    {
        return add_with_blocks<true>(*this, state, index, text);
    }

    // Over long data the number is a weighted sum: for a divisor prime to
    // 10, the powers of 10 repeat every 6 positions (1, 3, 2, 6, 4, 5
    // modulo 7; all 1 modulo 9), so the digits go by class, the index
    // modulo 6, and a run whose length is a multiple of 6 shifts the
    // remainder before it by 10^length, which is 1. The bytes taken.
    template <bool strict>
    std::size_t add_blocks(State &state, std::uint64_t /*index*/, std::string_view text) const
    {
#if KELVORN_KERNELS
        const auto d = static_cast<std::uint32_t>(divisor);
        if (fixed_digits || d % 2 == 0 || d % 5 == 0) {
            return 0;
        }
        const kernels::ClassSums<6> sums = kernels::class_sums<6, false, strict>(text);
        // The class of index c stands at a position p from the run's end
        // with p - 1 = 5 - c modulo 6: its weight is 10^(5 - c).
        std::uint32_t remainder = state.row / 256;
        std::uint32_t weight = 1;
        for (std::size_t c = 6; c-- > 0;) {
            remainder = (remainder + weight * static_cast<std::uint32_t>(sums.digits[c] % d)) % d;
            weight = weight * 10 % d;
        }
        state.row = 256 * remainder;
        return sums.size;
#else
        static_cast<void>(state);
        static_cast<void>(text);
        return 0;
#endif
    }

    // The definition: the table takes every byte as it is.
    constexpr void add_text_scalar(State &state, std::uint64_t index, std::string_view text) const
    {
        std::size_t size = text.size();
        if (fixed_digits) {
            size = index >= digits ? 0 : std::min<std::uint64_t>(size, digits - index);
        }
        unsigned row = state.row;
        for (std::size_t at = 0; at < size; ++at) {
            row = next[row + static_cast<unsigned char>(text[at])];
        }
        state.row = row;
    }

    [[nodiscard]] constexpr int check_value(const State &state, std::uint64_t length, Mode mode) const
    {
        return result({0, zeros_up_to_digits(state.row, length) / 256}, mode);
    }
};

// The number the whole text writes, or (`digits` given) the number of
// exactly its first `digits` characters.
constexpr DecimalRemainder decimal_remainder(int divisor, std::size_t digits = 0)
{
    if (divisor < 2 || static_cast<std::size_t>(divisor) > DecimalRemainder::rows) {
        remainder_table_holds_divisors_up_to_9();
    }
    DecimalRemainder scheme{divisor, digits != 0, digits, {}};
    // Any byte but a digit counts as a zero digit: a row is filled with
    // that, then the digits are written (cheaper for the compiler than
    // each byte apart, and every file that includes this one pays it).
    const auto next = [divisor](std::size_t remainder, std::size_t digit) {
        return static_cast<std::uint16_t>(256 * ((10 * remainder + digit) % static_cast<std::size_t>(divisor)));
    };
    for (std::size_t remainder = 0; remainder < static_cast<std::size_t>(divisor); ++remainder) {
        std::uint16_t *const row = scheme.next.data() + 256 * remainder;
        std::fill_n(row, 256, next(remainder, 0));
        for (std::size_t digit = 0; digit <= 9; ++digit) {
            row['0' + digit] = next(remainder, digit);
        }
    }
    return scheme;
}

static_assert(ExportEngine<DecimalRemainder>);

}  // namespace kelvorn::detail
