// Identifiers as people write them: a format (its lengths, the characters
// each position takes, fixed prefixes, where the check stands) over one of
// the algorithms. Lower case is read as upper case, and the identifier's
// usual separators may stand anywhere and are passed over; a refusal names
// the position among the user's own characters.
#pragma once

#include <span>

#include "../country.hpp"
#include "../engine.hpp"

namespace kelvorn::detail {

// What an identifier's position takes.
enum class Takes : std::uint8_t {
    digit,
    letter,        // A to Z
    alphanumeric,  // 0 to 9, A to Z
    cusip,         // 0 to 9, A to Z, *, @, #
    sedol,         // 0 to 9 and the consonants
    category,      // a container's equipment category: U, J or Z
    vin,           // 0 to 9, A to Z but I, O and Q
};

// What a position of a country's structure takes, by its kind: "a" a
// letter, "c" a letter or digit, "n" a digit.
constexpr Takes takes_of_kind(char kind)
{
    switch (kind) {
    case 'a':
        return Takes::letter;
    case 'c':
        return Takes::alphanumeric;
    default:
        return Takes::digit;
    }
}

constexpr bool takes(Takes what, unsigned char c)
{
    const bool digit = is_digit(c);
    const bool letter = c >= 'A' && c <= 'Z';
    switch (what) {
    case Takes::digit:
        return digit;
    case Takes::letter:
        return letter;
    case Takes::alphanumeric:
        return digit || letter;
    case Takes::cusip:
        return digit || letter || c == '*' || c == '@' || c == '#';
    case Takes::sedol:
        return digit || (letter && c != 'A' && c != 'E' && c != 'I' && c != 'O' && c != 'U');
    case Takes::category:
        return c == 'U' || c == 'J' || c == 'Z';
    case Takes::vin:
        return digit || (letter && c != 'I' && c != 'O' && c != 'Q');
    }
    return false;
}

// A run of positions of the complete code, [from, to), and what they take;
// positions no run names take digits.
struct Run {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    Takes what = Takes::digit;
};

// The most characters an identifier has (an IBAN's most, by the standard;
// no country's is so long yet).
inline constexpr std::size_t longest_identifier = 34;

// A text with its separators passed over and its letters in upper case, and
// where each kept character stood among the user's (from 1). One character
// more than any identifier has is kept, to name it when there are too many.
constexpr bool starts_with(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (text[i] != prefix[i]) {
            return false;
        }
    }
    return true;
}

constexpr unsigned char upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

constexpr bool is_separator(unsigned char c, std::string_view separators)
{
    return std::any_of(separators.begin(), separators.end(),
                       [c](char separator) { return c == static_cast<unsigned char>(separator); });
}

// What pasting from a web page or a spreadsheet puts between groups, or
// after the code: spaces (the NO-BREAK SPACE as well, a byte 0xA0 in
// Latin-1 and Windows-1252), tabs and hyphens.
inline constexpr std::string_view blanks_and_hyphens = " -\t\xA0";
// The same and dots, as some banks print IBANs and publishers ISMNs.
inline constexpr std::string_view blanks_hyphens_and_dots = " -.\t\xA0";

// In UTF-8 the NO-BREAK SPACE is two bytes, this lead byte and then 0xA0.
inline constexpr unsigned char no_break_lead = 0xC2;
inline constexpr unsigned char no_break_space = 0xA0;

// An identifier's characters with its separators passed over, a byte at a
// time, so that pieces of any size read as the whole: a UTF-8 lead byte that
// may begin a NO-BREAK SPACE waits for the byte after it.
class Unseparated {
public:
    // The byte at `position` (from 1); `keep(c, position)` for each byte of
    // the identifier's own.
    template <typename Keep>
    constexpr void take(unsigned char c, std::uint64_t position, std::string_view separators, Keep &&keep)
    {
        if (lead_at_ != 0) {
            const std::uint64_t lead = lead_at_;
            lead_at_ = 0;
            if (c == no_break_space) {
                return;
            }
            keep(no_break_lead, lead);
        }
        if (c == no_break_lead && is_separator(no_break_space, separators)) {
            lead_at_ = position;
            return;
        }
        if (!is_separator(c, separators)) {
            keep(c, position);
        }
    }

