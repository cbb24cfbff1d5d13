// The engines that carry out the schemes' descriptions. A family's file
// describes each of its schemes in a few lines of data; the boundary
// (interface/boundary.hpp) runs them through one of these engines. Every
// engine makes one pass over the text, and learns the text's length on the
// way (scan(), the length rule).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "interface/rules.hpp"

namespace kelvorn {

// Length limits. The barcode schemes and WM11 stop at 11: a barcode output
// text of 11 characters and its check character fill a 13-byte buffer with
// the NUL, and WM11's weight tables have eleven entries.
inline constexpr std::size_t text_limit = 12;
inline constexpr std::size_t wm11_limit = 11;
inline constexpr std::size_t barcode_limit = 11;

// What an export takes besides its input text.
enum class Takes : std::uint8_t { text, mode, output };

// How a sum becomes the result, modulo the divisor: the rule, and the
// result for every remainder worked out from it once, at compile time.
struct Finish {
    enum class Kind : std::uint8_t {
        complement,          // the amount to the next multiple; 0 for a multiple
        complement_or_zero,  // the same, and 0 where it would be 10 (remainder 1 modulo 11)
        remainder,           // the remainder itself
    };
    static constexpr int largest_divisor = 64;

    Kind kind;
    int divisor;
    std::array<std::uint8_t, largest_divisor> by_remainder;

