// The boundary between the exports and the schemes: the input rules applied
// once, from each scheme's description, in the order the exports promise
// them. Null arguments are refused before anything is read; the length rule
// comes before anything else is looked at; the mode text is compared only
// for a text within the limit; the output buffer is written only on success.
#pragma once

#include "interface/rules.hpp"

namespace kelvorn {

// A scheme that takes the input text alone.
template <typename Scheme>
constexpr Answer answer(const Scheme &scheme, const char *text)
{
    if (text == nullptr) {
        return refuse(Refusal::missing_argument);
    }
    const auto pass = scheme.pass(text);
    if (pass.length > scheme.limit) {
        return refuse(Refusal::too_long);
    }
    return accept(scheme.result(pass));
}

// A scheme that takes the input text and a mode text.
template <typename Scheme>
constexpr Answer answer(const Scheme &scheme, const char *text, const char *mode_text)
{
    if (text == nullptr || mode_text == nullptr) {
        return refuse(Refusal::missing_argument);
    }
    const auto pass = scheme.pass(text);
    if (pass.length > scheme.limit) {
        return refuse(Refusal::too_long);
    }
    const auto mode = read_mode(mode_text);
    if (!mode) {
        return refuse(Refusal::bad_mode);
    }
    return accept(scheme.result(pass, *mode));
}

// A scheme that writes its output text into the caller's buffer, which holds
// at least input length + 2 bytes.
template <typename Scheme>
constexpr Answer answer(const Scheme &scheme, const char *text, char *out)
{
    if (text == nullptr || out == nullptr) {
        return refuse(Refusal::missing_argument);
    }
    const auto pass = scheme.pass(text);
    if (pass.length > scheme.limit) {
        return refuse(Refusal::too_long);
    }
    if (const std::size_t position = scheme.refused_at(text, pass); position != 0) {
        return refuse(Refusal::bad_character, position);
    }
    // Assembled in the call's own storage: only its first `size` bytes are
    // written, and only those are read.
    std::array<char, 16> output;
    const std::size_t size = scheme.output_text(text, pass, output);
    write_output(out, output, size);
    return accept(0);
}

}  // namespace kelvorn