    // The end of the text: a lead byte still waiting is a character.
    template <typename Keep>
    constexpr void finish(Keep &&keep)
    {
        if (lead_at_ != 0) {
            keep(no_break_lead, lead_at_);
            lead_at_ = 0;
        }
    }

private:
    std::uint64_t lead_at_ = 0;  // where a waiting lead byte stood; 0 when none waits
};

struct Compact {
    std::array<char, longest_identifier + 1> chars{};
    std::array<std::uint64_t, longest_identifier + 1> at{};
    std::size_t size = 0;
    bool more = false;  // characters beyond those kept

    [[nodiscard]] constexpr std::string_view view() const { return {chars.data(), size}; }

    // The user's character at `position` (from 1).
    constexpr void take(unsigned char c, std::uint64_t position, std::string_view separators)
    {
        unseparated.take(c, position, separators,
                         [this](unsigned char kept, std::uint64_t where) { keep(kept, where); });
    }

    // The end of the text.
    constexpr void finish()
    {
        unseparated.finish([this](unsigned char kept, std::uint64_t where) { keep(kept, where); });
    }

    Unseparated unseparated{};

private:
    constexpr void keep(unsigned char c, std::uint64_t position)
    {
        if (size == chars.size()) {
            more = true;
            return;
        }
        chars[size] = static_cast<char>(upper(c));
        at[size++] = position;
    }
};

// The user's text itself, when compacting it would change nothing: no
// separator, no small letter, no more characters than any identifier has.
// It reads as a Compact does, without the copy.
struct Plain {
    struct Positions {
        constexpr std::uint64_t operator[](std::size_t index) const { return index + 1; }
    };

    std::string_view chars;
    Positions at{};
    std::size_t size = chars.size();
    bool more = false;

    [[nodiscard]] constexpr std::string_view view() const { return chars; }
};

constexpr bool is_plain(std::string_view text, std::string_view separators)
{
    return text.size() <= longest_identifier && std::none_of(text.begin(), text.end(), [separators](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return (byte >= 'a' && byte <= 'z') || byte == no_break_lead || is_separator(byte, separators);
           });
}

constexpr Compact compact_text(std::string_view text, std::string_view separators)
{
    Compact compact;
    for (std::size_t i = 0; i < text.size() && !compact.more; ++i) {
        compact.take(static_cast<unsigned char>(text[i]), i + 1, separators);
    }
    compact.finish();
    return compact;
}

// What an identifier comes to: the check of its data, or whether a code is
// valid, or why it is refused and where.
struct Judged {
    Refusal refusal = Refusal::none;
    std::uint64_t position = 0;  // among the user's characters, from 1; 0 when no one is to blame
    unsigned char byte = 0;
    int value = 0;
    CheckText check{};
    bool valid = false;
};

// Whether the data is fed with its check or without it.
enum class Whole : std::uint8_t { data, code };

// The lengths an identifier's complete code may have, for messages: a list,
// or a range where the list is empty.
struct Lengths {
    std::array<std::uint8_t, 8> list{};
    std::size_t count = 0;
    std::uint8_t shortest = 0;
    std::uint8_t longest = 0;

    constexpr void add(std::uint8_t length)
    {
        std::size_t at = 0;
        while (at < count && list[at] < length) {
            ++at;
        }
        if (at < count && list[at] == length) {
            return;
        }
        for (std::size_t k = count; k > at; --k) {
            list[k] = list[k - 1];
        }
        list[at] = length;
        ++count;
    }
};

template <Engine Algorithm>
struct Identifier {
    static constexpr Kind kind = Algorithm::kind;
    static constexpr std::size_t width = check_width<Algorithm>;

    const Algorithm &algorithm;
    std::array<std::uint8_t, 4> lengths;  // of the complete code; 0 ends the list
    std::uint8_t shortest;                // with `longest`, a range where `lengths` is empty
    std::uint8_t longest;
    std::array<Run, 3> runs;
    std::array<std::string_view, 2> prefixes;  // one of them begins the code, unless both are empty
    CheckPlace place;
    std::string_view separators;
    std::uint8_t group;  // printed in groups of this many characters; 0: as compacted
    char group_separator;
    // The check is computed over the data with its first two characters
    // moved to its end (an IBAN's country code).
    bool country_last;
    // A code that begins with a digit is all digits (SEDOL).
    bool digit_first_means_digits;
    // The country codes its first two characters may be, each perhaps with
    // its own length and structure (IBAN); any two letters where there are
    // none. A pointer and a count: std::span's class costs every includer.
    const Country *countries;
    std::size_t country_count;
    // Printed with a separator after these many characters, where the
    // groups are not of one size (a container number's 4, 6 and 1); zeros
    // end the list.
    std::array<std::uint8_t, 3> breaks = {};

