// kelvorn's C++ API: the twelve schemes beyond the limits of the exports.
//
//   #include <kelvorn/kelvorn.hpp>
//   static_assert(kelvorn::check(kelvorn::schemes::luhn, "7992739871").value == 3);
//   auto luhn = kelvorn::find("luhn");                  // by tag, export name, alias or ordinal
//   bool ok = kelvorn::verify(*luhn, "4111111111111111").valid;
//
// - check: the check digit, or check character, of some data;
// - complete: the data with it in its place, into a buffer the caller gives;
// - verify: whether a complete code is valid;
// - Stream: the same for data fed in pieces, of any length.
// Data may be as long as the scheme allows (WM11 has weights for 11 digits;
// the others have no limit). Digits are read strictly unless the options say
// otherwise: a byte other than 0 to 9 in a digit scheme, and empty data, are
// refused. Reading::as_export reads as the export does, with its limit, so
// that a caller can predict a host's result exactly.
//
// Every call is constexpr and noexcept, allocates nothing and returns a
// small result that says what happened and, for a refusal, why and where.
// Header-only: the headers it includes are installed beside it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "schemes/registry.hpp"

namespace kelvorn {

struct Options {
    std::string_view mode = {};  // "dr" or "sr" for the schemes that take one, else empty
    Reading reading = Reading::strict;
};

// The check digit or check character of some data, or why there is none.
struct Check {
    Refusal refusal = Refusal::none;
    std::uint64_t position = 0;  // the refused byte, from the left, 1-based; 0 when no byte is to blame
    int value = 0;               // the check digit, or the check character's value
    char character = '\0';       // as it stands in a code: '0' to '9', or a member of the set

    [[nodiscard]] constexpr explicit operator bool() const noexcept { return refusal == Refusal::none; }
};

// Whether a complete code is valid, or why it could not be verified.
struct Verdict {
    Refusal refusal = Refusal::none;
    std::uint64_t position = 0;  // in the code, as for Check
    bool valid = false;

    [[nodiscard]] constexpr explicit operator bool() const noexcept { return refusal == Refusal::none && valid; }
};

// The complete code written into the caller's buffer: its size in bytes (no
// NUL is written), or why nothing was written.
struct Completion {
    Refusal refusal = Refusal::none;
    std::uint64_t position = 0;
    std::size_t size = 0;

    [[nodiscard]] constexpr explicit operator bool() const noexcept { return refusal == Refusal::none; }
};

// Whether data is fed as it is, or as a complete code whose check character
// is still to come (held back until the end).
enum class Fed : std::uint8_t { data, code };

// One scheme's incremental form: feed the data, or the code, in pieces of
// any size, then ask for the check or the verdict. Holds no more than the
// scheme's sums and the last two bytes.
template <typename Engine>
class Incremental {
public:
    constexpr Incremental(const Entry<Engine> &entry, Options options = {}, Fed fed = Fed::data) noexcept
        : entry_(&entry), reading_(options.reading),
          limit_(options.reading == Reading::as_export ? entry.export_limit : Engine::data_limit),
          hold_(fed == Fed::data                                  ? 0
                : place_of(entry.data) == CheckPlace::before_last ? 2
                                                                  : 1)
    {
        if constexpr (Engine::takes == Takes::mode) {
            if (const auto mode = parse_mode(options.mode)) {
                mode_ = *mode;
            } else {
                refusal_ = Refusal::bad_mode;
            }
        } else if (!options.mode.empty()) {
            refusal_ = Refusal::bad_mode;
        }
    }

    constexpr void feed(std::string_view piece) noexcept
    {
        // A piece of data that the scheme accepts as it stands goes in at
        // once; anything else a byte at a time, which finds the refusal.
        if (hold_ == 0 && refusal_ == Refusal::none && Engine::takes != Takes::output &&
            piece.size() <= limit_ - count_ && (reading_ != Reading::strict || all_digits(piece))) {
            entry_->data.add_text(state_, count_, piece);
            count_ += piece.size();
            fed_ += piece.size();
            return;
        }
        for (const char c : piece) {
            take(static_cast<unsigned char>(c));
        }
    }

