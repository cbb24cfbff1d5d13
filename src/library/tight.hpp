// The core's tight loops, compiled for each scheme with its data (its
// weights, its divisor) constants in their code: the single calls on a
// Scheme and the batch forms of kelvorn_ext try them first, and leave what
// they do not take to the full call, which explains it.
#pragma once

#include "batch.hpp"

namespace kelvorn::detail {

// check_result() of a check value that the core's tight loop gave.
template <typename E>
constexpr std::int32_t value_result(const E &engine, int value)
{
    if constexpr (E::kind == Kind::characters) {
        return static_cast<unsigned char>(check_character(engine, value));
    } else {
        return value;
    }
}

// The core's tight loop over one text, everything it calls inlined, so
// that the scheme's data (its weights, its divisor) folds into the code.
template <const auto &entry>
[[gnu::flatten]] constexpr int tight_check(std::string_view data, detail::Mode mode, Reading reading)
{
    return detail::accepted_check_value(entry, data, mode, reading);
}

template <const auto &entry>
[[gnu::flatten]] constexpr int tight_validity(std::string_view code, detail::Mode mode, Reading reading)
{
    return detail::accepted_validity(entry, code, mode, reading);
}

// The same for an identifier, which is read strictly and without a mode.
template <const auto &entry>
[[gnu::flatten]] constexpr int tight_judge(std::string_view text, detail::Whole whole)
{
    return entry.engine.accepted(text, whole);
}

// Whether the options are those an identifier is read with: strictly and
// without a mode (any others it refuses, which its full call explains).
constexpr bool identifier_options(const Options &options)
{
    return options.reading == Reading::strict && options.mode.empty();
}

// An identifier whose check is digits, which the tight loop can give.
template <typename E>
concept DigitIdentifier = detail::IdentifierEngine<E> && E::kind != Kind::characters;

// The core's tight loop for a text of the scheme `entry` names, read
// strictly or laxly (an identifier strictly and without a mode): the check
// value of data, or whether a code is valid; not_accepted for a text it
// leaves to the full call, and for every text read as the export. An
// identifier's check of characters (an ISBN-10's X) is written by the
// format that judged it, which only the full call keeps; its verdict the
// tight loop gives.
template <Asked asked, const auto &entry>
constexpr int tight(const Options &options, std::string_view text)
{
    using E = typename std::remove_cvref_t<decltype(entry)>::Engine;
    if constexpr (detail::Engine<E>) {
        if (options.reading != Reading::as_export) {
            const detail::Settled settled = detail::settle(E::kind, entry.exported(), options);
            if (settled.refusal == Refusal::none) {
                return asked == Asked::check ? tight_check<entry>(text, settled.mode, options.reading)
                                             : tight_validity<entry>(text, settled.mode, options.reading);
            }
        }
    } else if constexpr (detail::IdentifierEngine<E>) {
        if (identifier_options(options) && (asked == Asked::verify || DigitIdentifier<E>)) {
            return tight_judge<entry>(text, asked == Asked::check ? detail::Whole::data : detail::Whole::code);
        }
    }
    return detail::not_accepted;
}

}  // namespace kelvorn::detail
