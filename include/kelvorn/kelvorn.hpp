// kelvorn's C++ API: the twelve schemes beyond the limits of the exports,
// and the general check-digit algorithms that have no export.
//
//   #include <kelvorn/kelvorn.hpp>
//   static_assert(kelvorn::check(kelvorn::entries::luhn, "7992739871").value == 3);
//   kelvorn::Scheme luhn = kelvorn::find("luhn");   // by tag, export name, alias or ordinal
//   bool ok = kelvorn::verify(luhn, "4111111111111111").valid;
//
// - check: the check digit, or check character, of some data;
// - complete: the data with it in its place, into a buffer the caller gives;
// - verify: whether a complete code is valid;
// - Stream: the same for data fed in pieces, of any length.
// Data may be as long as the scheme allows (WM11 has weights for 11 digits,
// mod11-x for 9; the others have no limit). Digits are read strictly unless
// the options say otherwise: a byte other than 0 to 9 in a digit scheme, and
// empty data, are refused. Reading::as_export hands the data to the export's
// own code, as a host would: a C text, which ends at its first NUL, within
// the export's limit, so that a caller can predict a host's result exactly.
// The algorithms without an export are read strictly only.
//
// A name that no scheme has gives a Scheme that every call answers with
// Refusal::unknown_scheme. Every call is noexcept, allocates nothing and
// returns a small result that says what happened and, for a refusal, why and
// where. The calls on a registry entry (kelvorn::entries::luhn) are constexpr
// and need only the headers; the calls on a Scheme found at run time, and
// Stream, are compiled once in the library kelvorn::cpp, which a program
// links (find_package(kelvorn), pkg-config kelvorn_cpp).
#pragma once

#if !defined(__cplusplus) || (__cplusplus < 202002L && (!defined(_MSVC_LANG) || _MSVC_LANG < 202002L))
#error "kelvorn's C++ API needs C++20 or later (for example -std=c++20)"
#else

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "detail/boundary.hpp"

namespace kelvorn {

struct Options {
    std::string_view mode = {};  // "dr" or "sr" for the schemes that take one; empty (no mode) for the others
    Reading reading = Reading::strict;
};

// The check digit or check character of some data, or why there is none.
struct Check {
    Refusal refusal = Refusal::none;
    std::uint64_t position = 0;  // the byte to blame, from the left, 1-based; 0 when no byte is
    int value = 0;               // the check digit, the check character's value, or the number two check digits write
    std::array<char, 2> characters{};  // as they stand in a code: a digit, a character, or two digits
    std::uint8_t width = 0;            // how many of them: 1, or 2 for two check digits; 0 when refused
    unsigned char byte = 0;            // the byte to blame, when position names one

    [[nodiscard]] constexpr explicit operator bool() const noexcept { return refusal == Refusal::none; }
    // The check as it stands in a code: "3", "X", "44".
    [[nodiscard]] constexpr std::string_view text() const noexcept { return {characters.data(), width}; }
};

// Whether a complete code is valid, or why it could not be verified.
struct Verdict {
    Refusal refusal = Refusal::none;
    std::uint64_t position = 0;  // in the code, as for Check
    bool valid = false;
    unsigned char byte = 0;

    [[nodiscard]] constexpr explicit operator bool() const noexcept { return refusal == Refusal::none && valid; }
};

// The complete code written into the caller's buffer: its size in bytes (no
// NUL is written), or why nothing was written.
struct Completion {
    Refusal refusal = Refusal::none;
    std::uint64_t position = 0;
    std::size_t size = 0;
    unsigned char byte = 0;

    [[nodiscard]] constexpr explicit operator bool() const noexcept { return refusal == Refusal::none; }
};

// Whether data is fed as it is, or as a complete code whose check character
// is still to come (held back until the end).
enum class Fed : std::uint8_t { data, code };

// What the registry says of a scheme.
struct SchemeInfo {
    std::string_view tag;  // empty for an unknown scheme
    int ordinal;           // its number: its export's ordinal for the twelve, then on from 13
    Kind kind;
    std::size_t export_limit;  // 0 for a scheme without an export
    std::uint64_t data_limit;  // any_length, or the scheme's own limit
    std::array<std::string_view, 4> aliases;
    std::string_view description;
    Example example;
    CheckPlace place;
    std::string_view character_set;  // the symbology's name; empty for the others
    std::size_t check_width;         // characters of the check: 1, or 2
    bool identifier;                 // a format over an algorithm: separators and lower case read