    // The check of everything fed, as data.
    [[nodiscard]] constexpr Check check() const noexcept
    {
        if (too_long_for_export(fed_)) {
            return {Refusal::too_long, limit_ + 1};
        }
        if (refusal_ != Refusal::none) {
            return {refusal_, position_};
        }
        State state = state_;
        std::uint64_t count = count_;
        for (unsigned k = 0; k < held_count_; ++k) {
            if (const Refusal refusal = add(state, count, held_[k]); refusal != Refusal::none) {
                return {refusal, fed_ - held_count_ + k + 1};
            }
        }
        if (count == 0 && reading_ == Reading::strict) {
            return {Refusal::empty};
        }
        const int value = entry_->data.check_value(state, count, mode_);
        return {Refusal::none, 0, value, check_character(entry_->data, value)};
    }

    // Whether everything fed is a valid complete code.
    [[nodiscard]] constexpr Verdict verify() const noexcept
    {
        if (fed_ > 0 && too_long_for_export(fed_ - 1)) {
            return {Refusal::too_long, limit_ + 1};
        }
        if (refusal_ != Refusal::none) {
            return {refusal_, position_};
        }
        // Strictly, a code holds at least one character of data.
        if (fed_ < (reading_ == Reading::strict ? 2U : 1U)) {
            return {Refusal::too_short};
        }
        const std::uint64_t first_held = fed_ - held_count_;  // the code's index of held_[0]
        const auto at = static_cast<unsigned>(check_index(place_of(entry_->data), fed_) - first_held);
        const unsigned char check = held_[at];
        const unsigned value = entry_->data.value_of(check);
        bool readable = true;
        if (value == no_value) {
            if (Engine::takes == Takes::output) {
                return {Refusal::not_in_set, first_held + at + 1};
            }
            if (reading_ == Reading::strict) {
                return {Refusal::not_a_digit, first_held + at + 1};
            }
            readable = false;  // counts as no digit, so the code is invalid
        }
        State state = state_;
        std::uint64_t count = count_;
        // Never more than held_ holds; said again for GCC's flow analysis.
        for (unsigned k = 0; k < held_count_ && k < held_.size(); ++k) {
            if (k == at) {
                continue;
            }
            if (const Refusal refusal = add(state, count, held_[k]); refusal != Refusal::none) {
                return {refusal, first_held + k + 1};
            }
        }
        const int expected = entry_->data.check_value(state, count, mode_);
        return {Refusal::none, 0,
                readable && check == static_cast<unsigned char>(check_character(entry_->data, expected))};
    }

    // Bytes fed so far.
    [[nodiscard]] constexpr std::uint64_t bytes_fed() const noexcept { return fed_; }

    // The byte refused so far, from 1; 0 while none is. A caller that shows
    // the refused byte can take it while the piece that held it is at hand.
    [[nodiscard]] constexpr std::uint64_t refused_byte() const noexcept { return position_; }

private:
    using State = typename Engine::State;

    // As the export does, data longer than its limit is refused for its
    // length, whatever else is wrong with it.
    [[nodiscard]] constexpr bool too_long_for_export(std::uint64_t data_length) const noexcept
    {
        return reading_ == Reading::as_export && data_length > limit_;
    }

    // One character of data: refused, or added to the sums.
    constexpr Refusal add(State &state, std::uint64_t &count, unsigned byte) const noexcept
    {
        unsigned value = entry_->data.value_of(byte);
        if (value == no_value) {
            if (Engine::takes == Takes::output) {
                return Refusal::not_in_set;
            }
            if (reading_ == Reading::strict) {
                return Refusal::not_a_digit;
            }
            value = 0;
        }
        if (count >= limit_) {
            return Refusal::too_long;
        }
        entry_->data.add(state, count, value);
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
            refuse_at(add(state_, count_, byte), fed_);
            return;
        }
        if (held_count_ < hold_) {
            held_[held_count_++] = static_cast<unsigned char>(byte);
            return;
        }
        const unsigned char oldest = held_[0];
        held_[0] = held_[1];
        held_[hold_ - 1] = static_cast<unsigned char>(byte);
        refuse_at(add(state_, count_, oldest), fed_ - hold_);
    }

