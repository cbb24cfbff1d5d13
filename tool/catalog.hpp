// The schemes as the tool presents them, from the registry. Each entry's
// function runs the scheme through the exports' boundary: one call gives the
// value, or the reason of a refusal.
#pragma once

#include <array>
#include <string_view>

#include "interface/boundary.hpp"

namespace kelvorn::tool {

struct Scheme {
    std::string_view tag;
    std::size_t limit;
    Takes takes;
    CheckPlace check_place;
    std::string_view character_set;  // named in messages; empty for digit schemes
    std::string_view computes;
    // `mode` is used by schemes that take a mode, `out` by those that write.
    Answer (*answer)(const char *text, const char *mode, char *out);
};

template <const auto &entry>
Answer call(const char *text, [[maybe_unused]] const char *mode, [[maybe_unused]] char *out)
{
    if constexpr (entry.takes == Takes::text) {
        return answer_text<entry>(text);
    } else if constexpr (entry.takes == Takes::mode) {
        return answer_with_mode<entry>(text, mode);
    } else {
        return answer_into<entry>(text, out);
    }
}

template <const auto &entry>
constexpr Scheme from_entry()
{
    if constexpr (entry.takes == Takes::output) {
        return {entry.tag,       entry.export_limit, entry.takes, entry.data.place,
                entry.data.name, entry.description,  call<entry>};
    } else {
        return {entry.tag, entry.export_limit, entry.takes, CheckPlace::last, "", entry.description, call<entry>};
    }
}

inline constexpr std::array<Scheme, scheme_count> schemes = []<std::size_t... at>(std::index_sequence<at...>)
{
    return std::array<Scheme, scheme_count>{from_entry<*std::get<at>(registry)>()...};
}
(std::make_index_sequence<scheme_count>{});

}  // namespace kelvorn::tool
