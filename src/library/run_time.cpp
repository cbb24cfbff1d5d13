// The C++ API's calls on a scheme found at run time: check, verify,
// complete, compact, format, explain and Stream. Each chooses the scheme's
// entry and runs the call on it, compiled here once for every entry; in one
// file, so that the code they share (each scheme's incremental form, its
// tight loop) is compiled once for all of them. check and verify try the
// scheme's tight loop first, compiled for each scheme with its data as
// constants, as the batch forms do: a short code costs little more than a
// loop written for its rule alone.

#include <kelvorn/kelvorn.hpp>

#include "tight.hpp"

#include <new>
#include <type_traits>

namespace kelvorn {

Check check(Scheme scheme, std::string_view data, Options options) noexcept
{
    if (!scheme) {
        return {.refusal = Refusal::unknown_scheme};
    }
    return detail::with_folded_entry(scheme.index(), [&](auto folded) {
        constexpr const auto &entry = decltype(folded)::entry;
        using E = typename std::remove_cvref_t<decltype(entry)>::Engine;
        // An identifier read as it must be: the tight path, else the full
        // judgement at once (the call on the entry would try the tight path
        // again).
        if constexpr (detail::DigitIdentifier<E>) {
            if (detail::identifier_options(options)) {
                if (const int value = detail::tight_judge<entry>(data, detail::Whole::data);
                    value != detail::not_accepted) {
                    return detail::checked(entry.engine, value);
                }
                return detail::check_of(entry.engine.judge(data, detail::Whole::data));
            }
        }
        return check(entry, data, options);
    });
}

Verdict verify(Scheme scheme, std::string_view code, Options options) noexcept
{
    if (!scheme) {
        return {.refusal = Refusal::unknown_scheme};
    }
    return detail::with_folded_entry(scheme.index(), [&](auto folded) -> Verdict {
        constexpr const auto &entry = decltype(folded)::entry;
        using E = typename std::remove_cvref_t<decltype(entry)>::Engine;
        if constexpr (detail::IdentifierEngine<E>) {
            if (detail::identifier_options(options)) {
                if (const int valid = detail::tight_judge<entry>(code, detail::Whole::code);
                    valid != detail::not_accepted) {
                    return {.valid = valid == 1};
                }
                return detail::verdict_of(entry.engine.judge(code, detail::Whole::code));
            }
        }
        return verify(entry, code, options);
    });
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
    std::array<std::uint8_t, 3> breaks{};  // where groups are not of one size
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
                printing.breaks = entry.engine.breaks;
                printing.group_separator = entry.engine.group_separator;
            }
        }
        return printing;
    });
}

// Whether a printed form puts a separator before the character at `kept`
// (from 0): after every `group` characters, or at the breaks.
bool breaks_before(const Printing &printing, std::size_t kept) noexcept
{
    if (kept == 0) {
        return false;
    }
    if (printing.group != 0) {
        return kept % printing.group == 0;
    }
    return kept == printing.breaks[0] || kept == printing.breaks[1] || kept == printing.breaks[2];
}

