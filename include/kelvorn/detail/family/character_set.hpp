#pragma once

#include "../engine.hpp"

namespace kelvorn::detail {

// A barcode symbology's check character over its own character set.
//
// One step a character: look it up and add its value; a character outside
// the set adds so much that the sum alone tells. The exports then copy the
// data into the output text, which is assembled in the call's own storage
// so that the caller's buffer may overlap the input.

struct CharacterSet {
    static constexpr Kind kind = Kind::characters;
    // Detection depends on the positions and characters an error touches
    // only: a sum of values.
    static constexpr bool position_only = true;
    static constexpr bool digit_data = false;
    static constexpr std::uint64_t data_limit = any_length;

    std::string_view name;  // of the symbology, for messages
    std::string_view set;   // in the order of the characters' indices
    // The characters a check value stands for; the divisor is their number.
    std::string_view check_characters;
    CheckPlace place;
    ValueTable values;  // the value of every byte; no_value outside the set
    Finish finish;      // from the sum to the index of the check character

    // The sum of the values of all characters.
    template <std::size_t limit>
    constexpr NumberPass pass(const char *text) const
    {
        static_assert(limit * Finish::largest_divisor < no_value, "a sum of members' values reaches no_value");
        unsigned sum = 0;
        const std::size_t length = scan<limit>(text, [this, &sum](std::size_t, unsigned byte) { sum += values[byte]; });
        return {length, sum};
    }

    // The 1-based position of the first character outside the set, or 0
    // when there is none.
    [[nodiscard]] constexpr std::size_t refused_at(const char *text, const NumberPass &pass) const
    {
        if (pass.value < no_value) {
            return 0;
        }
        std::size_t position = 1;
        while (values[static_cast<unsigned char>(text[position - 1])] != no_value) {
            ++position;
        }
        return position;
    }

    // Assembles the output text and its NUL in `output`, output_size(n)
    // bytes: the data with the check character in its place. Returns the
    // check character's value.
    template <std::size_t capacity>
    constexpr int output_text(const char *text, const NumberPass &pass, std::array<char, capacity> &output) const
    {
        const std::size_t n = pass.length;
        copy_bytes(output.data(), text, n);
        const int value = finish(pass.value);
        const char check = check_characters[static_cast<std::size_t>(value)];
        const std::size_t at = check_index(place, n + 1);
        if (at < n) {
            output[n] = output[at];
        }
        output[at] = check;
        output[n + 1] = '\0';
        return value;
    }

    struct State {
        std::uint32_t sum = 0;
    };

    [[nodiscard]] constexpr unsigned value_of(unsigned byte) const { return values[byte]; }

    // Any member of the set stands where the check character goes; one that
    // is not a check character makes the code invalid, not refused.
    [[nodiscard]] constexpr bool may_stand_for_check(unsigned byte) const { return values[byte] != no_value; }

    constexpr void add(State &state, std::uint64_t /*index*/, unsigned value) const
    {
        state.sum = add_reduced(state.sum, value, static_cast<std::uint32_t>(finish.divisor));
    }

    // A run of bytes at once, false (and the state as it was) when one is
    // outside the set: the values ORed together show no_value if any had it.
    constexpr bool add_text(State &state, std::uint64_t /*index*/, std::string_view text) const
    {
        constexpr std::size_t chunk = std::size_t{1} << 19;
        static_assert(chunk * no_value < (std::uint64_t{1} << 32), "a chunk's sum overflows");
        std::uint32_t sum = state.sum;
        unsigned seen = 0;
        for (std::size_t start = 0; start < text.size(); start += chunk) {
            const std::size_t end = std::min(text.size(), start + chunk);
            std::uint32_t chunk_sum = 0;
            for (std::size_t at = start; at < end; ++at) {
                const unsigned value = values[static_cast<unsigned char>(text[at])];
                chunk_sum += value;
                seen |= value;
            }
            sum = add_reduced(sum, chunk_sum, static_cast<std::uint32_t>(finish.divisor));
        }
        if ((seen & no_value) != 0) {
            return false;
        }
        state.sum = sum;
        return true;
    }

    [[nodiscard]] constexpr int check_value(const State &state, std::uint64_t /*length*/, Mode /*mode*/) const
    {
        return finish(state.sum);
    }
};

static_assert(ExportEngine<CharacterSet>);

}  // namespace kelvorn::detail