    [[nodiscard]] constexpr std::uint64_t data_limit_of() const { return longest - width; }

    [[nodiscard]] constexpr Lengths lengths_of() const
    {
        Lengths all{.shortest = shortest, .longest = longest};
        // NOLINTNEXTLINE(modernize-loop-convert): indexed for GCC 12, as below
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            if (lengths[i] != 0) {
                all.add(lengths[i]);
            }
        }
        return all;
    }

    // The length of the code for the country its first two characters
    // name; 0 where the country has no length of its own, or is none.
    [[nodiscard]] constexpr std::size_t country_length(std::string_view compact) const
    {
        if (country_count == 0 || compact.size() < 2) {
            return 0;
        }
        const std::size_t found = find_country(countries, country_count, compact[0], compact[1]);
        return found == country_count ? 0 : countries[found].length;
    }

    // The prefixes that may begin a code of `length` characters.
    [[nodiscard]] constexpr std::array<std::string_view, 2> prefixes_of(std::size_t /*length*/) const
    {
        return prefixes;
    }

    [[nodiscard]] constexpr bool length_fits(std::size_t length) const
    {
        if (lengths[0] == 0) {
            return length >= shortest && length <= longest;
        }
        // Loops here are indexed: GCC 12 takes a range-for's copy of a
        // member for a write to the constant in constant expressions.
        // NOLINTNEXTLINE(modernize-loop-convert): indexed for GCC 12, as above
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            if (lengths[i] != 0 && lengths[i] == length) {
                return true;
            }
        }
        return false;
    }

    // What the code's character at `index` takes: by the country's
    // structure after the country code and check digits, where it has one.
    [[nodiscard]] constexpr Takes takes_at(std::size_t index, std::string_view structure = {}) const
    {
        if (!structure.empty() && index >= 4) {
            return takes_of_kind(structure_kind(structure, index - 4));
        }
        // NOLINTNEXTLINE(modernize-loop-convert): indexed for GCC 12, as above
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (index >= runs[i].from && index < runs[i].to) {
                return runs[i].what;
            }
        }
        return Takes::digit;
    }

    // The check of the data, compacted, in the code's order.
    [[nodiscard]] constexpr int check_of(std::string_view data) const
    {
        if (country_last && data.size() >= 2) {
            // Views made from the pointer: substr's range check would call
            // the C++ runtime, which kelvorn_ext.dll has not got.
            return check_of_parts(std::string_view(data.data() + 2, data.size() - 2), std::string_view(data.data(), 2));
        }
        return check_of_parts(data, {});
    }

    // The check of data summed in two parts, `first` then `second`.
    [[nodiscard]] constexpr int check_of_parts(std::string_view first, std::string_view second) const
    {
        typename Algorithm::State state = start_state(algorithm);
        // Every character has been judged one the algorithm takes.
        algorithm.add_text(state, 0, first);
        algorithm.add_text(state, first.size(), second);
        return algorithm.check_value(state, first.size() + second.size(), Mode::remainder);
    }

    [[nodiscard]] constexpr Judged judge(std::string_view text, Whole whole) const
    {
        if (is_plain(text, separators)) {
            return judge(Plain{text}, whole);
        }
        return judge(compact_text(text, separators), whole);
    }

    // Judges data (without its check) or a complete code, compacted (a
    // Compact, or a Plain text).
    template <typename Kept>
    [[nodiscard]] constexpr Judged judge(const Kept &compact, Whole whole) const
    {
        const std::size_t extra = whole == Whole::data ? width : 0;  // the code is the data and its check
        const auto refuse = [&compact](Refusal why, std::size_t index) {
            return Judged{.refusal = why,
                          .position = compact.at[index],
                          .byte = static_cast<unsigned char>(compact.chars[index])};
        };
        // Digits alone, as most codes come, where every position takes a
        // digit: none of the checks of characters below can refuse them.
        const std::string_view view = compact.view();
        const bool digits = is_digit_only() && std::all_of(view.begin(), view.end(), [](char c) {
                                return is_digit(static_cast<unsigned char>(c));
                            });
        // Characters no position takes.
        for (std::size_t i = 0; !digits && i < compact.size; ++i) {
            const auto c = static_cast<unsigned char>(compact.chars[i]);
            if (!takes_anywhere(c)) {
                return refuse(is_digit_only() ? Refusal::not_a_digit : Refusal::not_in_set, i);
            }
        }
        if (compact.size == 0) {
            return {.refusal = whole == Whole::data ? Refusal::empty : Refusal::too_short};
        }
        // The country, where the first two characters are letters (others
        // are refused in their place below): its length and structure, where
        // it has them, else the identifier's own lengths and runs.
        std::size_t own_length = 0;
        std::string_view structure;
        if (country_count != 0 && compact.size >= 2 &&
            takes(Takes::letter, static_cast<unsigned char>(compact.chars[0])) &&
            takes(Takes::letter, static_cast<unsigned char>(compact.chars[1]))) {
            const std::size_t found = find_country(countries, country_count, compact.chars[0], compact.chars[1]);
            if (found == country_count) {
                return refuse(Refusal::unknown_country, 0);
            }
            own_length = countries[found].length;
            structure = countries[found].structure;
        }
        const bool fits = own_length != 0 ? compact.size + extra == own_length : length_fits(compact.size + extra);
        if (compact.more || !fits) {
            // Too many: the first character past the longest is to blame.
            const std::size_t past = (own_length != 0 ? own_length : static_cast<std::size_t>(longest)) - extra;
            if (compact.size > past) {
                return refuse(Refusal::wrong_length, past);
            }
            return Judged{.refusal = Refusal::wrong_length, .position = 0, .byte = 0, .value = 0, .check = {}};
        }
        const std::size_t length = compact.size + extra;
        const std::size_t at = check_index(place, length, width);
        // Each position's own characters; the check's are the algorithm's.
        for (std::size_t i = 0; !digits && i < compact.size; ++i) {
            const std::size_t index = i < at || whole == Whole::code ? i : i + width;
            const auto c = static_cast<unsigned char>(compact.chars[i]);
            const bool in_check = whole == Whole::code && index >= at && index < at + width;
            if (in_check ? !may_stand_for_check(algorithm, c) : !takes(takes_at(index, structure), c)) {
                const bool digit =
                    in_check ? Algorithm::kind != Kind::characters : takes_at(index, structure) == Takes::digit;
                return refuse(digit ? Refusal::not_a_digit : Refusal::not_in_set, i);
            }
        }
        if (digit_first_means_digits && is_digit(static_cast<unsigned char>(compact.chars[0]))) {
            for (std::size_t i = 0; i < compact.size; ++i) {
                if (!is_digit(static_cast<unsigned char>(compact.chars[i]))) {
                    return refuse(Refusal::not_a_digit, i);
                }
            }
        }
        if (!has_prefix(compact.view())) {
            return refuse(Refusal::wrong_component, 0);
        }
        // The data: the code without its check, copied only when the check
        // stands inside it (an IBAN's).
        const std::string_view kept = compact.view();
        std::array<char, longest_identifier + 1> copy{};
        std::string_view data = kept;
        if (whole == Whole::code) {
            std::size_t size = 0;
            for (std::size_t i = 0; i < compact.size; ++i) {
                if (i < at || i >= at + width) {
                    copy[size++] = compact.chars[i];
                }
            }
            data = at + width == compact.size ? std::string_view(kept.data(), at) : std::string_view(copy.data(), size);
        }
        const int value = check_of(data);
        Judged judged{.value = value, .check = check_text(algorithm, value)};
        if (whole == Whole::code) {
            judged.valid = stands_at(kept, at, judged.check);
        }
        return judged;
    }

    // Digits alone, as most codes come, where every position of the data
    // takes a digit and the check ends the code (a digit, or a character
    // of the algorithm's own, such as an ISBN-10's X): judged as judge()
    // does, with no Judged built. The check value of data, or whether a
    // code is valid (1 or 0); not_accepted where judge() has more to say.
    [[nodiscard]] constexpr int accepted(std::string_view text, Whole whole) const
    {
        if (country_count != 0) {
            return accepted_with_country(text, whole);
        }
        const std::size_t extra = whole == Whole::data ? width : 0;
        if (!data_is_digits() || place != CheckPlace::last || text.empty() || text.size() > longest ||
            !length_fits(text.size() + extra) || !has_prefix(text)) {
            return not_accepted;
        }
        const std::size_t data_size = text.size() - (width - extra);
        if (!all_digits(std::string_view(text.data(), data_size))) {
            return not_accepted;
        }
        for (std::size_t k = data_size; k < text.size(); ++k) {
            const auto c = static_cast<unsigned char>(text[k]);
            if (!is_digit(c) && !may_stand_for_check(algorithm, c)) {
                return not_accepted;
            }
        }
        // Digits in the code's order: no country code to move.
        const int value = check_of_digits(algorithm, std::string_view(text.data(), data_size));
        if (whole == Whole::data) {
            return value;
        }
        return stands_at(text, data_size, check_text(algorithm, value)) ? 1 : 0;
    }

    // The code, the data compacted with its check in place, into `out`,
    // which holds code_size() bytes.
    [[nodiscard]] constexpr std::size_t code_size(std::string_view data) const
    {
        return compact_text(data, separators).size + width;
    }

    [[nodiscard]] constexpr std::size_t complete_into(std::string_view text, const Judged &judged,
                                                      std::span<char> out) const
    {
        const Compact compact = compact_text(text, separators);
        const std::size_t length = compact.size + width;
        const std::size_t at = check_index(place, length, width);
        std::size_t o = 0;
        for (std::size_t i = 0; i <= compact.size; ++i) {
            if (i == at) {
                for (std::size_t k = 0; k < width; ++k) {
                    out[o++] = judged.check.characters[k];
                }
            }
            if (i < compact.size) {
                out[o++] = compact.chars[i];
            }
        }
        return length;
    }

