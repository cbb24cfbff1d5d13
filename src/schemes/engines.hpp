// The engines that carry out the schemes' descriptions. A family's file
// describes each of its schemes in a few lines of data; an engine runs them
// in two forms, each in one pass over the data:
//  - the exports' pass, `pass<limit>(text)` and `result(pass)`: over a
//    NUL-terminated text, learning its length on the way (scan(), the
//    length rule), with the export's limit a constant so that the compiler
//    unrolls it;
//  - the incremental form, `add(state, index, value)` a character and
//    `check_value(state, length, mode)` at the end: data of any length the
//    scheme allows, fed in pieces, with sums that never overflow; and
//    `add_text(state, index, text)`, the same sums over a run of bytes at
//    once, for data already known to be accepted (a byte that is not a
//    digit counts 0, as in the exports). The weighted digit schemes'
//    engines also have `add_digits`, the same read strictly up to the
//    first byte that is no digit, and run both through the SSE2 kernels
//    (kernels.hpp) over whole blocks and their scalar loop,
//    `add_text_scalar`, the definition, over the rest.
// Both come to the same check value for the same data.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

#include "../interface/rules.hpp"
#include "kernels.hpp"

namespace kelvorn {

// What a scheme gives and needs: a check digit, one that also needs the mode
// "dr" or "sr", a check character (of a barcode character set, or a digit
// or a letter such as X), or a check of two digits.
enum class Kind : std::uint8_t { digits, digits_with_mode, characters, two_digits };

// A kind's name ("digits with mode"), as hosts show it.
constexpr std::string_view name_of(Kind kind)
{
    switch (kind) {
    case Kind::digits:
        return "digits";
    case Kind::digits_with_mode:
        return "digits with mode";
    case Kind::characters:
        return "characters";
    case Kind::two_digits:
        return "two digits";
    }
    return {};
}

// Where a complete code carries its check character.
enum class CheckPlace : std::uint8_t {
    last,           // after the data
    before_last,    // in front of the data's last character (Codabar's stop character)
    after_country,  // after the first two characters, a country code (IBAN)
    ninth,          // the ninth character, with data on both sides (VIN)
};

// The index of its first character in a complete code of `length`
// characters, for a check of `width` characters.
constexpr std::size_t check_index(CheckPlace place, std::size_t length, std::size_t width = 1)
{
    if (place == CheckPlace::after_country && length >= 2 + width) {
        return 2;
    }
    if (place == CheckPlace::ninth && length >= 8 + width) {
        return 8;
    }
    return place == CheckPlace::before_last && length >= 2 ? length - 2 : length - width;
}

namespace detail {

// The value of a byte that has none in the scheme: not a digit, or outside
// the character set.
inline constexpr unsigned no_value = 0x400;

// What a tight loop gives for data it does not take as it stands, in place
// of a check value (0 or more) or a verdict (1 or 0): the full call then
// says why. A plain int, which a batch of short codes wants in a register:
// a Check or an optional built up in memory a field at a time, and read
// back whole, costs it more than the sum.
inline constexpr int not_accepted = -1;

// Data of any length: no limit of the scheme's own.
inline constexpr std::uint64_t any_length = std::numeric_limits<std::uint64_t>::max();

// Each of these names a limit that a table or a packing assumes. None is
// constexpr, so a description that breaks one calls it in a constant
// expression and the build stops with its name.
void finish_table_holds_divisors_from_2_to_64();
void remainder_table_holds_divisors_up_to_9();
void folding_is_defined_for_weights_1_and_2();
void position_terms_fit_a_byte_so_weights_stay_below_29();

// Sums of any length stay below 2^30: one that reaches it is reduced modulo
// the divisor, which leaves its remainder as it was.
inline constexpr std::uint32_t reduce_at = 1U << 30;

constexpr std::uint32_t add_reduced(std::uint32_t sum, std::uint32_t term, std::uint32_t divisor)
{
    sum += term;
    return sum >= reduce_at ? sum % divisor : sum;
}

// How a sum becomes the result, modulo the divisor: the rule, and the
// result for every remainder worked out from it once, at compile time.
struct Finish {
    enum class Kind : std::uint8_t {
        complement,          // the amount to the next multiple; 0 for a multiple
        complement_or_zero,  // the same, and 0 where it would be 10 (remainder 1 modulo 11)
        remainder,           // the remainder itself
        remainder_or_zero,   // the same, and 0 where it would be 10 (a container number's)
    };
    static constexpr int largest_divisor = 64;

    Kind kind;
    int divisor;
    std::array<std::uint8_t, largest_divisor> by_remainder;

    // A 32-bit sum: on i686 a 64-bit remainder would be a library call.
    constexpr int operator()(std::uint32_t sum) const
    {
        return of_remainder(sum % static_cast<std::uint32_t>(divisor));
    }

