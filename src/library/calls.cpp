// The calls on a scheme found at run time: each chooses the scheme's entry
// and runs the call on it, compiled here once for every entry.

#include <kelvorn/kelvorn.hpp>

namespace kelvorn {

Check check(Scheme scheme, std::string_view data, Options options) noexcept
{
    if (!scheme) {
        return {.refusal = Refusal::unknown_scheme};
    }
    return detail::with_entry(scheme.index(), [&](const auto &entry) { return check(entry, data, options); });
}

Verdict verify(Scheme scheme, std::string_view code, Options options) noexcept
{
    if (!scheme) {
        return {.refusal = Refusal::unknown_scheme};
    }
    return detail::with_entry(scheme.index(), [&](const auto &entry) { return verify(entry, code, options); });
}

Completion complete(Scheme scheme, std::string_view data, std::span<char> out, Options options) noexcept
{
    if (!scheme) {
        return {.refusal = Refusal::unknown_scheme};
    }
    return detail::with_entry(scheme.index(), [&](const auto &entry) { return complete(entry, data, out, options); });
}

namespace {

// An identifier's separators and grouping; none for the other schemes.
struct Printing {
    std::string_view separators;
    std::size_t group = 0;
    char group_separator = ' ';
    bool upper_case = false;  // an identifier's small letters are its capitals
};

Printing printing_of(Scheme scheme) noexcept
{
    return detail::with_entry(scheme.index(), [](const auto &entry) {
        using E = typename std::remove_cvref_t<decltype(entry)>::Engine;
        Printing printing;
        if constexpr (detail::IdentifierEngine<E>) {
            printing.separators = detail::separators_of(entry.engine);
            printing.upper_case = true;
            if constexpr (requires { entry.engine.group; }) {
                printing.group = entry.engine.group;
                printing.group_separator = entry.engine.group_separator;
            }
        }
        return printing;
    });
}

// Writes `text` compacted into `out`, a separator after every `group`
// characters but the last when `group` is not 0.
// Nothing is written unless all of it fits.
Completion write_compact(std::string_view text, const Printing &printing, std::size_t group,
                         std::span<char> out) noexcept
{
    const auto each = [&](auto put) {
        std::size_t kept = 0;
        const auto keep = [&](unsigned char c, std::uint64_t /*position*/) {
            if (group != 0 && kept != 0 && kept % group == 0) {
                put(printing.group_separator);
            }
            put(static_cast<char>(printing.upper_case ? detail::upper(c) : c));
            ++kept;
        };
        detail::Unseparated unseparated;
        for (std::size_t i = 0; i < text.size(); ++i) {
            unseparated.take(static_cast<unsigned char>(text[i]), i + 1, printing.separators, keep);
        }
        unseparated.finish(keep);
    };
    std::size_t size = 0;
    each([&size](char) { ++size; });
    if (size > out.size()) {
        return {.refusal = Refusal::no_room};
    }
    std::size_t at = 0;
    each([&](char c) { out[at++] = c; });
    return {.size = size};
}

}  // namespace

Completion compact(Scheme scheme, std::string_view text, std::span<char> out) noexcept
{
    if (!scheme) {
        return {.refusal = Refusal::unknown_scheme};
    }
    return write_compact(text, printing_of(scheme), 0, out);
}

Completion format(Scheme scheme, std::string_view text, std::span<char> out) noexcept
{
    if (!scheme) {
        return {.refusal = Refusal::unknown_scheme};
    }
    const Printing printing = printing_of(scheme);
    return write_compact(text, printing, printing.group, out);
}

}  // namespace kelvorn
