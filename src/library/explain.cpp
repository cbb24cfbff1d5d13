// The sentences explain() gives, written here for every scheme.

#include <kelvorn/kelvorn.hpp>

namespace kelvorn {

namespace detail {
namespace {

// Gathers one sentence in a Message held by value. The writers return the writer itself so that
// calls chain, and their characters reach the message through put(), the one place that checks for
// room. A string literal picks the `const char *` overload of text(), as that needs no conversion
// to a view.
class MessageWriter {
public:
    constexpr MessageWriter &text(std::string_view words) noexcept
    {
        for (const char c : words) {
            put(c);
        }
        return *this;
    }

    // A C text, as a choice between words gives it, read to its NUL here:
    // a view of it would call strlen, which kelvorn_ext.dll (no C runtime)
    // has not got.
    constexpr MessageWriter &text(const char *words) noexcept
    {
        for (; *words != '\0'; ++words) {
            put(*words);
        }
        return *this;
    }

    constexpr MessageWriter &number(std::uint64_t value) noexcept
    {
        // Twenty digits hold the largest 64-bit value, 18446744073709551615. Remainders come
        // lowest first, so 120 is stored as 0, 2, 1 and written back from the end; the test comes
        // after the first division so that 0 still writes one digit.
        std::array<char, 20> digits{};
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count != 0) {
            put(digits[--count]);
        }
        return *this;
    }

    // A byte as a message shows it, in quotes: itself where it prints, a
    // quote or backslash escaped, else \xNN.
    constexpr MessageWriter &shown(unsigned char byte) noexcept
    {
        constexpr std::string_view hex = "0123456789ABCDEF";
        put('"');
        if (byte == '"' || byte == '\\') {
            put('\\');
            put(static_cast<char>(byte));
        } else if (byte >= 0x20 && byte < 0x7F) {
            put(static_cast<char>(byte));
        } else {
            text("\\x");
            // The high half first: byte 0xE9 is 233, 233 / 16 = 14 gives E and 233 % 16 = 9 gives
            // 9, so "\xE9".
            put(hex[byte / 16]);
            put(hex[byte % 16]);
        }
        put('"');
        return *this;
    }

    // The lengths as a list: "10 or 13", "8 to 19".
    constexpr MessageWriter &lengths(const Lengths &lengths) noexcept
    {
        // A count of 0 marks a range, told by its two ends; otherwise the first `count` entries of
        // the list are the lengths.
        if (lengths.count == 0) {
            return number(lengths.shortest).text(" to ").number(lengths.longest);
        }
        for (std::size_t i = 0; i < lengths.count; ++i) {
            // The separator goes before each length, chosen by its place: none before the first, "
            // or " before the last, a comma between. 8, 12 and 13 give "8, 12 or 13".
            text(i == 0 ? "" : i + 1 == lengths.count ? " or " : ", ").number(lengths.list[i]);
        }
        return *this;
    }

    [[nodiscard]] constexpr Message done() const noexcept { return message_; }

private:
    constexpr void put(char c) noexcept
    {
        // A full message drops further characters, so a sentence too long is cut at its end and
        // never written past the array.
        if (message_.size < message_.characters.size()) {
            message_.characters[message_.size++] = c;
        }
    }