    // For a remainder already taken.
    [[nodiscard]] constexpr int of_remainder(std::uint32_t remainder) const
    {
        return kind == Kind::remainder ? static_cast<int>(remainder) : by_remainder[remainder];
    }
};

constexpr Finish finish_rule(Finish::Kind kind, int divisor)
{
    if (divisor < 2 || divisor > Finish::largest_divisor) {
        finish_table_holds_divisors_from_2_to_64();
    }
    Finish finish{kind, divisor, {}};
    for (int remainder = 0; remainder < divisor; ++remainder) {
        int result = divisor - remainder;
        if (kind == Finish::Kind::remainder || kind == Finish::Kind::remainder_or_zero) {
            result = kind == Finish::Kind::remainder_or_zero && remainder == 10 ? 0 : remainder;
        } else if (remainder == 0 || (kind == Finish::Kind::complement_or_zero && remainder == 1)) {
            result = 0;
        }
        finish.by_remainder[static_cast<std::size_t>(remainder)] = static_cast<std::uint8_t>(result);
    }
    return finish;
}

constexpr Finish complement_to(int divisor) { return finish_rule(Finish::Kind::complement, divisor); }
constexpr Finish complement_or_zero_to(int divisor) { return finish_rule(Finish::Kind::complement_or_zero, divisor); }
constexpr Finish remainder_of(int divisor) { return finish_rule(Finish::Kind::remainder, divisor); }

// A digit scheme's value of a byte: its digit, or none.
constexpr unsigned digit_or_none(unsigned byte)
{
    return is_digit(static_cast<unsigned char>(byte)) ? byte - '0' : no_value;
}

// How many bytes from the start of `text` are digits: sixteen at a time
// with the kernels, then eight, up to the block that holds the first other
// byte. A code's last few bytes are settled by its last eight, read again
// where they overlap the ones before: most codes are digits throughout.
constexpr std::size_t leading_digits(std::string_view text)
{
    std::size_t count = 0;
    if (!std::is_constant_evaluated()) {
#if KELVORN_KERNELS
        count = kernels::leading_digits(text);
#endif
        while (count + 8 <= text.size() && !holds_other_than_digits(word_at(text.data() + count))) {
            count += 8;
        }
        if (count < text.size() && text.size() - count < 8 && text.size() >= 8 &&
            !holds_other_than_digits(word_at(text.data() + text.size() - 8))) {
            return text.size();
        }
    }
    while (count < text.size() && is_digit(static_cast<unsigned char>(text[count]))) {
        ++count;
    }
    return count;
}

// The bytes of `text` from `start` on; made from the pointer, as substr's
// range check would call the C++ runtime, which kelvorn_ext.dll has not got.
constexpr std::string_view from(std::string_view text, std::size_t start)
{
    return {text.data() + start, text.size() - start};
}

// A run of bytes through an engine that has kernels (add_blocks) as well as
// its scalar loop (add_text_scalar): the kernels take the whole blocks they
// can, outside constant expressions, and the scalar loop the rest. Read
// strictly, the run ends at the first byte that is no digit; the bytes
// added are counted.
template <bool strict, typename E>
constexpr std::size_t add_with_blocks(const E &engine, typename E::State &state, std::uint64_t index,
                                      std::string_view text)
{
    std::size_t done = 0;
    // A short run, as most codes are, goes to the scalar loop at once: the
    // kernels would take none of it and still fold their empty sums in.
    if (!std::is_constant_evaluated() && text.size() >= kernels::shortest_run) {
        done = engine.template add_blocks<strict>(state, index, text);
    }
    std::string_view rest = from(text, done);
    if constexpr (strict) {
        rest = {rest.data(), leading_digits(rest)};
    }
    engine.add_text_scalar(state, index + done, rest);
    return done + rest.size();
}

// Products of a digit and its weight are added whole, or a two-digit product
// is replaced by the sum of its digits.
enum class Fold : std::uint8_t { none, digit_sum };

// What an exports' pass comes to when that is one number: a sum, or a
// remainder.
struct NumberPass {
    std::size_t length;  // or limit + 1: too long
    unsigned value;
};

// ---------------------------------------------------------------------------
// Weights by position from the right, repeating every `period` positions
// (position 1 is the last character).
//
// One pass from the left, although the weights count from the right: each
// character is added to the running sum of its class (its index modulo the
// period), and once the length is known each class takes the weight of its
// positions. A folded product of weight 2 is 2v - 9 when v is 5 or more, so
// a folding scheme's class also counts such digits; the exports' pass packs
// that count from bit 8 of the class's sum: one add a character either way.
template <std::size_t period>
using Weights = std::array<int, period>;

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

// ---------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------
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

// ---------------------------------------------------------------------------
// A barcode symbology's check character over its own character set.
//
// One step a character: look it up and add its value; a character outside
// the set adds so much that the sum alone tells. The exports then copy the
// data into the output text, which is assembled in the call's own storage
// so that the caller's buffer may overlap the input.

using ValueTable = std::array<unsigned, 256>;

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

// A value for each member of `set`, from its index.
template <typename ValueOfIndex>
constexpr ValueTable value_table(std::string_view set, ValueOfIndex value_of_index)
{
    ValueTable values{};
    values.fill(no_value);
    for (std::size_t index = 0; index < set.size(); ++index) {
        values[static_cast<unsigned char>(set[index])] = static_cast<unsigned>(value_of_index(index));
    }
    return values;
}

// ---------------------------------------------------------------------------
// The algorithms that have no export: each reads one character at a time,
// from the left, as its definition says; sums are kept reduced, so data may
// be of any length. Their data is read strictly.

inline constexpr std::string_view decimal_digits = "0123456789";
inline constexpr std::string_view digits_and_letters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A value for each of `set`, its index.
constexpr ValueTable index_values(std::string_view set)
{
    return value_table(set, [](std::size_t index) { return index; });
}

// The value of a check character: its index among `check_characters`.
constexpr unsigned index_in(std::string_view check_characters, unsigned byte)
{
    for (std::size_t index = 0; index < check_characters.size(); ++index) {
        if (static_cast<unsigned char>(check_characters[index]) == byte) {
            return static_cast<unsigned>(index);
        }
    }
    return no_value;
}

// The characters of an algorithm's data, by value; and, where the value
// alone decides, the same step for a run of bytes.
template <typename Algorithm>
constexpr bool add_each(const Algorithm &algorithm, typename Algorithm::State &state, std::uint64_t index,
                        std::string_view text)
{
    typename Algorithm::State next = state;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const unsigned value = algorithm.value_of(static_cast<unsigned char>(text[at]));
        if (value == no_value) {
            return false;
        }
        algorithm.add(next, index + at, value);
    }
    state = next;
    return true;
}

using Square = std::array<std::array<std::uint8_t, 10>, 10>;

// Verhoeff's scheme: the dihedral group D5 of order 10. The digit at
// position i from the right (the check digit at 0) is permuted by the i-th
// power of a fixed permutation (period 8), and the group product of all
// of them, from the right, is the identity 0 for a valid code.
//
// The product is built from the left, each character multiplied in front
// of what came before; the power a character takes depends on the length,
// which is learnt only at the end, so the product is kept for each of the
// eight lengths modulo 8 and the right one chosen then.
struct Dihedral {
    static constexpr Kind kind = Kind::digits;
    // Detection depends on the data around an error too: a group's product
    // does not commute, so a jump is seen or not by the digit it jumps.
    static constexpr bool position_only = false;
    static constexpr bool digit_data = true;
    static constexpr std::uint64_t data_limit = any_length;

