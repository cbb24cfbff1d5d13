// The module-definition file of kelvorn.dll, written by the registry: each
// export's name, its ordinal and, on 32-bit Windows, its standard-call
// argument size (4 bytes a pointer). The build compiles this file with the
// target's own compiler, never links it, and copies the lines out of the
// object (cmake/definition_file.cmake): the list comes from the rows, not
// from reading their source.
#include <array>
#include <cstddef>
#include <string_view>

#include "kelvorn/detail/registry.hpp"

namespace {

using kelvorn::Arguments;

// No comment line: a ";" would split the line for CMake.
constexpr std::string_view header = "LIBRARY \"kelvorn.dll\"\nEXPORTS\n";
constexpr std::string_view marker = "kelvorn-definition:";

// Writes the text into `out` when it is given, and returns its size.
constexpr std::size_t written(char *out)
{
    std::size_t size = 0;
    const auto put = [&](std::string_view text) {
        for (const char c : text) {
            if (out != nullptr) {
                out[size] = c;
            }
            ++size;
        }
    };
    const auto put_number = [&](std::size_t number) {
        kelvorn::detail::put_decimal(number, [&](char c) { put({&c, 1}); });
    };
    // One line a record, each marked, so that nothing else in the object
    // is taken for one; the first begins a line of its own too.
    put("\n");
    for (std::size_t at = 0; at < header.size();) {
        const std::size_t end = header.find('\n', at);
        put(marker);
        put(header.substr(at, end - at));
        put("\n");
        at = end + 1;
    }
    kelvorn::with_entries([&](const auto &...entry) {
        const auto line = [&](const auto &row) {
            if (!row.exported()) {
                return;
            }
            put(marker);
            put("    ");
            put(kelvorn::export_prefix);
            put(row.tag);
            if constexpr (sizeof(void *) == 4) {
                put("@");
                put_number(row.arguments == Arguments::text ? 4 : 8);
            }
            put(" @");
            put_number(static_cast<std::size_t>(row.ordinal));
            put("\n");
        };
        (line(entry), ...);
    });
    return size;
}

constexpr std::size_t size = written(nullptr);

constexpr std::array<char, size + 1> text = [] {
    std::array<char, size + 1> out{};
    written(out.data());
    return out;
}();

}  // namespace

// Kept in the object whatever the optimiser thinks of it.
extern const std::array<char, size + 1> kelvorn_definition;
[[gnu::used]] const std::array<char, size + 1> kelvorn_definition = text;