// Writes `text` compacted into `out`, grouped as its printed form is when
// `grouped`. Nothing is written unless all of it fits.
Completion write_compact(std::string_view text, const Printing &printing, bool grouped, std::span<char> out) noexcept
{
    const auto each = [&](auto put) {
        std::size_t kept = 0;
        const auto keep = [&](unsigned char c, std::uint64_t /*position*/) {
            if (grouped && breaks_before(printing, kept)) {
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
    return write_compact(text, printing_of(scheme), false, out);
}

Completion format(Scheme scheme, std::string_view text, std::span<char> out) noexcept
{
    if (!scheme) {
        return {.refusal = Refusal::unknown_scheme};
    }
    return write_compact(text, printing_of(scheme), true, out);
}

// ---------------------------------------------------------------------------
// The sentences explain() gives.

namespace detail {
namespace {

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
        detail::put_decimal(value, [this](char c) { put(c); });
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
            put(hex[byte / 16]);
            put(hex[byte % 16]);
        }
        put('"');
        return *this;
    }

    // The lengths as a list: "10 or 13", "8 to 19".
    constexpr MessageWriter &lengths(const Lengths &lengths) noexcept
    {
        if (lengths.count == 0) {
            return number(lengths.shortest).text(" to ").number(lengths.longest);
        }
        for (std::size_t i = 0; i < lengths.count; ++i) {
            text(i == 0 ? "" : i + 1 == lengths.count ? " or " : ", ").number(lengths.list[i]);
        }
        return *this;
    }

    [[nodiscard]] constexpr Message done() const noexcept { return message_; }

private:
    constexpr void put(char c) noexcept
    {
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
    if (text.size() != length) {
        return false;
    }
    const Compact compact = compact_text(text, separators_of(engine));
    const std::size_t extra = fed == Fed::data ? E::width : 0;
    switch (refusal) {
    case Refusal::wrong_length: {
        out.text(fed == Fed::data ? "the data has " : "the code has ");
        if (compact.more) {
            out.text("more than ");
        }
        out.number(compact.size).text(compact.size == 1 ? " character; " : " characters; ").text(tag).text(" has ");
        // The country code made from the pointer: substr's range check would
        // call the C++ runtime, which kelvorn_ext.dll has not got.
        if (const std::size_t own = engine.country_length(compact.view()); own != 0) {
            out.number(own).text(" for ").text(std::string_view(compact.view().data(), 2));
        } else {
            out.lengths(engine.lengths_of());
        }
        if (fed == Fed::data) {
            out.text(E::width == 2 ? " with its check digits" : " with its check");
        }
        return true;
    }
    case Refusal::wrong_component: {
        const auto prefixes = engine.prefixes_of(compact.size + extra);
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
        out.text("the country code \"")
            .text(std::string_view(compact.view().data(), 2))
            .text("\" names no country ")
            .text(tag);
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
    case Refusal::none:
        // An identifier's X (ISBN, ISSN) is a check digit worth 10, by its
        // standard's own words.
        out.text(info.kind == Kind::characters && !info.identifier ? "the check character is not the right one"
                 : info.check_width == 2                           ? "the check digits are not the right ones"
                                                                   : "the check digit is not the right one");
        return out.done();
    case Refusal::too_long: {
        const std::uint64_t limit = options.reading == Reading::as_export ? info.export_limit : info.data_limit;
        if (limit == any_length) {
            break;
        }
        out.text("the ").text(noun).text(" has ").number(length).text(" bytes; at most ");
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
    out.text(describe(refusal));
    return out.done();
}

}  // namespace detail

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

// ---------------------------------------------------------------------------
// Stream: which form it is, and that form's state in the stream's own block
// of bytes.

namespace {

// A Stream that can only refuse: an unknown scheme, or a reading that is
// none of Reading's.
class Refused {
public:
    explicit Refused(Refusal refusal) noexcept : refusal_(refusal) {}
    void feed(std::string_view piece) noexcept { fed_ += piece.size(); }
    [[nodiscard]] Check check() const noexcept { return {.refusal = refusal_}; }
    [[nodiscard]] Verdict verify() const noexcept { return {.refusal = refusal_}; }
    [[nodiscard]] std::uint64_t bytes_fed() const noexcept { return fed_; }

private:
    Refusal refusal_;
    std::uint64_t fed_ = 0;
};

// A Stream as the export: keeps what the export would read of the text (up
// to its first NUL, and no more than the limit needs) and answers through
// the export's own code at the end.
class AsExport {
public:
    AsExport(std::size_t index, std::string_view mode) noexcept : index_(index), mode_(detail::export_mode(mode))
    {
        while (mode_size_ < mode_.size() && mode_[mode_size_] != '\0') {
            ++mode_size_;
        }
    }

    // Byte by byte, and views of a known size: std::copy_n and a view of a
    // C text call memmove and strlen, which kelvorn_ext.dll, the C++
    // library's code without a C runtime, has not got.
    void feed(std::string_view piece) noexcept
    {
        fed_ += piece.size();
        if (ended_) {
            return;
        }
        const detail::ExportText more = detail::export_text(piece, detail::export_keeps - kept_.size);
        for (std::size_t i = 0; i < more.size; ++i) {
            kept_.bytes[kept_.size + i] = more.bytes[i];
        }
        kept_.size += more.size;
        ended_ = more.size < piece.size();
    }

    [[nodiscard]] Check check() const noexcept { return detail::export_check(index_, kept(), mode()); }
    [[nodiscard]] Verdict verify() const noexcept { return detail::export_verify(index_, kept(), mode()); }
    [[nodiscard]] std::uint64_t bytes_fed() const noexcept { return fed_; }

private:
    [[nodiscard]] std::string_view kept() const noexcept { return {kept_.bytes.data(), kept_.size}; }
    [[nodiscard]] std::string_view mode() const noexcept { return {mode_.data(), mode_size_}; }

    std::size_t index_;
    std::array<char, 4> mode_;
    std::size_t mode_size_ = 0;
    detail::ExportText kept_;
    bool ended_ = false;  // a NUL, or all the export can read, was seen
    std::uint64_t fed_ = 0;
};

// Stream::form_: the forms above, then each registry entry's incremental form.
constexpr std::uint32_t refused_form = 0;
constexpr std::uint32_t as_export_form = 1;
constexpr std::uint32_t first_entry_form = 2;

// A form lives in the stream's bytes, is copied with them and is never
// destroyed.
template <typename Form, typename... Arguments>
void make(void *state, Arguments &&...arguments) noexcept
{
    static_assert(sizeof(Form) <= Stream::state_size, "a stream's form does not fit Stream::state_size");
    static_assert(alignof(Form) <= alignof(std::uint64_t), "a stream's form needs more alignment than its state has");
    static_assert(std::is_trivially_copyable_v<Form> && std::is_trivially_destructible_v<Form>,
                  "a stream's form is not plain bytes");
    ::new (state) Form(std::forward<Arguments>(arguments)...);
}

// `visit` on the form that `state` holds: State is unsigned char or const
// unsigned char, and the form as constant as it.
template <typename State, typename Visit>
decltype(auto) on_form(std::uint32_t form, State *state, Visit visit) noexcept
{
    const auto as = [state]<typename Form>(std::type_identity<Form> /*form*/) -> auto &
    {
        using Held = std::conditional_t<std::is_const_v<State>, const Form, Form>;
        return *std::launder(reinterpret_cast<Held *>(state));
    };
    if (form == refused_form) {
        return visit(as(std::type_identity<Refused>{}));
    }
    if (form == as_export_form) {
        return visit(as(std::type_identity<AsExport>{}));
    }
    return detail::with_entry(form - first_entry_form, [&](const auto &entry) {
        using E = typename std::remove_cvref_t<decltype(entry)>::Engine;
        return visit(as(std::type_identity<typename detail::FormOf<E>::type>{}));
    });
}

}  // namespace

Stream::Stream(Scheme scheme, Options options, Fed fed) noexcept
{
    if (!scheme || options.reading > last_reading) {
        form_ = refused_form;
        make<Refused>(state_.data(), scheme ? Refusal::bad_reading : Refusal::unknown_scheme);
        return;
    }
    if (options.reading == Reading::as_export && scheme.info().exported()) {
        form_ = as_export_form;
        make<AsExport>(state_.data(), scheme.index(), options.mode);
        return;
    }
    const detail::Settled settled = detail::settle(scheme.info().kind, scheme.info().exported(), options);
    form_ = first_entry_form + static_cast<std::uint32_t>(scheme.index());
    detail::with_entry(scheme.index(), [&](const auto &entry) {
        using E = typename std::remove_cvref_t<decltype(entry)>::Engine;
        make<typename detail::FormOf<E>::type>(state_.data(), entry, settled, options.reading, fed);
    });
}

void Stream::feed(std::string_view piece) noexcept
{
    on_form(form_, state_.data(), [piece](auto &form) { form.feed(piece); });
}

Check Stream::check() const noexcept
{
    return on_form(form_, state_.data(), [](const auto &form) { return form.check(); });
}

Verdict Stream::verify() const noexcept
{
    return on_form(form_, state_.data(), [](const auto &form) { return form.verify(); });
}

std::uint64_t Stream::bytes_fed() const noexcept
{
    return on_form(form_, state_.data(), [](const auto &form) { return form.bytes_fed(); });
}

}  // namespace kelvorn