private:
    // Whether `check` stands in `code` at `at`. Compared a character at a
    // time: string_view's == calls memcmp, which kelvorn_ext.dll has not got.
    [[nodiscard]] constexpr bool stands_at(std::string_view code, std::size_t at, const CheckText &check) const
    {
        bool same = true;
        for (std::size_t k = 0; k < width; ++k) {
            same = same && code[at + k] == check.characters[k];
        }
        return same;
    }

    // A code whose country's structure says what each of its characters
    // takes, its check digits after the country code (an IBAN's), in
    // capitals and without separators: judged as judge() does, with no
    // Judged built; not_accepted where judge() has more to say.
    [[nodiscard]] constexpr int accepted_with_country(std::string_view text, Whole whole) const
    {
        const auto at_is = [text](std::size_t i, Takes what) {
            return takes(what, static_cast<unsigned char>(text[i]));
        };
        if (place != CheckPlace::after_country || !country_last || text.size() < 2 || text.size() > longest ||
            !at_is(0, Takes::letter) || !at_is(1, Takes::letter)) {
            return not_accepted;
        }
        const std::size_t found = find_country(countries, country_count, text[0], text[1]);
        const std::size_t extra = whole == Whole::data ? width : 0;
        if (found == country_count || countries[found].structure.empty() ||
            text.size() + extra != countries[found].length) {
            return not_accepted;
        }
        // In a code, the check digits; then the rest, run by run of the
        // structure, which the country's length holds.
        const std::size_t rest = whole == Whole::code ? 2 + width : 2;
        for (std::size_t k = 2; k < rest; ++k) {
            if (!at_is(k, Takes::digit)) {
                return not_accepted;
            }
        }
        const std::string_view structure = countries[found].structure;
        std::size_t at = rest;
        for (std::size_t s = 0; s < structure.size();) {
            const Count count = count_at(structure, s);
            if (count.end + 1 >= structure.size() || at + count.value > text.size()) {
                return not_accepted;  // a structure the length does not hold: the full path says so
            }
            const Takes what = takes_of_kind(structure[count.end + 1]);
            for (std::size_t n = 0; n < count.value; ++n, ++at) {
                if (!at_is(at, what)) {
                    return not_accepted;
                }
            }
            s = count.end + 2;
        }
        if (at != text.size()) {
            return not_accepted;
        }
        const int value =
            check_of_parts(std::string_view(text.data() + rest, text.size() - rest), std::string_view(text.data(), 2));
        if (whole == Whole::data) {
            return value;
        }
        return stands_at(text, 2, check_text(algorithm, value)) ? 1 : 0;
    }

    // One of the prefixes begins the code, where it has any.
    [[nodiscard]] constexpr bool has_prefix(std::string_view code) const
    {
        bool begins = prefixes[0].empty();
        // NOLINTNEXTLINE(modernize-loop-convert): indexed for GCC 12, as above
        for (std::size_t p = 0; p < prefixes.size(); ++p) {
            begins = begins || (!prefixes[p].empty() && starts_with(code, prefixes[p]));
        }
        return begins;
    }

    [[nodiscard]] constexpr bool takes_anywhere(unsigned char c) const
    {
        if (may_stand_for_check(algorithm, c) || takes(Takes::digit, c)) {
            return true;
        }
        // NOLINTNEXTLINE(modernize-loop-convert): indexed for GCC 12, as above
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].from != runs[i].to && takes(runs[i].what, c)) {
                return true;
            }
        }
        return false;
    }

    // Every position of the data takes a digit.
    [[nodiscard]] constexpr bool data_is_digits() const
    {
        // NOLINTNEXTLINE(modernize-loop-convert): indexed for GCC 12, as above
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].from != runs[i].to && runs[i].what != Takes::digit) {
                return false;
            }
        }
        return true;
    }

    // And the check is a digit too.
    [[nodiscard]] constexpr bool is_digit_only() const
    {
        return data_is_digits() && Algorithm::kind != Kind::characters;
    }
};