    Message message_{};
};

// What explain() says of an identifier's length, prefix or country, from
// its text; false where the text was not kept and there is nothing to say
// but the reason itself.
template <typename E>
constexpr bool explain_format(MessageWriter &out, const E &engine, std::string_view tag, Refusal refusal,
                              std::string_view text, std::uint64_t length, Fed fed) noexcept
{
    // Each return of false comes before anything is written to `out`. The caller relies on this:
    // it then writes the general description into the same writer, which would otherwise follow
    // half a sentence.
    if (text.size() != length) {
        return false;
    }
    const Compact compact = compact_text(text, separators_of(engine));
    // Data comes without its check, while an identifier's prefixes go by the length of the whole
    // code: 12 characters of data with a check of width 1 are looked up as 13.
    const std::size_t extra = fed == Fed::data ? E::width : 0;
    switch (refusal) {
    case Refusal::wrong_length: {
        out.text(fed == Fed::data ? "the data has " : "the code has ");
        if (compact.more) {
            out.text("more than ");
        }
        out.number(compact.size).text(compact.size == 1 ? " character; " : " characters; ").text(tag).text(" has ");
        // A country with a length of its own is named with that length alone; 0 means there is
        // none to give, and the engine's general lengths are listed instead.
        if (const std::size_t own = engine.country_length(compact.view()); own != 0) {
            out.number(own).text(" for ").text(compact.view().substr(0, 2));
        } else {
            out.lengths(engine.lengths_of());
        }
        // The lengths just written are those of complete codes, so for data the sentence adds that
        // they include the check.
        if (fed == Fed::data) {
            out.text(E::width == 2 ? " with its check digits" : " with its check");
        }
        return true;
    }
    case Refusal::wrong_component: {
        const auto prefixes = engine.prefixes_of(compact.size + extra);
        // With no prefix listed for this length there is nothing to compare the text with, so the
        // general description is used.
        if (prefixes[0].empty()) {
            return false;
        }
        out.text("the ").text(fed == Fed::data ? "data" : "code").text(" does not begin with ").text(prefixes[0]);
        if (!prefixes[1].empty()) {
            out.text(" or ").text(prefixes[1]);
        }
        return true;
    }
    case Refusal::unknown_country:
        if (compact.size < 2) {
            return false;
        }
        out.text("the country code \"").text(compact.view().substr(0, 2)).text("\" names no country ").text(tag);
        out.text(" is issued for");
        return true;
    default:
        return false;
    }
}

}  // namespace

Lengths code_lengths(Scheme scheme) noexcept
{
    if (!scheme) {
        return {};
    }
    return with_entry(scheme.index(), [](const auto &entry) {
        using E = typename std::remove_cvref_t<decltype(entry)>::Engine;
        // Chosen at compile time, as only an identifier's engine is asked for lengths_of(); any
        // other scheme gets a default Lengths, as an unknown one does above.
        if constexpr (IdentifierEngine<E>) {
            return entry.engine.lengths_of();
        } else {
            return Lengths{};
        }
    });
}

Message explain_text(Scheme scheme, Refusal refusal, std::uint64_t position, unsigned char byte, std::string_view text,
                     std::uint64_t length, Options options, Fed fed) noexcept
{
    const SchemeInfo &info = scheme.info();
    const std::string_view noun = fed == Fed::code ? "code" : "text";
    MessageWriter out;
    switch (refusal) {
    // No refusal is taken to mean that the check did not match: the verdict's `valid` is not
    // passed here, so a valid code would get the same sentence.
    case Refusal::none:
        // An identifier's X (ISBN, ISSN) is a check digit worth 10, by its
        // standard's own words.
        out.text(info.kind == Kind::characters && !info.identifier ? "the check character is not the right one"
                 : info.check_width == 2                           ? "the check digits are not the right ones"
                                                                   : "the check digit is not the right one");
        return out.done();
    case Refusal::too_long: {
        const std::uint64_t limit = options.reading == Reading::as_export ? info.export_limit : info.data_limit;
        // Without a limit there is no number to state, so the general description serves.
        if (limit == any_length) {
            break;
        }
        out.text("the ").text(noun).text(" has ").number(length).text(" bytes; at most ");
        // The limits count data only. For a code the check's width is added: a limit of 12 and a
        // check of one character give "at most 13".
        out.number(limit + (fed == Fed::code ? info.check_width : 0)).text(" are accepted");
        return out.done();
    }
    case Refusal::not_a_digit:
    case Refusal::not_in_set:
        out.shown(byte).text(" at position ").number(position);
        if (refusal == Refusal::not_a_digit) {
            out.text(" is not a digit");
        } else if (info.character_set.empty()) {
            out.text(" is not a character the scheme takes there");
        } else {
            out.text(" is not a ").text(info.character_set).text(" character");
        }
        return out.done();
    case Refusal::empty:
        out.text("the ").text(noun).text(" is empty");
        return out.done();
    case Refusal::wrong_length:
    case Refusal::wrong_component:
    case Refusal::unknown_country: {
        const bool said = with_entry(scheme.index(), [&](const auto &entry) {
            using E = typename std::remove_cvref_t<decltype(entry)>::Engine;
            if constexpr (IdentifierEngine<E>) {
                return explain_format(out, entry.engine, info.tag, refusal, text, length, fed);
            } else {
                return false;
            }
        });
        if (said) {
            return out.done();
        }
        break;
    }
    default:
        break;
    }
    // Reached with nothing yet written to `out`, by the cases that broke off and by refusals with
    // no sentence of their own.
    out.text(describe(refusal));
    return out.done();
}

}  // namespace detail

// `data` must be the text that gave `check`: the byte and position are taken from the check, but
// the length and prefix from the text.
Message explain(Scheme scheme, std::string_view data, const Check &check, Options options) noexcept
{
    return detail::explain_text(scheme, check.refusal, check.position, check.byte, data, data.size(), options,
                                Fed::data);
}

Message explain(Scheme scheme, std::string_view code, const Verdict &verdict, Options options) noexcept
{
    return detail::explain_text(scheme, verdict.refusal, verdict.position, verdict.byte, code, code.size(), options,
                                Fed::code);
}

}  // namespace kelvorn
