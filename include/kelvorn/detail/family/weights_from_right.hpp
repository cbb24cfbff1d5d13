#pragma once

#include "../engine.hpp"

namespace kelvorn::detail {

// Weights by position from the right, repeating every `period` positions
// (position 1 is the last character).
//
// One pass from the left, although the weights count from the right: each
// character is added to the running sum of its class (its index modulo the
// period), and once the length is known each class takes the weight of its
// positions. A folded product of weight 2 is 2v - 9 when v is 5 or more, so
// a folding scheme's class also counts such digits; the exports' pass packs
// that count from bit 8 of the class's sum: one add a character either way.
// A class's digit sum, and from bit 16 its count of large digits: a class
// of fewer than 7,282 digits keeps the sum below the count.
inline constexpr unsigned large_unit = 0x10000;
inline constexpr std::array<unsigned, 256> digit_and_large = [] {
    std::array<unsigned, 256> packed{};
    for (int byte = 0; byte < 256; ++byte) {
        const unsigned value = digit_value(static_cast<unsigned char>(byte));
        packed[byte] = value + (value >= 5 ? large_unit : 0);
    }
    return packed;
}();

inline constexpr std::array<unsigned, 256> digit_only = [] {
    std::array<unsigned, 256> values{};
    for (int byte = 0; byte < 256; ++byte) {
        values[byte] = digit_value(static_cast<unsigned char>(byte));
    }
    return values;
}();

template <std::size_t period>
struct ClassPass {
    std::size_t length;  // or limit + 1: too long
    std::array<unsigned, period> classes;
};

// What a class's digit sum and its count of large digits weigh.
struct ClassWeight {
    int digit;
    int large;
};

// The characters of class `index` in a text of n characters stand at
// positions n - index, n - index - period, ...: all with one weight, which
// depends on n only modulo the period.
template <std::size_t period>
using ClassWeights = std::array<std::array<ClassWeight, period>, period>;

template <std::size_t period>
constexpr ClassWeights<period> class_weights(const Weights<period> &weights, Fold fold)
{
    ClassWeights<period> table{};
    for (std::size_t n = 0; n < period; ++n) {
        for (std::size_t index = 0; index < period; ++index) {
            const int weight = weights[(n + period - 1 - index) % period];
            table[n][index] = {weight, fold == Fold::digit_sum && weight == 2 ? -9 : 0};
        }
    }
    return table;
}

template <std::size_t period>
struct WeightsFromRight {
    static constexpr Kind kind = Kind::digits;
    static constexpr bool digit_data = true;
    static constexpr std::uint64_t data_limit = any_length;

    Weights<period> weights;
    Fold fold;
    Finish finish;
    ClassWeights<period> by_class;

    // Detection depends on the positions and characters an error touches
    // only, a sum of weighted terms, unless one check digit stands for two
    // remainders (0 for 10): then on the sum the rest of the data makes.
    [[nodiscard]] constexpr bool position_only() const { return finish.kind != Finish::Kind::complement_or_zero; }

    // The exports' pass.
    template <std::size_t limit>
    constexpr ClassPass<period> pass(const char *text) const
    {
        static_assert((limit + period - 1) / period * 9 < large_unit, "a class's digit sum reaches its packed count");
        const auto &values = fold == Fold::digit_sum ? digit_and_large : digit_only;
        std::array<unsigned, period> classes{};
        const std::size_t length = scan<limit>(
            text, [&classes, &values](std::size_t index, unsigned byte) { classes[index % period] += values[byte]; });
        return {length, classes};
    }

    [[nodiscard]] constexpr int result(const ClassPass<period> &pass) const
    {
        int sum = 0;
        for (std::size_t index = 0; index < period; ++index) {
            const ClassWeight weight = by_class[pass.length % period][index];
            const unsigned packed = pass.classes[index];
            if (fold == Fold::digit_sum) {
                sum += weight.digit * static_cast<int>(packed % large_unit) +
                       weight.large * static_cast<int>(packed / large_unit);
            } else {
                sum += weight.digit * static_cast<int>(packed);
            }
        }
        return finish(static_cast<unsigned>(sum));
    }

    // The check value of a short run of digits known whole (an identifier's
    // data): the exports' sums by class, without the incremental form's
    // bookkeeping. Every byte must be a digit, and the run short enough
    // that a class's packed sums hold (far more than any identifier has).
    [[nodiscard]] constexpr int check_of_digits(std::string_view text) const
    {
        const auto &values = fold == Fold::digit_sum ? digit_and_large : digit_only;
        ClassPass<period> pass{text.size(), {}};
        // A period at a time, so that each class's sum stays in a register.
        std::size_t index = 0;
        for (; index + period <= text.size(); index += period) {
            for (std::size_t offset = 0; offset < period; ++offset) {
                pass.classes[offset] += values[static_cast<unsigned char>(text[index + offset])];
            }
        }
        for (std::size_t offset = 0; index < text.size(); ++index, ++offset) {
            pass.classes[offset] += values[static_cast<unsigned char>(text[index])];
        }
        return result(pass);
    }