    constexpr void refuse_at(Refusal refusal, std::uint64_t position) noexcept
    {
        if (refusal != Refusal::none) {
            refusal_ = refusal;
            position_ = position;
        }
    }

    const Entry<Engine> *entry_;
    Reading reading_;
    std::uint64_t limit_;
    unsigned hold_;
    Mode mode_ = Mode::remainder;
    State state_{};
    std::uint64_t count_ = 0;  // characters of data added to the sums
    std::uint64_t fed_ = 0;
    std::array<unsigned char, 2> held_{};
    unsigned held_count_ = 0;
    Refusal refusal_ = Refusal::none;
    std::uint64_t position_ = 0;
};

// ---------------------------------------------------------------------------
// By registry entry, known at compile time: kelvorn::schemes::luhn, ...

// Data the scheme accepts as it stands, in one tight loop: what the
// incremental form gives for it, without its bookkeeping for refusals and
// held bytes. None for data to refuse, which the incremental form explains.
template <typename Engine>
constexpr std::optional<Check> check_accepted(const Entry<Engine> &entry, std::string_view data,
                                              const Options &options) noexcept
{
    const std::uint64_t limit = options.reading == Reading::as_export ? entry.export_limit : Engine::data_limit;
    if (data.size() > limit || (data.empty() && options.reading == Reading::strict)) {
        return std::nullopt;
    }
    Mode mode = Mode::remainder;
    if constexpr (Engine::takes == Takes::mode) {
        const auto parsed = parse_mode(options.mode);
        if (!parsed) {
            return std::nullopt;
        }
        mode = *parsed;
    } else if (!options.mode.empty()) {
        return std::nullopt;
    }
    if (Engine::takes != Takes::output && options.reading == Reading::strict && !all_digits(data)) {
        return std::nullopt;
    }
    typename Engine::State state{};
    if (!entry.data.add_text(state, 0, data)) {
        return std::nullopt;
    }
    const int value = entry.data.check_value(state, data.size(), mode);
    return Check{Refusal::none, 0, value, check_character(entry.data, value)};
}

template <typename Engine>
[[nodiscard]] constexpr Check check(const Entry<Engine> &entry, std::string_view data, Options options = {}) noexcept
{
    if (const std::optional<Check> accepted = check_accepted(entry, data, options)) {
        return *accepted;
    }
    Incremental<Engine> incremental(entry, options);
    incremental.feed(data);
    return incremental.check();
}

template <typename Engine>
[[nodiscard]] constexpr Verdict verify(const Entry<Engine> &entry, std::string_view code, Options options = {}) noexcept
{
    Incremental<Engine> incremental(entry, options, Fed::code);
    incremental.feed(code);
    return incremental.verify();
}

// The size of the complete code of `data_size` bytes of data.
constexpr std::size_t complete_size(std::size_t data_size) { return data_size + 1; }

// Writes the complete code into `out`, which must not overlap the data.
template <typename Engine>
[[nodiscard]] constexpr Completion complete(const Entry<Engine> &entry, std::string_view data, std::span<char> out,
                                            Options options = {}) noexcept
{
    const Check result = check(entry, data, options);
    if (!result) {
        return {result.refusal, result.position};
    }
    const std::size_t size = complete_size(data.size());
    if (out.size() < size) {
        return {Refusal::no_room};
    }
    // The data, with the check character at its index: in front of the
    // data's last character, or after it.
    const std::size_t at = check_index(place_of(entry.data), size);
    const std::span<char> code = out.first(size);
    const auto after = std::ranges::copy(data.substr(0, at), code.begin()).out;
    *after = result.character;
    std::ranges::copy(data.substr(at), after + 1);
    return {Refusal::none, 0, size};
}

// ---------------------------------------------------------------------------
// By scheme, found at run time.