    [[nodiscard]] constexpr bool exported() const noexcept { return export_limit != 0; }
};

inline constexpr std::uint64_t any_length = detail::any_length;

inline constexpr std::array<SchemeInfo, scheme_count> catalogue = with_entries([](const auto &...entry) {
    const auto info = [](const auto &row) {
        using Engine = typename std::remove_cvref_t<decltype(row)>::Engine;
        std::string_view set;
        if constexpr (requires { row.engine.name; }) {
            set = row.engine.name;
        }
        std::uint64_t data_limit = 0;
        if constexpr (detail::IdentifierEngine<Engine>) {
            data_limit = row.engine.data_limit_of();
        } else {
            data_limit = row.engine.data_limit;
        }
        return SchemeInfo{row.tag,
                          row.ordinal,
                          Engine::kind,
                          row.export_limit,
                          data_limit,
                          row.aliases,
                          row.description,
                          row.example,
                          detail::place_of(row.engine),
                          set,
                          detail::check_width<Engine>,
                          detail::IdentifierEngine<Engine>};
    };
    return std::array<SchemeInfo, scheme_count>{info(entry)...};
});

// A scheme, found at run time. A default Scheme, or one found for a name or
// number that no scheme has, is unknown: every call answers it with
// Refusal::unknown_scheme, and its info() is empty.
class Scheme {
public:
    constexpr Scheme() noexcept = default;

    // A scheme's number, from 1 to scheme_count; unknown otherwise.
    [[nodiscard]] static constexpr Scheme from_ordinal(int ordinal) noexcept
    {
        if (ordinal < 1 || static_cast<std::size_t>(ordinal) > scheme_count) {
            return {};
        }
        return Scheme(static_cast<std::size_t>(ordinal) - 1);
    }

    [[nodiscard]] constexpr bool known() const noexcept { return index_ < scheme_count; }
    [[nodiscard]] constexpr explicit operator bool() const noexcept { return known(); }

    [[nodiscard]] constexpr const SchemeInfo &info() const noexcept
    {
        return known() ? catalogue[index_] : unknown_info;
    }
    [[nodiscard]] constexpr std::string_view tag() const noexcept { return info().tag; }
    [[nodiscard]] constexpr int ordinal() const noexcept { return info().ordinal; }
    // From 0 to scheme_count - 1; scheme_count when unknown.
    [[nodiscard]] constexpr std::size_t index() const noexcept { return index_; }

    friend constexpr bool operator==(Scheme, Scheme) = default;

private:
    static constexpr SchemeInfo unknown_info{};

    constexpr explicit Scheme(std::size_t index) : index_(index) {}
    std::size_t index_ = scheme_count;
};

// Every scheme, in the order of the ordinals.
inline constexpr std::array<Scheme, scheme_count> all_schemes = [] {
    std::array<Scheme, scheme_count> schemes{};
    for (std::size_t index = 0; index < scheme_count; ++index) {
        schemes[index] = Scheme::from_ordinal(static_cast<int>(index) + 1);
    }
    return schemes;
}();

namespace detail {

constexpr bool same_ignoring_case(std::string_view a, std::string_view b) noexcept
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// What the options come to for a scheme of `kind`, read strictly or laxly:
// the mode, or why they are refused. An empty mode is no mode. A scheme
// without an export is read strictly only.
struct Settled {
    Refusal refusal = Refusal::none;
    Mode mode = Mode::remainder;
};

constexpr Settled settle(Kind kind, bool exported, const Options &options) noexcept
{
    if (options.reading > last_reading || (!exported && options.reading != Reading::strict)) {
        return {Refusal::bad_reading};
    }
    if (kind == Kind::digits_with_mode) {
        const auto mode = parse_mode(options.mode);
        return mode ? Settled{Refusal::none, *mode} : Settled{Refusal::bad_mode};
    }
    return options.mode.empty() ? Settled{} : Settled{Refusal::bad_mode};
}

// A check value and the characters that write it.
template <typename E>
constexpr Check checked(const E &engine, int value) noexcept
{
    const CheckText text = check_text(engine, value);
    return {.value = value, .characters = text.characters, .width = text.width};
}

// One scheme's incremental form, read strictly or laxly: feed the data, or
// the code, in pieces of any size, then ask for the check or the verdict.
// Holds no more than the scheme's sums and the last two bytes.
template <Engine E>
class Incremental {
public:
    constexpr Incremental(const Entry<E> &entry, Settled settled, Reading reading, Fed fed) noexcept
        : entry_(&entry), strict_(reading == Reading::strict), mode_(settled.mode),
          hold_(fed == Fed::data                                    ? 0
                : place_of(entry.engine) == CheckPlace::before_last ? 2
                                                                    : width),
          state_(start_state(entry.engine)), refusal_(settled.refusal)
    {
    }