    Square multiply;                                      // j * k in D5
    std::array<std::array<std::uint8_t, 10>, 8> permute;  // by position modulo 8, then digit
    std::array<std::uint8_t, 10> inverse;

    struct State {
        std::array<std::uint8_t, 8> product{};  // by the data's length modulo 8
    };

    static constexpr unsigned value_of(unsigned byte) { return digit_or_none(byte); }

    // Data of length n puts the character at `index` at position n - index.
    constexpr void add(State &state, std::uint64_t index, unsigned value) const
    {
        for (std::size_t length = 0; length < 8; ++length) {
            const std::size_t position = (length + 8 - static_cast<std::size_t>(index % 8)) % 8;
            state.product[length] = multiply[permute[position][value]][state.product[length]];
        }
    }

    constexpr bool add_text(State &state, std::uint64_t index, std::string_view text) const
    {
        return add_each(*this, state, index, text);
    }

    // The check digit, at position 0, is the inverse of the data's product.
    [[nodiscard]] constexpr int check_value(const State &state, std::uint64_t length, Mode /*mode*/) const
    {
        return inverse[state.product[static_cast<std::size_t>(length % 8)]];
    }
};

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

// How a check is written: one character, or two digits.
struct CheckText {
    std::array<char, 2> characters{};
    std::uint8_t width = 0;

    [[nodiscard]] constexpr std::string_view view() const { return {characters.data(), width}; }
};

template <typename E>
inline constexpr std::size_t check_width = E::kind == Kind::two_digits ? 2 : 1;

// The characters that stand for a check value: a digit, a member of the
// scheme's check characters, or two digits.
template <typename E>
constexpr CheckText check_text(const E &engine, int value)
{
    if constexpr (E::kind == Kind::characters) {
        return {{engine.check_characters[static_cast<std::size_t>(value)]}, 1};
    } else if constexpr (E::kind == Kind::two_digits) {
        return {{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)}, 2};
    } else {
        return {{static_cast<char>('0' + value)}, 1};
    }
}

