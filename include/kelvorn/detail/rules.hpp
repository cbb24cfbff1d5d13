// The input rules every face of the library shares: the length rule, the
// digit value, the mode text and the output-buffer rule, the ways data may
// be read, and the reasons a text is refused. Nothing here knows a scheme.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

namespace kelvorn {

// Why a text was refused. The exports only report -1; the C++ API, the
// extended library and the tool say which of these it was.
enum class Refusal : std::uint8_t {
    none,
    missing_argument,  // a null pointer in place of a text or buffer
    too_long,          // longer than the scheme, or the export, accepts
    bad_mode,          // a mode other than "dr" and "sr", or one given to a scheme that takes none
    not_a_digit,       // a byte other than 0 to 9 in a digit scheme, read strictly
    not_in_set,        // a character outside the scheme's character set
    empty,             // no data, read strictly
    too_short,         // a code without room for data and its check character
    no_room,           // an output buffer too small for the complete code
    unknown_scheme,    // no scheme has the name or number given
    bad_reading,       // a way of reading that is none of Reading's, or not strict for a scheme without an export
    wrong_length,      // an identifier of a length its format does not have
    wrong_component,   // an identifier without the prefix, or a part, its format requires
    unknown_country,   // an identifier whose country code names no country its format knows
};

inline constexpr Refusal last_refusal = Refusal::unknown_country;

// A short sentence for each reason, for messages.
constexpr std::string_view describe(Refusal refusal)
{
    switch (refusal) {
    case Refusal::none:
        return "accepted";
    case Refusal::missing_argument:
        return "an argument is missing";
    case Refusal::too_long:
        return "the data is longer than the scheme accepts";
    case Refusal::bad_mode:
        return R"(the mode must be "dr" or "sr" where the scheme takes one, and absent (or empty) where it does not)";
    case Refusal::not_a_digit:
        return "a byte is not a digit";
    case Refusal::not_in_set:
        return "a character is outside the scheme's character set";
    case Refusal::empty:
        return "the data is empty";
    case Refusal::too_short:
        return "the code is too short to hold data and a check character";
    case Refusal::no_room:
        return "the output buffer is too small";
    case Refusal::unknown_scheme:
        return "no scheme has that name";
    case Refusal::bad_reading:
        return "the reading must be strict, lax or as the export; strict for a scheme without an export";
    case Refusal::wrong_length:
        return "the identifier has a length its format does not have";
    case Refusal::wrong_component:
        return "the identifier lacks a prefix or part its format requires";
    case Refusal::unknown_country:
        return "the identifier's country code names no country it is issued for";
    }
    return "refused";
}

// A reason's name, for hosts that name reasons rather than number them
// ("too_long"); a switch without a default, so a new one cannot go unnamed.
constexpr std::string_view name_of(Refusal refusal)
{
    switch (refusal) {
    case Refusal::none:
        return {};
    case Refusal::missing_argument:
        return "missing_argument";
    case Refusal::too_long:
        return "too_long";
    case Refusal::bad_mode:
        return "bad_mode";
    case Refusal::not_a_digit:
        return "not_a_digit";
    case Refusal::not_in_set:
        return "not_in_set";
    case Refusal::empty:
        return "empty";
    case Refusal::too_short:
        return "too_short";
    case Refusal::no_room:
        return "no_room";
    case Refusal::unknown_scheme:
        return "unknown_scheme";
    case Refusal::bad_reading:
        return "bad_reading";
    case Refusal::wrong_length:
        return "wrong_length";
    case Refusal::wrong_component:
        return "wrong_component";
    case Refusal::unknown_country:
        return "unknown_country";
    }
    return {};
}

// How data is read.
enum class Reading : std::uint8_t {
    strict,     // any length the scheme allows; a byte that is not a digit, and empty data, are refused
    lax,        // any length the scheme allows; a byte that is not a digit counts as 0, as in the exports
    as_export,  // exactly as the export: the text ends at its first NUL, then the export's limit, and a byte
                // that is not a digit counts as 0
};

inline constexpr Reading last_reading = Reading::as_export;

// Internals the faces share; not part of the API.
namespace detail {

// Length rule of the exports, learnt in the same pass that evaluates the
// text: `each(index, byte)` sees each byte before the NUL, and no more than
// limit + 1 bytes are read, so a text with no NUL within reach is refused
// instead of being followed past its end. Returns the length, or limit + 1
// for any text longer than the limit. The limit is a constant, so the
// compiler can unroll the pass and give each index its own code.
template <std::size_t limit, typename Each>
constexpr std::size_t scan(const char *text, Each &&each)
{
#pragma GCC unroll 16
    for (std::size_t index = 0; index < limit; ++index) {
        const unsigned byte = static_cast<unsigned char>(text[index]);
        if (byte == 0) {
            return index;
        }
        each(index, byte);
    }
    return text[limit] == '\0' ? limit : limit + 1;
}

// Digit value: "0" to "9" count 0 to 9, every other byte 0, in any locale.
inline constexpr std::array<std::uint8_t, 256> digit_values = [] {
    std::array<std::uint8_t, 256> values{};
    for (int digit = 0; digit <= 9; ++digit) {
        values['0' + digit] = static_cast<std::uint8_t>(digit);
    }
    return values;
}();

constexpr int digit_value(unsigned char byte) { return digit_values[byte]; }

constexpr bool is_digit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

// Whether eight bytes read as one word hold one that is no digit: a byte
// below "0" borrows into its top bit when "0" is taken from it, one above
// "9" carries into it when 127 - "9" is added to it, and the masks keep each
// byte's test to itself.
constexpr bool holds_other_than_digits(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t tops = 0x8080808080808080;
    const std::uint64_t below = (word - ones * '0') & ~word & tops;
    const std::uint64_t above = ((word + ones * (127 - '9')) | word) & tops;
    return (below | above) != 0;
}

// Eight bytes from `at` as one word; a copy of fixed size compiles to a
// load, not a call.
inline std::uint64_t word_at(const char *at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    return word;
}

// `value` in decimal, a character at a time through `put(c)`: no library
// call, which kelvorn_ext.dll could not make.
template <typename Put>
constexpr void put_decimal(std::uint64_t value, Put &&put)
{
    std::array<char, 20> digits{};
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count != 0) {
        put(digits[--count]);
    }
}

// Whether every byte is a digit, eight at a time; the last few bytes of a
// text of eight or more with the last eight, read again where they overlap
// the ones before.
constexpr bool all_digits(std::string_view text)
{
    std::size_t at = 0;
    if (!std::is_constant_evaluated()) {
        for (; at + 8 <= text.size(); at += 8) {
            if (holds_other_than_digits(word_at(text.data() + at))) {
                return false;
            }
        }
        if (at != 0 && at < text.size()) {
            return !holds_other_than_digits(word_at(text.data() + text.size() - 8));
        }
    }
    bool all = true;
    for (; at < text.size(); ++at) {
        all &= is_digit(static_cast<unsigned char>(text[at]));
    }
    return all;
}

// Mode text: exactly "dr" or "sr", byte for byte.
enum class Mode : std::uint8_t { remainder, complement };

// For a NUL-terminated mode text. Each byte is looked at only after the one
// before it matched, so nothing past the NUL is read.
constexpr std::optional<Mode> read_mode(const char *mode)
{
    if ((mode[0] != 'd' && mode[0] != 's') || mode[1] != 'r' || mode[2] != '\0') {
        return std::nullopt;
    }
    return mode[0] == 'd' ? Mode::remainder : Mode::complement;
}

// The same comparison for a mode text of known length.
constexpr std::optional<Mode> parse_mode(std::string_view mode)
{
    if (mode.size() != 2) {
        return std::nullopt;
    }
    const std::array<char, 3> text = {mode[0], mode[1], '\0'};
    return read_mode(text.data());
}

// Copies `size` bytes, at most 16, reading and writing nothing outside the
// two ranges. Two copies of one width that overlap in the middle cover any
// size from that width to twice it, and compile to plain moves: the DLL
// links no memcpy.
constexpr void copy_bytes(char *to, const char *from, std::size_t size)
{
    if (std::is_constant_evaluated()) {
        for (std::size_t i = 0; i < size; ++i) {
            to[i] = from[i];
        }
        return;
    }
    const auto copy = [&](auto width) {
        std::memcpy(to, from, width);
        std::memcpy(to + size - width, from + size - width, width);
    };
    if (size >= 8) {
        copy(std::integral_constant<std::size_t, 8>{});
    } else if (size >= 4) {
        copy(std::integral_constant<std::size_t, 4>{});
    } else if (size >= 2) {
        copy(std::integral_constant<std::size_t, 2>{});
    } else if (size == 1) {
        *to = *from;
    }
}

// Output-buffer rule: a text of n characters completed with its check
// character, and a NUL, takes n + 2 bytes. The exports write exactly that
// many, and only once the answer is 0.
// Data and its check of `width` characters.
constexpr std::size_t complete_size(std::size_t length, std::size_t width = 1) { return length + width; }
constexpr std::size_t output_size(std::size_t length) { return complete_size(length) + 1; }

}  // namespace detail
}  // namespace kelvorn
