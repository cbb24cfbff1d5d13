// What every engine of a family fulfils, and what they share. A scheme is
// a few lines of data (schemes/) run by the engine of its family
// (family/); an engine runs it in two forms, each in one pass over the
// data:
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

#include "kernels.hpp"
#include "rules.hpp"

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

// ---------------------------------------------------------------------------
// The contract.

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

// A weight for each position of a period.
template <std::size_t period>
using Weights = std::array<int, period>;

// A value for each byte of a character set; no_value outside it.
using ValueTable = std::array<unsigned, 256>;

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

// The check value of data known whole whose every byte the engine takes
// as a digit, as a short code's: through the engine's own one pass where it
// has one (check_of_digits), else its incremental form.
template <typename E>
constexpr int check_of_digits(const E &engine, std::string_view text)
{
    if constexpr (requires { engine.check_of_digits(text); }) {
        return engine.check_of_digits(text);
    } else {
        typename E::State state = start_state(engine);
        engine.add_text(state, 0, text);
        return engine.check_value(state, text.size(), Mode::remainder);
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

}  // namespace detail
}  // namespace kelvorn
