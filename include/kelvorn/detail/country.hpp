// A country an identifier names in its first two characters, and how its
// structure is read: the type of the country tables (schemes/countries.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelvorn::detail {

// A country code an identifier takes; for an IBAN also the length of the
// whole code and the BBAN's structure in the registry's notation: runs of
// "<count>!<kind>", where n is a digit, a a capital letter and c either.
struct Country {
    // NOLINTNEXTLINE(modernize-avoid-c-arrays): cheaper to compile than a view or a std::array
    char code[3];                  // two letters and the NUL
    std::uint8_t length = 0;       // 0: the identifier's own lengths
    std::string_view structure{};  // empty: the identifier's own runs
};

// The number a structure's run begins with, and where it ends.
struct Count {
    std::size_t value = 0;
    std::size_t end = 0;
};

constexpr Count count_at(std::string_view structure, std::size_t at)
{
    Count count{0, at};
    while (count.end < structure.size() && structure[count.end] >= '0' && structure[count.end] <= '9') {
        count.value = 10 * count.value + static_cast<std::size_t>(structure[count.end] - '0');
        ++count.end;
    }
    return count;
}

// The characters a structure describes: its runs' counts added.
constexpr std::size_t structure_length(std::string_view structure)
{
    std::size_t length = 0;
    for (std::size_t at = 0; at < structure.size();) {
        const Count count = count_at(structure, at);
        length += count.value;
        at = count.end + 2;  // past "!" and the kind
    }
    return length;
}

// The kind of the structure's character at `index` ('n', 'a' or 'c'); 0
// past its end.
constexpr char structure_kind(std::string_view structure, std::size_t index)
{
    for (std::size_t at = 0; at < structure.size();) {
        const Count count = count_at(structure, at);
        if (count.end + 1 >= structure.size()) {
            break;
        }
        if (index < count.value) {
            return structure[count.end + 1];
        }
        index -= count.value;
        at = count.end + 2;
    }
    return 0;
}

// The index of the country of a code beginning `first`, `second`; `size`
// when the table has none. An index, not a pointer: GCC's null checks
// (-fsanitize=undefined) make a pointer into the table compared with null
// no constant expression.
constexpr std::size_t find_country(const Country *table, std::size_t size, char first, char second)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (table[i].code[0] == first && table[i].code[1] == second) {
            return i;
        }
    }
    return size;
}

// The shortest and the longest code of a table's countries.
constexpr std::uint8_t shortest_length(const Country *table, std::size_t size)
{
    std::uint8_t shortest = 255;
    for (std::size_t i = 0; i < size; ++i) {
        shortest = table[i].length < shortest ? table[i].length : shortest;
    }
    return shortest;
}

constexpr std::uint8_t longest_length(const Country *table, std::size_t size)
{
    std::uint8_t longest = 0;
    for (std::size_t i = 0; i < size; ++i) {
        longest = table[i].length > longest ? table[i].length : longest;
    }
    return longest;
}

}  // namespace kelvorn::detail
