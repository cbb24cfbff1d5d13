// The boundary between the exports and the schemes: the input rules applied
// once, from each scheme's registry entry, in the order the exports promise
// them. Null arguments are refused before anything is read; the length rule
// comes before anything else is looked at; the mode text is compared only
// for a text within the limit; the output buffer is written only on success.
#pragma once

#include "../schemes/registry.hpp"
#include "rules.hpp"

namespace kelvorn {

// What an export comes to: its value, and why it refused.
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

// An export that takes the input text alone.
template <const auto &entry>
constexpr Answer answer_text(const char *text)
{
    static_assert(entry.takes == Takes::text);
    if (text == nullptr) {
        return refuse(Refusal::missing_argument);
    }
    // Named as constants, so that the compiler folds them into the code
    // instead of loading them through the entry.
    constexpr const auto &data = entry.data;
    constexpr std::size_t limit = entry.export_limit;
    const auto pass = data.template pass<limit>(text);
    if (pass.length > limit) {
        return refuse(Refusal::too_long);
    }
    return accept(data.result(pass));
}

// An export that takes the input text and a mode text.
template <const auto &entry>
constexpr Answer answer_with_mode(const char *text, const char *mode_text)
{
    static_assert(entry.takes == Takes::mode);
    if (text == nullptr || mode_text == nullptr) {
        return refuse(Refusal::missing_argument);
    }
    // Named as constants, so that the compiler folds them into the code
    // instead of loading them through the entry.
    constexpr const auto &data = entry.data;
    constexpr std::size_t limit = entry.export_limit;
    const auto pass = data.template pass<limit>(text);
    if (pass.length > limit) {
        return refuse(Refusal::too_long);
    }
    const auto mode = read_mode(mode_text);
    if (!mode) {
        return refuse(Refusal::bad_mode);
    }
    return accept(data.result(pass, *mode));
}

// An export that writes its output text into the caller's buffer, which
// holds at least input length + 2 bytes.
template <const auto &entry>
constexpr Answer answer_into(const char *text, char *out)
{
    static_assert(entry.takes == Takes::output);
    if (text == nullptr || out == nullptr) {
        return refuse(Refusal::missing_argument);
    }
    // Named as constants, so that the compiler folds them into the code
    // instead of loading them through the entry.
    constexpr const auto &data = entry.data;
    constexpr std::size_t limit = entry.export_limit;
    const auto pass = data.template pass<limit>(text);
    if (pass.length > limit) {
        return refuse(Refusal::too_long);
    }
    if (const std::size_t position = data.refused_at(text, pass); position != 0) {
        return refuse(Refusal::not_in_set, position);
    }
    // Assembled in the call's own storage: only its first `size` bytes are
    // written, and only those are read.
    std::array<char, output_size(limit)> output;
    const std::size_t size = data.output_text(text, pass, output);
    copy_bytes(out, output.data(), size);
    return accept(0);
}

}  // namespace kelvorn