// What the registry says of a scheme.
struct SchemeInfo {
    std::string_view tag;
    int ordinal;
    Takes takes;
    std::size_t export_limit;
    std::uint64_t data_limit;  // any_length, or the scheme's own limit
    std::array<std::string_view, 4> aliases;
    std::string_view description;
    Example example;
    CheckPlace place;
    std::string_view character_set;  // the symbology's name; empty for digit schemes
};

inline constexpr std::array<SchemeInfo, scheme_count> catalogue = [] {
    std::array<SchemeInfo, scheme_count> infos{};
    for (std::size_t index = 0; index < scheme_count; ++index) {
        infos[index] = with_entry(index, [](const auto &entry) {
            using Engine = std::remove_cvref_t<decltype(entry.data)>;
            std::string_view set;
            if constexpr (Engine::takes == Takes::output) {
                set = entry.data.name;
            }
            return SchemeInfo{entry.tag,     entry.ordinal,     entry.takes,   entry.export_limit,   Engine::data_limit,
                              entry.aliases, entry.description, entry.example, place_of(entry.data), set};
        });
    }
    return infos;
}();

class Scheme {
public:
    // `ordinal` from 1 to scheme_count.
    [[nodiscard]] static constexpr std::optional<Scheme> from_ordinal(int ordinal) noexcept
    {
        if (ordinal < 1 || static_cast<std::size_t>(ordinal) > scheme_count) {
            return std::nullopt;
        }
        return Scheme(static_cast<std::size_t>(ordinal) - 1);
    }

    [[nodiscard]] constexpr const SchemeInfo &info() const noexcept { return catalogue[index_]; }
    [[nodiscard]] constexpr std::string_view tag() const noexcept { return info().tag; }
    [[nodiscard]] constexpr int ordinal() const noexcept { return info().ordinal; }
    [[nodiscard]] constexpr std::size_t index() const noexcept { return index_; }

    friend constexpr bool operator==(Scheme, Scheme) = default;

private:
    constexpr explicit Scheme(std::size_t index) : index_(index) {}
    std::size_t index_;
};

// Every scheme, in the order of the ordinals.
inline constexpr std::array<Scheme, scheme_count> all_schemes = [] {
    std::array<std::optional<Scheme>, scheme_count> found{};
    for (std::size_t index = 0; index < scheme_count; ++index) {
        found[index] = Scheme::from_ordinal(static_cast<int>(index) + 1);
    }
    return [&]<std::size_t... at>(std::index_sequence<at...>)
    {
        return std::array<Scheme, scheme_count>{*found[at]...};
    }
    (std::make_index_sequence<scheme_count>{});
}();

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

// A scheme by its tag, its export's name, an alias (all in any case), or its
// ordinal in decimal.
[[nodiscard]] constexpr std::optional<Scheme> find(std::string_view name) noexcept
{
    // Digits tested one by one: string_view's searches call memchr, which
    // kelvorn_ext.dll, importing nothing, does not have.
    const auto all_digits = [](std::string_view text) {
        for (const char c : text) {
            if (!is_digit(static_cast<unsigned char>(c))) {
                return false;
            }
        }
        return true;
    };
    if (!name.empty() && name.size() <= 3 && all_digits(name)) {
        int ordinal = 0;
        for (const char c : name) {
            ordinal = 10 * ordinal + (c - '0');
        }
        return Scheme::from_ordinal(ordinal);
    }
    if (name.size() > export_prefix.size() && same_ignoring_case(name.substr(0, export_prefix.size()), export_prefix)) {
        name.remove_prefix(export_prefix.size());
    }
    for (const Scheme scheme : all_schemes) {
        if (same_ignoring_case(name, scheme.tag())) {
            return scheme;
        }
        const auto &aliases = scheme.info().aliases;
        for (std::size_t i = 0; i < aliases.size(); ++i) {
            if (!aliases[i].empty() && same_ignoring_case(name, aliases[i])) {
                return scheme;
            }
        }
    }
    return std::nullopt;
}

[[nodiscard]] constexpr Check check(Scheme scheme, std::string_view data, Options options = {}) noexcept
{
    return with_entry(scheme.index(), [&](const auto &entry) { return check(entry, data, options); });
}

