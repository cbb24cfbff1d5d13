// The input rules every export shares: the argument check, the length rule,
// the digit value, the mode text and the output-buffer rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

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

// Length rule. Looks at no more than limit + 1 bytes, so a text with no NUL
// within reach is refused instead of being followed past its end.
constexpr std::optional<std::string_view> measure(const char *text, std::size_t limit)
{
    for (std::size_t n = 0; n <= limit; ++n) {
        if (text[n] == '\0') {
            return std::string_view(text, n);
        }
    }
    return std::nullopt;
}

// Every export's first steps: a null pointer (a host passing an empty string
// as NULL, say) is refused before anything is read, then the length rule.
template <typename Scheme>
constexpr Answer admit(const char *text, std::size_t limit, Scheme &&scheme)
{
    if (text == nullptr) {
        return refuse(Refusal::missing_argument);
    }
    const auto measured = measure(text, limit);
    if (!measured) {
        return refuse(Refusal::too_long);
    }
    return scheme(*measured);
}

template <typename Scheme>
constexpr Answer admit(const char *text, const void *second, std::size_t limit, Scheme &&scheme)
{
    if (second == nullptr) {
        return refuse(Refusal::missing_argument);
    }
    return admit(text, limit, scheme);
}

// Digit value: "0" to "9" count 0 to 9, every other byte 0, in any locale.
inline constexpr std::array<std::uint8_t, 256> digit_values = [] {
    std::array<std::uint8_t, 256> values{};
    for (int digit = 0; digit <= 9; ++digit) {
        values['0' + digit] = static_cast<std::uint8_t>(digit);
    }
    return values;
}();

constexpr int digit_value(char c) { return digit_values[static_cast<unsigned char>(c)]; }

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

// Output-buffer rule: the output text and its NUL, nothing beyond. The text
// is assembled in the call's own storage first, so `out` may overlap the
// input. A plain loop, since the DLL links no memcpy.
constexpr void write_output(char *out, std::string_view output_text)
{
    for (const char c : output_text) {
        *out++ = c;
    }
    *out = '\0';
}

}  // namespace kelvorn
