// The input rules every export shares: the length rule, the digit value, the
// mode text and the output-buffer rule, and the answer a call comes to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

namespace kelvorn {

// Why a call was refused. The exports only report -1; the reason is for
// callers inside the project, such as the command-line tool.
enum class Refusal : std::uint8_t {
    none,
    missing_argument,  // a null pointer in place of a text or buffer
    too_long,          // the input text is longer than the export's limit
    bad_mode,          // the mode text is neither "dr" nor "sr"
    bad_character,     // a character outside the scheme's character set
};

struct Answer {
    std::int32_t value;  // what the export returns; -1 when refused
    Refusal refusal;
    std::uint8_t position;  // 1-based position of a refused character
};

constexpr Answer accept(std::int32_t value) { return {value, Refusal::none, 0}; }

constexpr Answer refuse(Refusal why, std::size_t position = 0)
{
    return {-1, why, static_cast<std::uint8_t>(position)};
}

// Length rule, learnt in the same pass that evaluates the text: `step(index,
// byte)` sees each byte before the NUL, and no more than limit + 1 bytes are
// read, so a text with no NUL within reach is refused instead of being
// followed past its end. Returns the length, or limit + 1 for any text
// longer than the limit. The limit is a constant, so the compiler can unroll
// the pass and give each index its own code.
template <std::size_t limit, typename Step>
constexpr std::size_t scan(const char *text, Step &&step)
{
#pragma GCC unroll 16
    for (std::size_t index = 0; index < limit; ++index) {
        const unsigned byte = static_cast<unsigned char>(text[index]);
        if (byte == 0) {
            return index;
        }
        step(index, byte);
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

// Mode text: exactly "dr" or "sr", byte for byte. Each byte is looked at only
// after the one before it matched, so nothing past the NUL is read.
enum class Mode : std::uint8_t { remainder, complement };

constexpr std::optional<Mode> read_mode(const char *mode)
{
    if ((mode[0] != 'd' && mode[0] != 's') || mode[1] != 'r' || mode[2] != '\0') {
        return std::nullopt;
    }
    return mode[0] == 'd' ? Mode::remainder : Mode::complement;
}

// Copies `size` bytes, at most 16, reading and writing nothing outside the
// two ranges. Two copies of one width that overlap in the middle cover any
// size from that width to twice it, and compile to plain moves: the DLL
// links no memcpy.
inline void copy_bytes(char *to, const char *from, std::size_t size)
{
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

// Output-buffer rule: the output text and its NUL, exactly `size` bytes
// (input length + 2) and nothing beyond, written only once the answer is 0.
// The text is assembled in the call's own storage first, so `out` may
// overlap the input.
template <std::size_t capacity>
inline void write_output(char *out, const std::array<char, capacity> &text, std::size_t size)
{
    static_assert(capacity <= 16);
    copy_bytes(out, text.data(), size);
}

}  // namespace kelvorn