    constexpr int operator()(unsigned sum) const
    {
        const unsigned remainder = sum % static_cast<unsigned>(divisor);
        return kind == Kind::remainder ? static_cast<int>(remainder) : by_remainder[remainder];
    }
};

constexpr Finish finish_rule(Finish::Kind kind, int divisor)
{
    Finish finish{kind, divisor, {}};
    for (int remainder = 0; remainder < divisor; ++remainder) {
        int result = divisor - remainder;
        if (kind == Finish::Kind::remainder) {
            result = remainder;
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

// Products of a digit and its weight are added whole, or a two-digit product
// is replaced by the sum of its digits.
enum class Fold : std::uint8_t { none, digit_sum };

// What a pass comes to when that is one number: a sum, or a remainder.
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
// a folding scheme's class keeps its digit sum and, from bit 8 of the same
// integer, its count of such digits: one add a character either way.
template <std::size_t period>
using Weights = std::array<int, period>;

inline constexpr unsigned large_unit = 0x100;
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
using ClassSums = std::array<unsigned, period>;

template <std::size_t period>
struct ClassPass {
    std::size_t length;  // or limit + 1: too long
    ClassSums<period> classes;
};

template <std::size_t period, std::size_t limit>
constexpr ClassPass<period> class_sums(const char *text, Fold fold)
{
    const auto &values = fold == Fold::digit_sum ? digit_and_large : digit_only;
    ClassSums<period> classes{};
    const std::size_t length = scan<limit>(
        text, [&classes, &values](std::size_t index, unsigned byte) { classes[index % period] += values[byte]; });
    return {length, classes};
}

// What a class's digit sum and its count of large digits weigh, for a text
// of a given length.
struct ClassWeight {
    int digit;
    int large;
};

template <std::size_t period, std::size_t limit>
using ClassWeights = std::array<std::array<ClassWeight, period>, limit + 1>;

// The characters of class `index` in a text of n characters stand at
// positions n - index, n - index - period, ...: all with one weight.
template <std::size_t period, std::size_t limit>
constexpr ClassWeights<period, limit> class_weights(const Weights<period> &weights, Fold fold)
{
    ClassWeights<period, limit> table{};
    for (std::size_t n = 0; n <= limit; ++n) {
        for (std::size_t index = 0; index < period; ++index) {
            const int weight = weights[(n + period - 1 - index) % period];
            table[n][index] = {weight, fold == Fold::digit_sum && weight == 2 ? -9 : 0};
        }
    }
    return table;
}

template <std::size_t period, std::size_t lengths>
constexpr unsigned weighted_sum(const ClassPass<period> &pass,
                                const std::array<std::array<ClassWeight, period>, lengths> &weights, Fold fold)
{
    int sum = 0;
    for (std::size_t index = 0; index < period; ++index) {
        const ClassWeight weight = weights[pass.length][index];
        const unsigned packed = pass.classes[index];
        if (fold == Fold::digit_sum) {
            sum += weight.digit * static_cast<int>(packed % large_unit) +
                   weight.large * static_cast<int>(packed / large_unit);
        } else {
            sum += weight.digit * static_cast<int>(packed);
        }
    }
    return static_cast<unsigned>(sum);
}

template <std::size_t period, std::size_t limit_>
struct WeightsFromRight {
    static constexpr Takes takes = Takes::text;
    static constexpr std::size_t limit = limit_;

    std::string_view tag;
    Weights<period> weights;
    Fold fold;
    Finish finish;
    ClassWeights<period, limit> by_class;

    constexpr ClassPass<period> pass(const char *text) const { return class_sums<period, limit>(text, fold); }
    [[nodiscard]] constexpr int result(const ClassPass<period> &pass) const
    {
        return finish(weighted_sum(pass, by_class, fold));
    }
};

// Not constexpr: a call in a constant expression stops the build.
void folded_weight_above_2();

// Folding is defined here for weights 1 and 2, whose products stay below 20.
template <std::size_t limit, std::size_t period>
constexpr WeightsFromRight<period, limit> weights_from_right(std::string_view tag, const Weights<period> &weights,
                                                             Fold fold, Finish finish)
{
    for (const int weight : weights) {
        if (fold == Fold::digit_sum && weight > 2) {
            folded_weight_above_2();
        }
    }
    return {tag, weights, fold, finish, class_weights<period, limit>(weights, fold)};
}

// Two weight tables as long as the limit: the first decides unless its
// remainder is 1, which has no check digit; then the second sum over the
// same characters does.
//
// One pass from the left writes each byte at the mirror of its index, so
// that once the length n is known the bytes stand in order of their
// positions from the right, position 1 first, from index limit - n on, with
// NULs after the text's first character. Each sum is then one look-up a
// position, whatever the length: a table for each position gives every
// byte's term, its digit value times the position's weight (0 for a NUL).
template <std::size_t limit>
using PositionTerms = std::array<std::array<std::uint8_t, 256>, limit>;

template <std::size_t limit>
constexpr PositionTerms<limit> position_terms(const Weights<limit> &weights)
{
    PositionTerms<limit> terms{};
    for (std::size_t position = 0; position < limit; ++position) {
        for (std::size_t byte = 0; byte < 256; ++byte) {
            terms[position][byte] =
                static_cast<std::uint8_t>(weights[position] * digit_value(static_cast<unsigned char>(byte)));
        }
    }
    return terms;
}

template <std::size_t limit_>
struct SecondTable {
    static constexpr Takes takes = Takes::text;
    static constexpr std::size_t limit = limit_;

    std::string_view tag;
    PositionTerms<limit> first;
    PositionTerms<limit> second;
    Finish finish;

    struct Pass {
        std::size_t length;                           // or limit + 1: too long
        std::array<unsigned char, 2 * limit> mirror;  // the byte of index i at limit - 1 - i
    };

    constexpr Pass pass(const char *text) const
    {
        Pass pass;
        // Read past the text's first character, never written: NULs.
        std::memset(pass.mirror.data() + limit, 0, limit);
        pass.length = scan<limit>(text, [&pass](std::size_t index, unsigned byte) {
            pass.mirror[limit - 1 - index] = static_cast<unsigned char>(byte);
        });
        return pass;
    }

    // `by_position`: the byte at position 1, then those at 2, 3, ...
    static constexpr unsigned weighted_sum(const unsigned char *by_position, const PositionTerms<limit> &terms)
    {
        unsigned sum = 0;
        for (std::size_t position = 0; position < limit; ++position) {
            sum += terms[position][by_position[position]];
        }
        return sum;
    }

    using Window = std::array<unsigned char, limit>;  // the bytes at positions 1 to limit

    // Out of line: a first remainder of 1 is rare, and the first sum need
    // not keep anything for it.
    [[nodiscard, gnu::noinline]] constexpr int second_result(Window by_position) const
    {
        return finish(weighted_sum(by_position.data(), second));
    }

    [[nodiscard]] constexpr int result(const Pass &pass) const
    {
        const unsigned char *by_position = pass.mirror.data() + (limit - pass.length);
        const unsigned sum = weighted_sum(by_position, first);
        if (sum % static_cast<unsigned>(finish.divisor) != 1) {
            return finish(sum);
        }
        Window window;
        std::memcpy(window.data(), by_position, limit);
        return second_result(window);
    }
};

template <std::size_t limit>
constexpr SecondTable<limit> second_table(std::string_view tag, const Weights<limit> &first,
                                          const Weights<limit> &second, Finish finish)
{
    return {tag, position_terms(first), position_terms(second), finish};
}

// Weights equal to the position from the right, 1 for the last character.
//
// One pass from the left: the running sum of the digit values, added up
// after every character, counts each digit once for each character from its
// own to the last, which is its position from the right.
template <std::size_t limit_>
struct RisingWeights {
    static constexpr Takes takes = Takes::text;
    static constexpr std::size_t limit = limit_;

    std::string_view tag;
    Finish finish;

    constexpr NumberPass pass(const char *text) const
    {
        unsigned running = 0;
        unsigned sum = 0;
        const std::size_t length = scan<limit>(text, [&running, &sum](std::size_t, unsigned byte) {
            running += digit_value(byte);
            sum += running;
        });
        return {length, sum};
    }

    [[nodiscard]] constexpr int result(const NumberPass &pass) const { return finish(pass.value); }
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
    static constexpr Takes takes = Takes::mode;
    static constexpr std::size_t limit = text_limit;

    std::string_view tag;
    int divisor;
    // Whether the number is exactly the first `digits` characters: a text
    // shorter than that is read with zero digits after it, characters
    // beyond it are not used. Otherwise the number is the whole text.
    bool fixed_digits;
    std::size_t digits;
    static constexpr std::size_t rows = 9;       // enough for divisors up to 9
    std::array<std::uint16_t, 256 * rows> next;  // at 256r + byte: 256 times the next remainder

    constexpr NumberPass pass(const char *text) const
    {
        unsigned row = 0;
        const std::size_t length = scan<limit>(text, [this, &row](std::size_t index, unsigned byte) {
            if (!fixed_digits || index < digits) {
                row = next[row + byte];
            }
        });
        for (std::size_t missing = length; fixed_digits && missing < digits; ++missing) {
            row = next[row + '0'];
        }
        return {length, row / 256};
    }

    [[nodiscard]] constexpr int result(const NumberPass &pass, Mode mode) const
    {
        const auto remainder = static_cast<int>(pass.value);
        return mode == Mode::remainder ? remainder : divisor - remainder;
    }
};

// The number the whole text writes, or (`digits` given) the number of
// exactly its first `digits` characters.
constexpr DecimalRemainder decimal_remainder(std::string_view tag, int divisor, std::size_t digits = 0)
{
    DecimalRemainder scheme{tag, divisor, digits != 0, digits, {}};
    for (std::size_t remainder = 0; remainder < static_cast<std::size_t>(divisor); ++remainder) {
        for (std::size_t byte = 0; byte < 256; ++byte) {
            const std::size_t next =
                (10 * remainder + digit_value(static_cast<unsigned char>(byte))) % static_cast<std::size_t>(divisor);
            scheme.next[256 * remainder + byte] = static_cast<std::uint16_t>(256 * next);
        }
    }
    return scheme;
}

// ---------------------------------------------------------------------------
// A barcode symbology's check character over its own character set.
//
// One step a character: look it up and add its value; a character outside
// the set adds so much that the sum alone tells. The data is then copied
// into the output text, which is assembled in the call's own storage so
// that the caller's buffer may overlap the input.
enum class CheckPlace : std::uint8_t {
    last,         // after the data
    before_last,  // in front of the data's last character (Codabar's stop character)
};

// Where a complete code of `length` characters carries its check character.
constexpr std::size_t check_index(CheckPlace place, std::size_t length)
{
    return place == CheckPlace::before_last && length >= 2 ? length - 2 : length - 1;
}

// Larger than any sum of members' values, so the sum alone tells whether a
// character was outside the set.
inline constexpr unsigned not_member = 0x400;
using ValueTable = std::array<unsigned, 256>;

template <std::size_t limit_>
struct CharacterSet {
    static constexpr Takes takes = Takes::output;
    static constexpr std::size_t limit = limit_;
    static_assert(limit * 64 < not_member, "no sum of members' values reaches not_member");

    std::string_view tag;
    std::string_view name;  // of the symbology, for messages
    std::string_view set;   // in the order of the characters' indices
    // The characters a check value stands for; the divisor is their number.
    std::string_view check_characters;
    CheckPlace place;
    ValueTable values;  // the value of every byte; not_member outside the set
    Finish finish;      // from the sum to the index of the check character

    // The sum of the values of all characters.
    constexpr NumberPass pass(const char *text) const
    {
        unsigned sum = 0;
        const std::size_t length = scan<limit>(text, [this, &sum](std::size_t, unsigned byte) { sum += values[byte]; });
        return {length, sum};
    }

    // The 1-based position of the first character outside the set, or 0
    // when there is none.
    [[nodiscard]] constexpr std::size_t refused_at(const char *text, const NumberPass &pass) const
    {
        if (pass.value < not_member) {
            return 0;
        }
        std::size_t position = 1;
        while (values[static_cast<unsigned char>(text[position - 1])] != not_member) {
            ++position;
        }
        return position;
    }

    // Assembles the output text and its NUL in `output`: the data with the
    // check character in its place. Returns its size in bytes.
    constexpr std::size_t output_text(const char *text, const NumberPass &pass, std::array<char, 16> &output) const
    {
        static_assert(limit + 2 <= sizeof output);
        const std::size_t n = pass.length;
        copy_bytes(output.data(), text, n);
        const char check = check_characters[static_cast<std::size_t>(finish(pass.value))];
        const std::size_t at = check_index(place, n + 1);
        if (at < n) {
            output[n] = output[at];
        }
        output[at] = check;
        output[n + 1] = '\0';
        return n + 2;
    }
};

// A value for each member of `set`, from its index.
template <typename ValueOfIndex>
constexpr ValueTable value_table(std::string_view set, ValueOfIndex value_of_index)
{
    ValueTable values{};
    values.fill(not_member);
    for (std::size_t index = 0; index < set.size(); ++index) {
        values[static_cast<unsigned char>(set[index])] = static_cast<unsigned>(value_of_index(index));
    }
    return values;
}

}  // namespace kelvorn
