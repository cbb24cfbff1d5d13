// The calls measured by the benchmarks and the instruction counts: every
// export at its greatest accepted length, at a short length, and refused for
// its length. The exports, their names and their limits are the tests'
// export table, which reads the registry.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "support/exports.hpp"

namespace kelvorn::bench {

enum class Size { longest, short_text, refused };

using Run = int (*)(const char *text, char *out);

struct Call {
    std::string_view name;  // the export's tag
    Size size;
    const char *text;
    Run run;
};

// The export at `index`, with a valid mode or a buffer: one indirect call,
// as a host that found the export by name makes it.
template <std::size_t index>
int run(const char *text, char *out)
{
    const test::Export &e = test::all_exports[index];
    if constexpr (test::export_list[index].arguments == Arguments::text) {
        return e.digits(text);
    } else if constexpr (test::export_list[index].arguments == Arguments::text_and_mode) {
        return e.moded(text, "sr");
    } else {
        return e.writes(text, out);
    }
}

inline constexpr std::array<Run, export_count> runs = []<std::size_t... index>(std::index_sequence<index...>)
{
    return std::array<Run, export_count>{&run<index>...};
}
(std::make_index_sequence<export_count>{});

inline const std::array<Call, 3 *export_count> calls = [] {
    static std::array<std::string, export_count> longest;
    static const std::string short_text = test::digits_of_length(4);
    // One text longer than every limit.
    static const std::string too_long =
        test::digits_of_length(std::ranges::max(test::export_list, {}, &test::ExportInfo::limit).limit + 1);
    std::array<Call, 3 * export_count> all{};
    std::size_t i = 0;
    for (std::size_t e = 0; e < export_count; ++e) {
        const test::ExportInfo &info = test::export_list[e];
        longest[e] = test::digits_of_length(info.limit);
        all[i++] = {info.tag, Size::longest, longest[e].c_str(), runs[e]};
        all[i++] = {info.tag, Size::short_text, short_text.c_str(), runs[e]};
        all[i++] = {info.tag, Size::refused, too_long.c_str(), runs[e]};
    }
    return all;
}();

inline const char *size_name(Size size)
{
    return size == Size::longest ? "longest" : size == Size::short_text ? "short" : "refused";
}

}  // namespace kelvorn::bench