// An identifier that is one of two formats, told apart by length (ISBN:
// ISBN-10 or ISBN-13).
template <typename First, typename Second>
struct EitherIdentifier {
    static constexpr Kind kind = First::kind;
    static constexpr std::size_t width = First::width;
    static_assert(First::width == Second::width);

    const First &first;
    const Second &second;

    [[nodiscard]] constexpr std::string_view separators_of() const { return first.separators; }
    [[nodiscard]] constexpr std::uint64_t data_limit_of() const
    {
        return std::max(first.data_limit_of(), second.data_limit_of());
    }

    [[nodiscard]] constexpr Lengths lengths_of() const
    {
        Lengths all = first.lengths_of();
        const Lengths more = second.lengths_of();
        for (std::size_t i = 0; i < more.count; ++i) {
            all.add(more.list[i]);
        }
        all.shortest = std::min(all.shortest, more.shortest);
        all.longest = std::max(all.longest, more.longest);
        return all;
    }

    [[nodiscard]] constexpr std::size_t country_length(std::string_view compact) const
    {
        return first.country_length(compact);
    }

    [[nodiscard]] constexpr std::array<std::string_view, 2> prefixes_of(std::size_t length) const
    {
        return second.length_fits(length) ? second.prefixes : first.prefixes;
    }

