// The exports as the tests know them, read from the registry: names,
// ordinals, length limits and arguments, for every test program, including
// those that load the library at run time instead of linking it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <tuple>

#include "kelvorn/detail/registry.hpp"

namespace kelvorn::test {

struct ExportInfo {
    const char *name;  // the export's name, NUL-terminated
    std::string_view tag;
    int ordinal;
    std::size_t limit;
    Arguments arguments;

    // Argument bytes a standard-call export removes: 4 per pointer.
    constexpr int argument_bytes() const { return arguments == Arguments::text ? 4 : 8; }

    // Its declaration as kelvorn.h writes it, without the semicolon.
    std::string declaration() const
    {
        const char *second = arguments == Arguments::text_and_mode     ? ", const char *mode"
                             : arguments == Arguments::text_and_output ? ", char *out"
                                                                       : "";
        return std::string("int32_t KELVORN_CALL ") + name + "(const char *text" + second + ")";
    }
};

namespace detail {

inline constexpr std::size_t longest_name =
    with_entries([](const auto &...entry) { return std::max({entry.tag.size()...}) + export_prefix.size(); });

// Each export's name with its NUL, in ordinal order.
inline constexpr auto export_names = [] {
    std::array<std::array<char, longest_name + 1>, export_count> names{};
    for (std::size_t index = 0; index < export_count; ++index) {
        const std::string_view tag = kelvorn::detail::with_entry(index, [](const auto &entry) { return entry.tag; });
        std::ranges::copy(export_prefix, names[index].begin());
        std::ranges::copy(tag, names[index].begin() + export_prefix.size());
    }
    return names;
}();

}  // namespace detail

// In ordinal order: export_list[i] has ordinal i + 1.
inline constexpr std::array<ExportInfo, export_count> export_list = [] {
    std::array<ExportInfo, export_count> list{};
    for (std::size_t index = 0; index < export_count; ++index) {
        list[index] = kelvorn::detail::with_entry(index, [index](const auto &entry) {
            return ExportInfo{detail::export_names[index].data(), entry.tag, entry.ordinal, entry.export_limit,
                              entry.arguments};
        });
    }
    return list;
}();

}  // namespace kelvorn::test