    // What the scheme accepts as it stands goes in as a run; the rest a
    // byte at a time, which finds the refusal. With bytes held back (a
    // code's check), the first `hold_` bytes of the piece push out those
    // held before; then the run is the piece up to the bytes to hold, and
    // everything after what it accepted goes on a byte at a time, as if
    // fed so from the start.
    constexpr void feed(std::string_view piece) noexcept
    {
        std::size_t at = 0;
        if (refusal_ == Refusal::none && piece.size() >= 2 * std::size_t{hold_}) {
            for (; at < hold_; ++at) {
                take(static_cast<unsigned char>(piece[at]));
            }
            if (refusal_ == Refusal::none) {
                const std::uint64_t room = entry_->engine.data_limit - count_;
                const std::size_t size = piece.size() - hold_;
                const std::string_view run(piece.data(), size < room ? size : static_cast<std::size_t>(room));
                const std::size_t added = add_accepted(entry_->engine, state_, count_, run, strict_);
                count_ += added;
                fed_ += added;
                for (unsigned k = 0; k < hold_; ++k) {
                    held_[k] = static_cast<unsigned char>(piece[added + k]);
                }
                at = added + hold_;
            }
        }
        for (; at < piece.size(); ++at) {
            take(static_cast<unsigned char>(piece[at]));
        }
    }

    // The check of everything fed, as data.
    [[nodiscard]] constexpr Check check() const noexcept
    {
        if (refusal_ != Refusal::none) {
            return {.refusal = refusal_, .position = position_, .byte = byte_};
        }
        State state = state_;
        std::uint64_t count = count_;
        for (unsigned k = 0; k < held_count_; ++k) {
            if (const Refusal refusal = add(state, count, held_[k]); refusal != Refusal::none) {
                return {.refusal = refusal, .position = fed_ - held_count_ + k + 1, .byte = held_[k]};
            }
        }
        if (count == 0 && strict_) {
            return {.refusal = Refusal::empty};
        }
        return checked(entry_->engine, entry_->engine.check_value(state, count, mode_));
    }

    // Whether everything fed is a valid complete code.
    [[nodiscard]] constexpr Verdict verify() const noexcept
    {
        if (refusal_ != Refusal::none) {
            return {.refusal = refusal_, .position = position_, .byte = byte_};
        }
        // Strictly, a code holds at least one character of data.
        if (fed_ < width + (strict_ ? 1U : 0U)) {
            return {.refusal = Refusal::too_short};
        }
        const std::uint64_t first_held = fed_ - held_count_;  // the code's index of held_[0]
        const auto at = static_cast<unsigned>(check_index(place_of(entry_->engine), fed_, width) - first_held);
        const auto in_check = [at](unsigned k) { return k >= at && k < at + width; };
        bool readable = true;
        for (unsigned k = at; k < at + width && k < held_.size(); ++k) {
            if (!may_stand_for_check(entry_->engine, held_[k])) {
                if (E::kind == Kind::characters || !entry_->engine.digit_data) {
                    return {.refusal = Refusal::not_in_set, .position = first_held + k + 1, .byte = held_[k]};
                }
                if (strict_) {
                    return {.refusal = Refusal::not_a_digit, .position = first_held + k + 1, .byte = held_[k]};
                }
                readable = false;  // counts as no digit, so the code is invalid
            }
        }
        State state = state_;
        std::uint64_t count = count_;
        // Never more than held_ holds; said again for GCC's flow analysis.
        for (unsigned k = 0; k < held_count_ && k < held_.size(); ++k) {
            if (in_check(k)) {
                continue;
            }
            if (const Refusal refusal = add(state, count, held_[k]); refusal != Refusal::none) {
                return {.refusal = refusal, .position = first_held + k + 1, .byte = held_[k]};
            }
        }
        const CheckText expected = check_text(entry_->engine, entry_->engine.check_value(state, count, mode_));
        bool same = readable;
        for (unsigned k = 0; k < width && at + k < held_.size(); ++k) {
            same = same && held_[at + k] == static_cast<unsigned char>(expected.characters[k]);
        }
        return {.valid = same};
    }