    template <typename Kept>
    [[nodiscard]] constexpr Judged judge(const Kept &compact, Whole whole) const
    {
        const std::size_t length = compact.size + (whole == Whole::data ? width : 0);
        return second.length_fits(length) && !compact.more ? second.judge(compact, whole) : first.judge(compact, whole);
    }

    [[nodiscard]] constexpr int accepted(std::string_view text, Whole whole) const
    {
        const std::size_t length = text.size() + (whole == Whole::data ? width : 0);
        return second.length_fits(length) ? second.accepted(text, whole) : first.accepted(text, whole);
    }

    [[nodiscard]] constexpr Judged judge(std::string_view text, Whole whole) const
    {
        if (is_plain(text, first.separators)) {
            return judge(Plain{text}, whole);
        }
        return judge(compact_text(text, first.separators), whole);
    }

    [[nodiscard]] constexpr std::size_t code_size(std::string_view data) const { return first.code_size(data); }

    [[nodiscard]] constexpr std::size_t complete_into(std::string_view text, const Judged &judged,
                                                      std::span<char> out) const
    {
        return first.complete_into(text, judged, out);
    }
};

// What every identifier provides: its kind and the width of its check, a
// judge of data or of a code, whole or compacted, and its tight path for
// digits alone.
template <typename E>
concept IdentifierEngine = requires(const E &identifier, std::string_view text, const Compact &compact)
{
    {
        E::kind
        } -> std::convertible_to<Kind>;
    {
        identifier.judge(text, Whole::code)
        } -> std::same_as<Judged>;
    {
        identifier.accepted(text, Whole::code)
        } -> std::same_as<int>;
    {
        identifier.judge(compact, Whole::code)
        } -> std::same_as<Judged>;
    {
        identifier.data_limit_of()
        } -> std::convertible_to<std::uint64_t>;
};

// The separators an identifier passes over.
template <typename E>
constexpr std::string_view separators_of(const E &identifier)
{
    if constexpr (requires { identifier.separators_of(); }) {
        return identifier.separators_of();
    } else {
        return identifier.separators;
    }
}

}  // namespace kelvorn::detail
