#pragma once

#include "../engine.hpp"

namespace kelvorn::detail {

// Weights equal to the position from the right, 1 for the last character.
//
// One pass from the left: the running sum of the digit values, added up
// after every character, counts each digit once for each character from its
// own to the last, which is its position from the right.
struct RisingWeights {
    static constexpr Kind kind = Kind::digits;
    static constexpr bool digit_data = true;
    static constexpr std::uint64_t data_limit = any_length;

    Finish finish;

    // As for WeightsFromRight.
    [[nodiscard]] constexpr bool position_only() const { return finish.kind != Finish::Kind::complement_or_zero; }

    template <std::size_t limit>
    constexpr NumberPass pass(const char *text) const
    {
        unsigned running = 0;
        unsigned sum = 0;
        const std::size_t length = scan<limit>(text, [&running, &sum](std::size_t, unsigned byte) {
            running += digit_value(static_cast<unsigned char>(byte));
            sum += running;
        });
        return {length, sum};
    }

    [[nodiscard]] constexpr int result(const NumberPass &pass) const { return finish(pass.value); }

    struct State {
        std::uint32_t running = 0;
        std::uint32_t sum = 0;
    };

    static constexpr unsigned value_of(unsigned byte) { return digit_or_none(byte); }

    constexpr void add(State &state, std::uint64_t /*index*/, unsigned value) const
    {
        const auto divisor = static_cast<std::uint32_t>(finish.divisor);
        state.running = add_reduced(state.running, value, divisor);
        state.sum = add_reduced(state.sum, state.running, divisor);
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

    // A chunk's running sum and sum of running sums, added in.
    constexpr void add_chunk(State &state, std::size_t size, std::uint32_t running, std::uint32_t sum) const
    {
        const auto divisor = static_cast<std::uint64_t>(finish.divisor);
        const std::uint64_t total = state.sum + std::uint64_t{state.running} * size + sum;
        state.sum = static_cast<std::uint32_t>(total >= reduce_at ? total % divisor : total);
        state.running = add_reduced(state.running, running, static_cast<std::uint32_t>(divisor));
    }

    // The kernel's chunks, as long as it takes them whole; the bytes taken.
    template <bool strict>
    std::size_t add_blocks(State &state, std::uint64_t /*index*/, std::string_view text) const
    {
        std::size_t done = 0;
#if KELVORN_KERNELS
        while (done < text.size()) {
            const kernels::RisingSums sums = kernels::rising_sums<strict>(from(text, done));
            add_chunk(state, sums.size, sums.running, sums.sum);
            done += sums.size;
            if (sums.size < kernels::rising_limit) {
                break;
            }
        }
#else
        static_cast<void>(state);
        static_cast<void>(text);
#endif
        return done;
    }

    // The definition: chunks whose sum of running sums stays below 2^32.
    // Every byte of a chunk also adds the running sum that came before the
    // chunk.
    constexpr void add_text_scalar(State &state, std::uint64_t /*index*/, std::string_view text) const
    {
        constexpr std::uint64_t chunk = 16384;
        static_assert(9 * chunk * (chunk + 1) / 2 < (std::uint64_t{1} << 32),
                      "a chunk's sum of running sums overflows");
        for (std::size_t start = 0; start < text.size(); start += chunk) {
            const std::size_t end = std::min<std::size_t>(text.size(), start + chunk);
            std::uint32_t running = 0;
            std::uint32_t sum = 0;
            for (std::size_t at = start; at < end; ++at) {
                running += digit_values[static_cast<unsigned char>(text[at])];
                sum += running;
            }
            add_chunk(state, end - start, running, sum);
        }
    }

    [[nodiscard]] constexpr int check_value(const State &state, std::uint64_t /*length*/, Mode /*mode*/) const
    {
        return finish(state.sum);
    }
};

static_assert(ExportEngine<RisingWeights>);

}  // namespace kelvorn::detail
