// The boundary between the exports and the schemes: the input rules applied
// once, from each scheme's registry entry, in the order the exports promise
// them. Null arguments are refused before anything is read; the length rule
// comes before anything else is looked at; the mode text is compared only
// for a text within the limit; the output buffer is written only on success.
//
// This is also what every other face means by "as the export": the C++
// API's Reading::as_export, and with it kelvorn_ext, Python and the tool,
// hand a NUL-terminated copy of the data to these same functions.
#pragma once

#include "registry.hpp"
#include "rules.hpp"

namespace kelvorn::detail {

// What an export comes to: its value, and why it refused.
struct Answer {
    std::int32_t value;  // what the export returns; -1 when refused
    Refusal refusal;
    std::uint8_t position;  // 1-based position of the byte to blame; 0 when none is
    std::uint8_t length;    // of the text read, when accepted
    std::uint8_t check;     // the check digit, or the check character's value, when accepted
    char character = '\0';  // the check character as it stands in a code (answer_export only)
};

constexpr Answer accept(std::int32_t value, std::size_t length, int check)
{
    return {value, Refusal::none, 0, static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(check)};
}

constexpr Answer refuse(Refusal why, std::size_t position = 0)
{
    return {-1, why, static_cast<std::uint8_t>(position), 0, 0};
}

// What every export does first: a null argument refused before anything is
// read, then the length rule, learnt in the pass that evaluates the text.
// `then(pass)` answers a text within the limit. Inlined into each
// export, whose code then keeps nothing of the Answer but its value.
template <const auto &entry, typename Then>
[[gnu::always_inline]] constexpr Answer answer(const char *text, const void *other, Then then)
{
    if (text == nullptr || other == nullptr) {
        return refuse(Refusal::missing_argument);
    }
    // Named as constants, so that the compiler folds them into the code
    // instead of loading them through the entry.
    constexpr const auto &engine = entry.engine;
    constexpr std::size_t limit = entry.export_limit;
    const auto pass = engine.template pass<limit>(text);
    if (pass.length > limit) {
        return refuse(Refusal::too_long, limit + 1);  // the first byte past the limit is to blame
    }
    return then(pass);
}

// An export that takes the input text alone.
template <const auto &entry>
[[gnu::always_inline]] constexpr Answer answer_text(const char *text)
{
    static_assert(entry.arguments == Arguments::text);
    return answer<entry>(text, text, [](const auto &pass) {
        constexpr const auto &engine = entry.engine;
        const int value = engine.result(pass);
        return accept(value, pass.length, value);
    });
}

// An export that takes the input text and a mode text, compared only for a
// text within the limit.
template <const auto &entry>
[[gnu::always_inline]] constexpr Answer answer_with_mode(const char *text, const char *mode_text)
{
    static_assert(entry.arguments == Arguments::text_and_mode);
    return answer<entry>(text, mode_text, [mode_text](const auto &pass) {
        constexpr const auto &engine = entry.engine;
        const auto mode = read_mode(mode_text);
        if (!mode) {
            return refuse(Refusal::bad_mode);
        }
        const int value = engine.result(pass, *mode);
        return accept(value, pass.length, value);
    });
}

// An export that writes its output text into the caller's buffer, which
// holds at least input length + 2 bytes, and only on success.
template <const auto &entry>
[[gnu::always_inline]] constexpr Answer answer_into(const char *text, char *out)
{
    static_assert(entry.arguments == Arguments::text_and_output);
    return answer<entry>(text, out, [text, out](const auto &pass) {
        constexpr const auto &engine = entry.engine;
        if (const std::size_t position = engine.refused_at(text, pass); position != 0) {
            return refuse(Refusal::not_in_set, position);
        }
        // Assembled in the call's own storage: only its first output_size(n)
        // bytes are written, and only those are read.
        std::array<char, output_size(entry.export_limit)> output;
        const int check = engine.output_text(text, pass, output);
        copy_bytes(out, output.data(), output_size(pass.length));
        return accept(0, pass.length, check);
    });
}

// The longest text any export accepts, and room for its output text.
inline constexpr std::size_t longest_export_limit = [] {
    std::size_t longest = 0;
    for (std::size_t index = 0; index < scheme_count; ++index) {
        longest = std::max(longest, with_entry(index, [](const auto &entry) { return entry.export_limit; }));
    }
    return longest;
}();

using ExportOutput = std::array<char, output_size(longest_export_limit)>;

// The export of the entry at `index`, whatever its arguments: `mode` is a
// NUL-terminated text, empty where the export takes none, and compared after
// the length rule as the export compares its own; an export that takes no
// mode refuses any other. `code` receives the complete code, when accepted:
// the output text of an export that writes one, else the text and its check
// digit.
template <std::size_t index>
constexpr Answer answer_export(const char *text, const char *mode, ExportOutput &code)
{
    constexpr const auto &entry = entry_at<index>();
    Answer answer{};
    if constexpr (entry.arguments == Arguments::text_and_output) {
        answer = answer_into<entry>(text, code.data());
    } else if constexpr (entry.arguments == Arguments::text_and_mode) {
        answer = answer_with_mode<entry>(text, mode);
    } else {
        answer = answer_text<entry>(text);
    }
    if (entry.arguments != Arguments::text_and_mode && answer.refusal != Refusal::too_long && mode[0] != '\0') {
        return refuse(Refusal::bad_mode);
    }
    if (answer.refusal != Refusal::none) {
        return answer;
    }
    answer.character = check_character(entry.engine, answer.check);
    if constexpr (entry.arguments != Arguments::text_and_output) {
        copy_bytes(code.data(), text, answer.length);
        code[answer.length] = answer.character;
        code[answer.length + 1] = '\0';
    }
    return answer;
}

// The export at `index`, chosen at run time. A template of no parameter a
// caller gives, so that the exports' code is compiled only where it is
// called.
template <typename = void>
constexpr Answer answer_export_at(std::size_t index, const char *text, const char *mode, ExportOutput &out)
{
    return [&]<std::size_t... at>(std::index_sequence<at...> /*exports*/)
    {
        Answer answer = refuse(Refusal::unknown_scheme);
        static_cast<void>(((index == at ? (answer = answer_export<at>(text, mode, out), true) : false) || ...));
        return answer;
    }
    (std::make_index_sequence<export_count>{});
}

}  // namespace kelvorn::detail