    [[nodiscard]] constexpr std::uint64_t bytes_fed() const noexcept { return fed_; }

private:
    using State = typename E::State;
    static constexpr unsigned width = check_width<E>;

    // One character of data: refused, or added to the sums.
    constexpr Refusal add(State &state, std::uint64_t &count, unsigned byte) const noexcept
    {
        unsigned value = entry_->engine.value_of(byte);
        if (value == no_value) {
            if (!entry_->engine.digit_data) {
                return Refusal::not_in_set;
            }
            if (strict_) {
                return Refusal::not_a_digit;
            }
            value = 0;
        }
        if (count >= entry_->engine.data_limit) {
            return Refusal::too_long;
        }
        entry_->engine.add(state, count, value);
        ++count;
        return Refusal::none;
    }

    constexpr void take(unsigned byte) noexcept
    {
        ++fed_;
        if (refusal_ != Refusal::none) {
            return;
        }
        if (hold_ == 0) {
            refuse_at(add(state_, count_, byte), fed_, byte);
            return;
        }
        if (held_count_ < hold_) {
            held_[held_count_++] = static_cast<unsigned char>(byte);
            return;
        }
        const unsigned char oldest = held_[0];
        held_[0] = held_[1];
        held_[hold_ - 1] = static_cast<unsigned char>(byte);
        refuse_at(add(state_, count_, oldest), fed_ - hold_, oldest);
    }

    constexpr void refuse_at(Refusal refusal, std::uint64_t position, unsigned byte) noexcept
    {
        if (refusal != Refusal::none) {
            refusal_ = refusal;
            position_ = position;
            byte_ = static_cast<unsigned char>(byte);
        }
    }

    const Entry<E> *entry_;
    bool strict_;
    Mode mode_;
    unsigned hold_;
    State state_;
    std::uint64_t count_ = 0;  // characters of data added to the sums
    std::uint64_t fed_ = 0;
    std::array<unsigned char, 2> held_{};
    unsigned held_count_ = 0;
    Refusal refusal_;
    std::uint64_t position_ = 0;
    unsigned char byte_ = 0;
};

// Data the scheme accepts as it stands, in one tight loop: the check value
// the incremental form gives for it, without its bookkeeping for refusals
// and held bytes; not_accepted for data to refuse, which the incremental
// form explains.
template <Engine E>
constexpr int accepted_check_value(const Entry<E> &entry, std::string_view data, Mode mode, Reading reading) noexcept
{
    if (data.size() > entry.engine.data_limit || (data.empty() && reading == Reading::strict)) {
        return not_accepted;
    }
    typename E::State state = start_state(entry.engine);
    if (add_accepted(entry.engine, state, 0, data, reading == Reading::strict) != data.size()) {
        return not_accepted;
    }
    return entry.engine.check_value(state, data.size(), mode);
}

// An identifier's judgement as a check, or as a verdict.
constexpr Check check_of(const Judged &judged) noexcept
{
    if (judged.refusal != Refusal::none) {
        return {.refusal = judged.refusal, .position = judged.position, .byte = judged.byte};
    }
    return {.value = judged.value, .characters = judged.check.characters, .width = judged.check.width};
}

constexpr Verdict verdict_of(const Judged &judged) noexcept
{
    if (judged.refusal != Refusal::none) {
        return {.refusal = judged.refusal, .position = judged.position, .byte = judged.byte};
    }
    return {.valid = judged.valid};
}

// An identifier fed in pieces: its characters compacted as they come (an
// identifier is short, and what comes past its longest is only counted),
// judged at the end.
template <IdentifierEngine E>
class IdentifierFeed {
public:
    constexpr IdentifierFeed(const Entry<E> &entry, Settled settled, Reading /*reading*/, Fed fed) noexcept
        : entry_(&entry), refusal_(settled.refusal), whole_(fed == Fed::code ? Whole::code : Whole::data)
    {
    }

    constexpr void feed(std::string_view piece) noexcept
    {
        for (const char c : piece) {
            ++fed_;
            if (!compact_.more) {
                compact_.take(static_cast<unsigned char>(c), fed_, separators_of(entry_->engine));
            }
        }
    }

    [[nodiscard]] constexpr Check check() const noexcept
    {
        return refusal_ != Refusal::none ? Check{.refusal = refusal_}
                                         : check_of(entry_->engine.judge(finished(), Whole::data));
    }

