// The batch forms, each loop compiled for each scheme with the scheme's
// data (its weights, its divisor) constants in its code.

#include "batch.hpp"
#include "tight.hpp"

#include <bit>

namespace kelvorn::detail {
namespace {

struct Call {
    Scheme scheme;
    Options options;
};

// The batch forms that give a signed byte a result: every check and reason
// fits, which the registry's character sets are held to here.
constexpr bool checks_fit_a_byte()
{
    for (std::size_t index = 0; index < scheme_count; ++index) {
        const bool fits = with_entry(index, [](const auto &entry) {
            using E = typename std::remove_cvref_t<decltype(entry)>::Engine;
            if constexpr (E::kind == Kind::characters && requires { entry.engine.check_characters; }) {
                for (const char c : entry.engine.check_characters) {
                    if (static_cast<unsigned char>(c) > 127) {
                        return false;
                    }
                }
            }
            return true;
        });
        if (!fits) {
            return false;
        }
    }
    return negated(last_refusal) >= -128;
}
static_assert(checks_fit_a_byte(), "a check character or reason beyond a signed byte");

constexpr std::size_t bytes_before_nul(const char *text, std::size_t width)
{
    std::size_t size = 0;
    while (size < width && text[size] != '\0') {
        ++size;
    }
    return size;
}

// The bytes of a text that ends at its first NUL or after `width` bytes;
// eight bytes at a time (a copy into a word, which compiles to a load, not
// a call) until a word holds a NUL.
inline std::string_view up_to_nul(const char *text, std::size_t width)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t tops = 0x8080808080808080;
    // A bit at the top of each NUL byte, and perhaps of bytes above the
    // first NUL, never below it: the lowest bit set is the first NUL's.
    const auto nuls = [&](std::size_t at) {
        std::uint64_t word = 0;
        __builtin_memcpy(&word, text + at, 8);
        return (word - ones) & ~word & tops;
    };
    const auto first_nul = [&](std::size_t at, std::uint64_t found) -> std::size_t {
        if constexpr (std::endian::native == std::endian::little) {
            return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
        } else {
            return at + bytes_before_nul(text + at, 8);
        }
    };
    std::size_t size = 0;
    for (; size + 8 <= width; size += 8) {
        if (const std::uint64_t found = nuls(size); found != 0) {
            return {text, first_nul(size, found)};
        }
    }
    if (size == width) {
        return {text, width};
    }
    // The slot's last eight bytes, read again where they overlap the ones
    // before, settle the rest at once.
    if (width >= 8) {
        const std::uint64_t found = nuls(width - 8);
        return {text, found == 0 ? width : first_nul(width - 8, found)};
    }
    return {text, bytes_before_nul(text, width)};
}

// What the batch forms give for each text of the scheme `folded` names: a
// text the tight loop answers, answered so; anything else by the full call
// on the Scheme, which explains it: compiled once in the library, not again
// in each loop.
constexpr auto check_each = [](auto folded, const Call &call, std::string_view data) -> std::int32_t {
    constexpr const auto &entry = decltype(folded)::entry;
    using E = typename std::remove_cvref_t<decltype(entry)>::Engine;
    // An identifier's check of characters the tight loop never gives.
    if constexpr (detail::Engine<E> || DigitIdentifier<E>) {
        if (const int value = tight<Asked::check, entry>(call.options, data); value != detail::not_accepted) {
            return value_result(entry.engine, value);
        }
    }
    return check_result(call.scheme, check(call.scheme, data, call.options));
};
constexpr auto verify_each = [](auto folded, const Call &call, std::string_view code) -> std::int32_t {
    constexpr const auto &entry = decltype(folded)::entry;
    if (const int valid = tight<Asked::verify, entry>(call.options, code); valid != detail::not_accepted) {
        return std::int32_t{valid};
    }
    return verify_result(verify(call.scheme, code, call.options));
};

// A result for each of the texts that `texts(visit)` hands to `visit(i,
// text)`, with the loop compiled for the scheme.
template <typename Texts, typename Each, typename Result>
void each_text(const Call &call, Result *results, Texts texts, Each each)
{
    with_folded_entry(call.scheme.index(), [&](auto folded) {
        texts(
            [&](std::int32_t i, std::string_view text) { results[i] = static_cast<Result>(each(folded, call, text)); });
    });
}

template <typename Each>
void many(const Call &call, const char *texts, const std::int32_t *lengths, std::int32_t count, std::int32_t *results,
          Each each)
{
    each_text(
        call, results,
        [&](auto visit) {
            const char *text = texts;
            for (std::int32_t i = 0; i < count; ++i) {
                if (lengths[i] < 0) {
                    results[i] = negated(Refusal::missing_argument);
                    continue;
                }
                const std::string_view piece(text, static_cast<std::size_t>(lengths[i]));
                visit(i, piece);
                text += lengths[i];
            }
        },
        each);
}

template <typename Each>
void fixed(const Call &call, const char *texts, std::size_t width, std::int32_t count, std::int8_t *results, Each each)
{
    each_text(
        call, results,
        [&](auto visit) {
            for (std::int32_t i = 0; i < count; ++i) {
                visit(i, up_to_nul(texts + static_cast<std::size_t>(i) * width, width));
            }
        },
        each);
}

template <typename Each>
void joined(const Call &call, const char *texts, std::size_t size, std::int32_t count, std::int8_t *results, Each each)
{
    each_text(
        call, results,
        [&](auto visit) {
            std::size_t start = 0;
            for (std::int32_t i = 0; i < count; ++i) {
                const std::string_view text = up_to_nul(texts + start, size - start);
                visit(i, text);
                start += text.size() + 1;
            }
        },
        each);
}

// `loop(each)` with what is asked of each text.
template <typename Loop>
void asking(Asked asked, Loop loop)
{
    if (asked == Asked::check) {
        loop(check_each);
    } else {
        loop(verify_each);
    }
}

}  // namespace

void each_of_many(Asked asked, Scheme scheme, const Options &options, const char *texts, const std::int32_t *lengths,
                  std::int32_t count, std::int32_t *results) noexcept
{
    asking(asked, [&](auto each) { many({scheme, options}, texts, lengths, count, results, each); });
}

void each_in_slots(Asked asked, Scheme scheme, const Options &options, const char *texts, std::size_t width,
                   std::int32_t count, std::int8_t *results) noexcept
{
    asking(asked, [&](auto each) { fixed({scheme, options}, texts, width, count, results, each); });
}

void each_joined(Asked asked, Scheme scheme, const Options &options, const char *texts, std::size_t size,
                 std::int32_t count, std::int8_t *results) noexcept
{
    asking(asked, [&](auto each) { joined({scheme, options}, texts, size, count, results, each); });
}

}  // namespace kelvorn::detail