// The single check character of a scheme whose check is one character.
template <typename E>
constexpr char check_character(const E &engine, int value)
{
    static_assert(check_width<E> == 1);
    return check_text(engine, value).characters[0];
}

// Whether a byte may stand where a check character goes, strictly read.
template <typename E>
constexpr bool may_stand_for_check(const E &engine, unsigned byte)
{
    if constexpr (E::kind == Kind::characters) {
        return engine.may_stand_for_check(byte);
    } else {
        return is_digit(static_cast<unsigned char>(byte));
    }
}

// The state an engine's sums start from.
template <typename E>
constexpr typename E::State start_state(const E &engine)
{
    if constexpr (requires { engine.start(); }) {
        return engine.start();
    } else {
        return {};
    }
}

// Where a scheme's complete code carries its check character.
template <typename E>
constexpr CheckPlace place_of(const E &engine)
{
    if constexpr (requires { engine.place; }) {
        return engine.place;
    } else {
        return CheckPlace::last;
    }
}

// Data read strictly, added as a run up to its first byte that is no digit:
// how many bytes were added. Through the engine's kernels where it has them.
template <typename E>
constexpr std::size_t add_leading_digits(const E &engine, typename E::State &state, std::uint64_t index,
                                         std::string_view text)
{
    if constexpr (requires { engine.add_digits(state, index, text); }) {
        return engine.add_digits(state, index, text);
    } else {
        const std::size_t digits = leading_digits(text);
        engine.add_text(state, index, {text.data(), digits});
        return digits;
    }
}

// The bytes from the start of a run that the scheme accepts as they stand,
// read strictly or (digit data only) laxly, added: how many. Where one is
// refused the sums go up to it, and the scalar engine finds it.
template <typename E>
constexpr std::size_t add_accepted(const E &engine, typename E::State &state, std::uint64_t index,
                                   std::string_view text, bool strict)
{
    if (engine.digit_data) {
        if (strict) {
            return add_leading_digits(engine, state, index, text);
        }
        engine.add_text(state, index, text);
        return text.size();
    }
    if (engine.add_text(state, index, text)) {
        return text.size();
    }
    std::size_t members = 0;
    while (members < text.size() && engine.value_of(static_cast<unsigned char>(text[members])) != no_value) {
        ++members;
    }
    engine.add_text(state, index, {text.data(), members});
    return members;
}

// An engine may say, as position_only (a constant, or a function of its
// description), whether the errors it detects depend only on the positions
// and characters they touch, never on the data around them: a profile of
// its errors is then counted exactly around one datum. One that does not
// say is taken to depend on its data.

// What every engine provides: its kind, whether its data is digits, and
// the length of data it accepts; the incremental form, its State, the value
// of a byte (no_value for none), a character or a run of accepted bytes
// added, and the check value at the end.
template <typename E>
concept Engine = requires(const E &engine, typename E::State &state, std::uint64_t index, unsigned value,
                          std::string_view data, Mode mode)
{
    {
        E::kind
        } -> std::convertible_to<Kind>;
    {
        engine.digit_data
        } -> std::convertible_to<bool>;
    {
        engine.data_limit
        } -> std::convertible_to<std::uint64_t>;
    {
        engine.value_of(value)
        } -> std::same_as<unsigned>;
    engine.add(state, index, value);
    {
        engine.add_text(state, index, data)
        } -> std::same_as<bool>;
    {
        engine.check_value(std::as_const(state), index, mode)
        } -> std::same_as<int>;
};

// An engine that an export runs too: it has the exports' pass over a
// NUL-terminated text.
template <typename E>
concept ExportEngine = Engine<E> && requires(const E &engine, const char *text)
{
    {
        engine.template pass<1>(text).length
        } -> std::convertible_to<std::size_t>;
};

static_assert(ExportEngine<WeightsFromRight<2>> && ExportEngine<SecondTable<11>> && ExportEngine<RisingWeights> &&
              ExportEngine<DecimalRemainder> && ExportEngine<CharacterSet>);
static_assert(Engine<Dihedral> && Engine<Quasigroup> && Engine<PureSystem<Kind::characters>> &&
              Engine<HybridSystem<Kind::digits>> && Engine<DecimalModulo97> && Engine<WeightsFromTwo> &&
              Engine<WeightsFromLeft<2>> && Engine<LettersAsDigits<WeightsFromRight<2>>>);

}  // namespace detail
}  // namespace kelvorn