    [[nodiscard]] constexpr Verdict verify() const noexcept
    {
        return refusal_ != Refusal::none ? Verdict{.refusal = refusal_}
                                         : verdict_of(entry_->engine.judge(finished(), Whole::code));
    }

    [[nodiscard]] constexpr std::uint64_t bytes_fed() const noexcept { return fed_; }

private:
    // What has been fed, as it stands at the end of the text.
    [[nodiscard]] constexpr Compact finished() const noexcept
    {
        Compact done = compact_;
        done.finish();
        return done;
    }

    const Entry<E> *entry_;
    Refusal refusal_;
    Whole whole_;
    Compact compact_{};
    std::uint64_t fed_ = 0;
};

// The incremental form of a registry row's engine.
template <typename E>
struct FormOf {
    using type = Incremental<E>;
};
template <IdentifierEngine E>
struct FormOf<E> {
    using type = IdentifierFeed<E>;
};

// A code whose data the scheme accepts as it stands, judged as its data's
// check and a comparison: the same tight loop as accepted_check_value.
// Whether it is valid, 1 or 0, or not_accepted where the incremental form
// must explain a refusal.
template <Engine E>
constexpr int accepted_validity(const Entry<E> &entry, std::string_view code, Mode mode, Reading reading) noexcept
{
    constexpr std::size_t width = check_width<E>;
    if (code.size() <= width || code.size() - width > entry.engine.data_limit) {
        return not_accepted;
    }
    // The data stands around the check: before it, and (Codabar) after it.
    const std::size_t at = check_index(place_of(entry.engine), code.size(), width);
    // Made from the pointer, as in complete().
    const std::string_view head(code.data(), at);
    const std::string_view tail(code.data() + at + width, code.size() - at - width);
    typename E::State state = start_state(entry.engine);
    const bool strict = reading == Reading::strict;
    if (add_accepted(entry.engine, state, 0, head, strict) != head.size() ||
        add_accepted(entry.engine, state, head.size(), tail, strict) != tail.size()) {
        return not_accepted;
    }
    const CheckText expected = check_text(entry.engine, entry.engine.check_value(state, code.size() - width, mode));
    bool same = true;
    for (std::size_t k = 0; k < width; ++k) {
        if (!may_stand_for_check(entry.engine, static_cast<unsigned char>(code[at + k]))) {
            return not_accepted;
        }
        same = same && code[at + k] == expected.characters[k];
    }
    return same ? 1 : 0;
}

// ---------------------------------------------------------------------------
// As the export: the data handed to the export's own code (the boundary) as
// a host hands it, a C text, which ends at its first NUL. No export reads
// more than one byte past its limit, nor a code more than two.

inline constexpr std::size_t export_keeps = longest_export_limit + 2;

struct ExportText {
    std::array<char, export_keeps + 1> bytes{};  // NUL-terminated
    std::size_t size = 0;
};

constexpr ExportText export_text(std::string_view data, std::size_t keep = export_keeps) noexcept
{
    ExportText text;
    while (text.size < data.size() && text.size < keep && data[text.size] != '\0') {
        text.bytes[text.size] = data[text.size];
        ++text.size;
    }
    return text;
}

// A mode as a C text: up to its first NUL, and no more than three bytes,
// which are enough to refuse it.
constexpr std::array<char, 4> export_mode(std::string_view mode) noexcept
{
    std::array<char, 4> text{};
    for (std::size_t i = 0; i < mode.size() && i < 3 && mode[i] != '\0'; ++i) {
        text[i] = mode[i];
    }
    return text;
}

// The byte at a 1-based position of a text; none for position 0.
constexpr unsigned char byte_at(const ExportText &text, std::size_t position) noexcept
{
    return position == 0 ? 0 : static_cast<unsigned char>(text.bytes[position - 1]);
}

// The export's answer for some data, with the text it read and the complete
// code it made.
struct Exported {
    ExportText text;
    ExportOutput code;
    Answer answer;
};

template <typename = void>
constexpr Exported run_export(std::size_t index, std::string_view data, std::string_view mode) noexcept
{
    Exported run{export_text(data), {}, {}};
    run.answer = answer_export_at(index, run.text.bytes.data(), export_mode(mode).data(), run.code);
    return run;
}

template <typename = void>
constexpr Check export_check(std::size_t index, std::string_view data, std::string_view mode) noexcept
{
    const Exported run = run_export(index, data, mode);
    const Answer &answer = run.answer;
    if (answer.refusal != Refusal::none) {
        return {.refusal = answer.refusal, .position = answer.position, .byte = byte_at(run.text, answer.position)};
    }
    return {.value = answer.check, .characters = {answer.character}, .width = 1};
}

template <typename = void>
constexpr Completion export_complete(std::size_t index, std::string_view data, std::span<char> out,
                                     std::string_view mode) noexcept
{
    const Exported run = run_export(index, data, mode);
    const Answer &answer = run.answer;
    if (answer.refusal != Refusal::none) {
        return {.refusal = answer.refusal, .position = answer.position, .byte = byte_at(run.text, answer.position)};
    }
    const std::size_t size = complete_size(answer.length);
    if (out.size() < size) {
        return {.refusal = Refusal::no_room};
    }
    std::copy_n(run.code.begin(), size, out.begin());
    return {.size = size};
}

// Valid when the export completes the code without its check character to
// the code itself.
template <typename = void>
constexpr Verdict export_verify(std::size_t index, std::string_view code_data, std::string_view mode) noexcept
{
    const ExportText code = export_text(code_data);
    if (index >= export_count) {
        return {.refusal = Refusal::unknown_scheme};
    }
    const SchemeInfo &info = catalogue[index];
    if (code.size > complete_size(info.export_limit)) {
        const std::size_t past = complete_size(info.export_limit) + 1;
        return {.refusal = Refusal::too_long, .position = past, .byte = byte_at(code, past)};
    }
    // The data: the code without its check character. An empty code has
    // neither, and is refused for that once its mode is seen to be right.
    const std::size_t at = code.size == 0 ? 0 : check_index(info.place, code.size);
    ExportText data;
    for (std::size_t i = 0; i < code.size; ++i) {
        if (i != at) {
            data.bytes[data.size++] = code.bytes[i];
        }
    }
    const Exported run = run_export(index, {data.bytes.data(), data.size}, mode);
    const Answer &answer = run.answer;
    if (answer.refusal != Refusal::none) {
        const std::size_t position = answer.position <= at ? answer.position : answer.position + 1U;
        return {.refusal = answer.refusal, .position = position, .byte = byte_at(code, position)};
    }
    if (code.size == 0) {
        return {.refusal = Refusal::too_short};
    }
    // A loop, not string_view's ==: that calls memcmp, which kelvorn_ext's
    // DLL (no C runtime) has not got.
    bool same = true;
    for (std::size_t i = 0; i < code.size; ++i) {
        same = same && run.code[i] == code.bytes[i];
    }
    return {.valid = same};
}

}  // namespace detail

// ---------------------------------------------------------------------------
// By registry entry, known at compile time: kelvorn::entries::luhn, ...

template <detail::Engine E>
[[nodiscard]] constexpr Check check(const Entry<E> &entry, std::string_view data, Options options = {}) noexcept
{
    if (options.reading == Reading::as_export && entry.exported()) {
        return detail::export_check(static_cast<std::size_t>(entry.ordinal) - 1, data, options.mode);
    }
    const detail::Settled settled = detail::settle(E::kind, entry.exported(), options);
    if (settled.refusal != Refusal::none) {
        return {.refusal = settled.refusal};
    }
    if (const int value = detail::accepted_check_value(entry, data, settled.mode, options.reading);
        value != detail::not_accepted) {
        return detail::checked(entry.engine, value);
    }
    detail::Incremental<E> incremental(entry, settled, options.reading, Fed::data);
    incremental.feed(data);
    return incremental.check();
}

template <detail::Engine E>
[[nodiscard]] constexpr Verdict verify(const Entry<E> &entry, std::string_view code, Options options = {}) noexcept
{
    if (options.reading == Reading::as_export && entry.exported()) {
        return detail::export_verify(static_cast<std::size_t>(entry.ordinal) - 1, code, options.mode);
    }
    const detail::Settled settled = detail::settle(E::kind, entry.exported(), options);
    if (settled.refusal == Refusal::none) {
        if (const int valid = detail::accepted_validity(entry, code, settled.mode, options.reading);
            valid != detail::not_accepted) {
            return {.valid = valid == 1};
        }
    }
    detail::Incremental<E> incremental(entry, settled, options.reading, Fed::code);
    incremental.feed(code);
    return incremental.verify();
}

// Writes the complete code into `out`, which must not overlap the data.
template <detail::Engine E>
[[nodiscard]] constexpr Completion complete(const Entry<E> &entry, std::string_view data, std::span<char> out,
                                            Options options = {}) noexcept
{
    if (options.reading == Reading::as_export && entry.exported()) {
        return detail::export_complete(static_cast<std::size_t>(entry.ordinal) - 1, data, out, options.mode);
    }
    const Check result = check(entry, data, options);
    if (!result) {
        return {.refusal = result.refusal, .position = result.position, .byte = result.byte};
    }
    const std::size_t size = detail::complete_size(data.size(), result.width);
    if (out.size() < size) {
        return {.refusal = Refusal::no_room};
    }
    // The data, with the check at its index: in front of the data's last
    // character, or after it.
    const std::size_t at = check_index(detail::place_of(entry.engine), size, result.width);
    const std::span<char> code = out.first(size);
    // Plain loops: substr's range check would call the C++ runtime, which
    // kelvorn_ext.dll has not got, and not every standard library a build
    // takes has the ranges algorithms (Emscripten's libc++ has not).
    const std::string_view check = result.text();
    for (std::size_t i = 0; i < at; ++i) {
        code[i] = data[i];
    }
    for (std::size_t i = 0; i < check.size(); ++i) {
        code[at + i] = check[i];
    }
    for (std::size_t i = at; i < data.size(); ++i) {
        code[check.size() + i] = data[i];
    }
    return {.size = size};
}

// An identifier: its data (for an IBAN the country code and the BBAN) or
// its complete code, as people write it; read strictly.

template <detail::IdentifierEngine E>
[[nodiscard]] constexpr Check check(const Entry<E> &entry, std::string_view data, Options options = {}) noexcept
{
    const detail::Settled settled = detail::settle(E::kind, false, options);
    if (settled.refusal != Refusal::none) {
        return {.refusal = settled.refusal};
    }
    // A check of characters (an ISBN-10's X) is written by the format that
    // judged it, which the full judgement keeps.
    if constexpr (E::kind != Kind::characters) {
        if (const int value = entry.engine.accepted(data, detail::Whole::data); value != detail::not_accepted) {
            return detail::checked(entry.engine, value);
        }
    }
    return detail::check_of(entry.engine.judge(data, detail::Whole::data));
}

template <detail::IdentifierEngine E>
[[nodiscard]] constexpr Verdict verify(const Entry<E> &entry, std::string_view code, Options options = {}) noexcept
{
    const detail::Settled settled = detail::settle(E::kind, false, options);
    if (settled.refusal != Refusal::none) {
        return {.refusal = settled.refusal};
    }
    if (const int valid = entry.engine.accepted(code, detail::Whole::code); valid != detail::not_accepted) {
        return {.valid = valid == 1};
    }
    return detail::verdict_of(entry.engine.judge(code, detail::Whole::code));
}

// Writes the complete code, compacted: the data without its separators, in
// upper case, with the check in its place.
template <detail::IdentifierEngine E>
[[nodiscard]] constexpr Completion complete(const Entry<E> &entry, std::string_view data, std::span<char> out,
                                            Options options = {}) noexcept
{
    const detail::Settled settled = detail::settle(E::kind, false, options);
    if (settled.refusal != Refusal::none) {
        return {.refusal = settled.refusal};
    }
    const detail::Judged judged = entry.engine.judge(data, detail::Whole::data);
    if (judged.refusal != Refusal::none) {
        return {.refusal = judged.refusal, .position = judged.position, .byte = judged.byte};
    }
    const std::size_t size = entry.engine.code_size(data);
    if (out.size() < size) {
        return {.refusal = Refusal::no_room};
    }
    return {.size = entry.engine.complete_into(data, judged, out)};
}

// ---------------------------------------------------------------------------
// By scheme, found at run time.
//
// The calls below, and Stream, reach every scheme's code: they are compiled
// once, in the library kelvorn::cpp (libkelvorn_cpp), not in every file that
// calls them. find() and what the catalogue says stay constexpr.

// A scheme by its tag, its export's name, an alias (all in any case), or its
// ordinal in decimal; unknown when none has it.
[[nodiscard]] constexpr Scheme find(std::string_view name) noexcept
{
    // Digits tested one by one: string_view's searches call memchr, which
    // kelvorn_ext.dll, importing nothing, does not have.
    const auto all_digits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return detail::is_digit(static_cast<unsigned char>(c)); });
    };
    if (!name.empty() && name.size() <= 3 && all_digits(name)) {
        int ordinal = 0;
        for (const char c : name) {
            ordinal = 10 * ordinal + (c - '0');
        }
        return Scheme::from_ordinal(ordinal);
    }
    // An export's name names only a scheme that has an export.
    const bool export_name =
        name.size() > export_prefix.size() &&
        detail::same_ignoring_case(std::string_view(name.data(), export_prefix.size()), export_prefix);
    if (export_name) {
        name.remove_prefix(export_prefix.size());
    }
    for (const Scheme scheme : all_schemes) {
        if (export_name) {
            if (scheme.info().exported() && detail::same_ignoring_case(name, scheme.tag())) {
                return scheme;
            }
            continue;
        }
        if (detail::same_ignoring_case(name, scheme.tag())) {
            return scheme;
        }
        // Indexed: GCC 12 takes a range-for's copy of each alias for a
        // write to the catalogue in constant expressions.
        const auto &aliases = scheme.info().aliases;
        // NOLINTNEXTLINE(modernize-loop-convert)
        for (std::size_t i = 0; i < aliases.size(); ++i) {
            if (!aliases[i].empty() && detail::same_ignoring_case(name, aliases[i])) {
                return scheme;
            }
        }
    }
    return {};
}