    // The incremental form: each class's digit sum and count of large
    // digits, kept apart.
    struct State {
        std::array<std::uint32_t, period> digits{};
        std::array<std::uint32_t, period> large{};
    };

    static constexpr unsigned value_of(unsigned byte) { return digit_or_none(byte); }

    constexpr void add(State &state, std::uint64_t index, unsigned value) const
    {
        const auto divisor = static_cast<std::uint32_t>(finish.divisor);
        const auto at = static_cast<std::size_t>(index % period);
        state.digits[at] = add_reduced(state.digits[at], value, divisor);
        state.large[at] = add_reduced(state.large[at], value >= 5 ? 1 : 0, divisor);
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

    // The class sums of the kernel's whole units, added into the classes
    // they stand in from `index` on; the bytes taken.
    template <bool strict>
    std::size_t add_blocks(State &state, std::uint64_t index, std::string_view text) const
    {
#if KELVORN_KERNELS
        if constexpr (kernels::unit_of<period> <= 64) {
            const auto divisor = static_cast<std::uint32_t>(finish.divisor);
            const auto sums = fold == Fold::digit_sum ? kernels::class_sums<period, true, strict>(text)
                                                      : kernels::class_sums<period, false, strict>(text);
            for (std::size_t offset = 0; offset < period; ++offset) {
                const auto of_class = static_cast<std::size_t>((index + offset) % period);
                state.digits[of_class] = add_reduced(
                    state.digits[of_class], static_cast<std::uint32_t>(sums.digits[offset] % divisor), divisor);
                state.large[of_class] = add_reduced(state.large[of_class],
                                                    static_cast<std::uint32_t>(sums.large[offset] % divisor), divisor);
            }
            return sums.size;
        }
#endif
        static_cast<void>(state);
        static_cast<void>(index);
        static_cast<void>(text);
        return 0;
    }

    // The definition: the packed sums of the exports' pass over chunks
    // short enough for them, each chunk's classes then added in.
    constexpr void add_text_scalar(State &state, std::uint64_t index, std::string_view text) const
    {
        constexpr std::size_t chunk = 4096;
        static_assert((chunk + period - 1) / period * 9 < large_unit, "a chunk's class sums reach their packed count");
        const auto divisor = static_cast<std::uint32_t>(finish.divisor);
        for (std::size_t start = 0; start < text.size(); start += chunk) {
            const std::size_t end = std::min(text.size(), start + chunk);
            std::array<std::uint32_t, period> sums{};  // by index from `start`, modulo the period
            std::size_t at = start;
            for (; at + period <= end; at += period) {
                for (std::size_t offset = 0; offset < period; ++offset) {
                    sums[offset] += digit_and_large[static_cast<unsigned char>(text[at + offset])];
                }
            }
            for (std::size_t offset = 0; at < end; ++at, ++offset) {
                sums[offset] += digit_and_large[static_cast<unsigned char>(text[at])];
            }
            for (std::size_t offset = 0; offset < period; ++offset) {
                const auto of_class = static_cast<std::size_t>((index + start + offset) % period);
                state.digits[of_class] = add_reduced(state.digits[of_class], sums[offset] % large_unit, divisor);
                state.large[of_class] = add_reduced(state.large[of_class], sums[offset] / large_unit, divisor);
            }
        }
    }

    // A large digit's -9 is divisor - 9 modulo the divisor: the sum stays
    // positive, and one remainder gives the result.
    [[nodiscard]] constexpr int check_value(const State &state, std::uint64_t length, Mode /*mode*/) const
    {
        const auto divisor = static_cast<std::uint64_t>(finish.divisor);
        std::uint64_t sum = 0;
        for (std::size_t index = 0; index < period; ++index) {
            const ClassWeight weight = by_class[static_cast<std::size_t>(length % period)][index];
            sum += static_cast<std::uint64_t>(weight.digit) * state.digits[index];
            if (weight.large != 0) {
                sum +=
                    static_cast<std::uint64_t>(static_cast<std::int64_t>(divisor) + weight.large) * state.large[index];
            }
        }
        // A 32-bit division where the sum allows, as for every text of a
        // sensible length: several times quicker than a 64-bit one.
        const std::uint32_t remainder = sum <= std::numeric_limits<std::uint32_t>::max()
                                            ? static_cast<std::uint32_t>(sum) % static_cast<std::uint32_t>(divisor)
                                            : static_cast<std::uint32_t>(sum % divisor);
        return finish.of_remainder(remainder);
    }
};

// Folding is defined here for weights 1 and 2, whose products stay below 20.
template <std::size_t period>
constexpr WeightsFromRight<period> weights_from_right(const Weights<period> &weights, Fold fold, Finish finish)
{
    for (const int weight : weights) {
        if (fold == Fold::digit_sum && weight > 2) {
            folding_is_defined_for_weights_1_and_2();
        }
    }
    return {weights, fold, finish, class_weights(weights, fold)};
}

static_assert(ExportEngine<WeightsFromRight<2>>);

}  // namespace kelvorn::detail