[[nodiscard]] constexpr Verdict verify(Scheme scheme, std::string_view code, Options options = {}) noexcept
{
    return with_entry(scheme.index(), [&](const auto &entry) { return verify(entry, code, options); });
}

[[nodiscard]] constexpr Completion complete(Scheme scheme, std::string_view data, std::span<char> out,
                                            Options options = {}) noexcept
{
    return with_entry(scheme.index(), [&](const auto &entry) { return complete(entry, data, out, options); });
}

// The incremental form of a scheme found at run time.
class Stream {
public:
    constexpr Stream(Scheme scheme, Options options = {}, Fed fed = Fed::data) noexcept;

    constexpr void feed(std::string_view piece) noexcept
    {
        std::visit([piece](auto &incremental) { incremental.feed(piece); }, state_);
    }

    [[nodiscard]] constexpr Check check() const noexcept
    {
        return std::visit([](const auto &incremental) { return incremental.check(); }, state_);
    }

    [[nodiscard]] constexpr Verdict verify() const noexcept
    {
        return std::visit([](const auto &incremental) { return incremental.verify(); }, state_);
    }

    [[nodiscard]] constexpr std::uint64_t bytes_fed() const noexcept
    {
        return std::visit([](const auto &incremental) { return incremental.bytes_fed(); }, state_);
    }

    [[nodiscard]] constexpr std::uint64_t refused_byte() const noexcept
    {
        return std::visit([](const auto &incremental) { return incremental.refused_byte(); }, state_);
    }

private:
    template <std::size_t at>
    using EngineAt = std::remove_cvref_t<decltype(std::get<at>(registry)->data)>;

    template <typename Sequence>
    struct Alternatives;
    template <std::size_t... at>
    struct Alternatives<std::index_sequence<at...>> {
        using type = std::variant<Incremental<EngineAt<at>>...>;
    };
    using State = typename Alternatives<std::make_index_sequence<scheme_count>>::type;

    template <std::size_t... at>
    static constexpr State start(std::size_t index, Options options, Fed fed, std::index_sequence<at...>)
    {
        State state{std::in_place_index<0>, *std::get<0>(registry), options, fed};
        static_cast<void>(
            ((index == at ? (state = State{std::in_place_index<at>, *std::get<at>(registry), options, fed}, true)
                          : false) ||
             ...));
        return state;
    }

    State state_;
};

// Out of the class, after start(): clang instantiates a member template
// first used inside its class too late for constant expressions.
constexpr Stream::Stream(Scheme scheme, Options options, Fed fed) noexcept
    : state_(start(scheme.index(), options, fed, std::make_index_sequence<scheme_count>{}))
{
}

// ---------------------------------------------------------------------------
// Each scheme's worked example holds: its check, its complete code, and the
// verdict on that code.

template <const auto &entry>
constexpr bool example_holds()
{
    const Example &example = entry.example;
    const Options options{example.mode};
    const Check result = check(entry, example.data, options);
    std::array<char, 32> code{};
    const Completion completion = complete(entry, example.data, code, options);
    return result && result.character == example.check && completion &&
           std::string_view(code.data(), completion.size) == example.code && verify(entry, example.code, options).valid;
}

template <std::size_t... at>
constexpr bool examples_hold(std::index_sequence<at...>)
{
    return (example_holds<*std::get<at>(registry)>() && ...);
}

static_assert(examples_hold(std::make_index_sequence<scheme_count>{}), "a scheme's worked example does not hold");
static_assert(check(schemes::luhn, "7992739871").value == 3);
static_assert(check(schemes::luhn, "79927398a1").refusal == Refusal::not_a_digit);
static_assert(check(schemes::luhn, "79927398a1").position == 9);
static_assert(check(schemes::luhn, "79927398a1", {.reading = Reading::lax}).value ==
              check(schemes::luhn, "7992739801").value);
static_assert(verify(schemes::luhn, "4111111111111111").valid);
static_assert(find("LUHN") == find("check_digit_Loons") && find("4") == find("loons"));
static_assert(check(schemes::code39, "**************", {.reading = Reading::as_export}).refusal == Refusal::too_long);

}  // namespace kelvorn