[[nodiscard]] Check check(Scheme scheme, std::string_view data, Options options = {}) noexcept;
[[nodiscard]] Verdict verify(Scheme scheme, std::string_view code, Options options = {}) noexcept;
// Writes the complete code into `out`, which must not overlap the data.
[[nodiscard]] Completion complete(Scheme scheme, std::string_view data, std::span<char> out,
                                  Options options = {}) noexcept;

// An identifier without its separators and in upper case, as it is compared
// and stored; the text as it is for a scheme that is not an identifier.
// Nothing is judged: verify() says whether it is valid.
[[nodiscard]] Completion compact(Scheme scheme, std::string_view text, std::span<char> out) noexcept;

// An identifier in its usual printed form: card numbers and IBANs in groups
// of four, an ISSN as NNNN-NNNN; compacted where there is no such form.
[[nodiscard]] Completion format(Scheme scheme, std::string_view text, std::span<char> out) noexcept;

// The size of the complete code of `length` bytes of data and a check of
// `width` characters (SchemeInfo::check_width).
using detail::complete_size;

// Why a text was refused, or why a code is not valid, in one sentence: the
// words every face of the library gives (the tool, kelvorn_ext's
// kelvorn_explain, the Python package).
struct Message {
    std::array<char, 128> characters{};
    std::size_t size = 0;

    [[nodiscard]] constexpr std::string_view view() const noexcept { return {characters.data(), size}; }
};

// Why check() refused `data`, in one sentence.
[[nodiscard]] Message explain(Scheme scheme, std::string_view data, const Check &check, Options options = {}) noexcept;

// Why verify() refused `code`, or found it invalid, in one sentence.
[[nodiscard]] Message explain(Scheme scheme, std::string_view code, const Verdict &verdict,
                              Options options = {}) noexcept;

namespace detail {

// The lengths an identifier's complete code may have; none (no list, a
// longest of 0) for the other schemes.
[[nodiscard]] Lengths code_lengths(Scheme scheme) noexcept;

// The sentence for a refusal (or, for Refusal::none, a check that is not
// the right one) of `text`, of which `length` bytes were given: the tool
// keeps only the first bytes of a very long line.
[[nodiscard]] Message explain_text(Scheme scheme, Refusal refusal, std::uint64_t position, unsigned char byte,
                                   std::string_view text, std::uint64_t length, Options options, Fed fed) noexcept;

}  // namespace detail

// The incremental form of a scheme found at run time: feed the data, or the
// code, in pieces of any size, then ask for the check or the verdict. It
// holds which form it is and that form's state, in a block of fixed size:
// no more than the scheme's sums and the bytes held back, or, as the
// export, what the export would read. Copies are independent.
class Stream {
public:
    Stream(Scheme scheme, Options options = {}, Fed fed = Fed::data) noexcept;

    void feed(std::string_view piece) noexcept;
    [[nodiscard]] Check check() const noexcept;
    [[nodiscard]] Verdict verify() const noexcept;
    [[nodiscard]] std::uint64_t bytes_fed() const noexcept;

    // The room its state takes; the library holds every form to it.
    static constexpr std::size_t state_size = 384;

private:
    std::uint32_t form_ = 0;  // which form the state holds: the library's own numbering
    alignas(std::uint64_t) std::array<unsigned char, state_size> state_{};
};

}  // namespace kelvorn

#endif
