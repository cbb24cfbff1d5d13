// The C++ API in constant expressions: every scheme found by name, then
// checked, completed, verified and streamed through its registry entry at
// compile time, over its worked example and over 1,000 bytes, and refusals
// with their positions. A wrong answer stops the build; the same tables run
// again at run time through the compiled calls on a Scheme.

#include <gtest/gtest.h>

#include <kelvorn/kelvorn.hpp>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kelvorn::detail {
namespace {

// Each table: codes of two capitals, in order, none twice; each IBAN's
// length its country code, check digits and BBAN, with a structure of the
// three kinds only.
constexpr bool well_made(const Country *table, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const Country &country = table[i];
        const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
        if (country.code[2] != '\0' || !capital(country.code[0]) || !capital(country.code[1])) {
            return false;
        }
        if (i > 0 && !(table[i - 1].code[0] < country.code[0] ||
                       (table[i - 1].code[0] == country.code[0] && table[i - 1].code[1] < country.code[1]))) {
            return false;
        }
        if (country.length != 0 && structure_length(country.structure) + 4 != country.length) {
            return false;
        }
        for (std::size_t at = 0; at < country.structure.size();) {
            const Count count = count_at(country.structure, at);
            if (count.value == 0 || count.end + 1 >= country.structure.size() || country.structure[count.end] != '!') {
                return false;
            }
            const char kind = country.structure[count.end + 1];
            if (kind != 'n' && kind != 'a' && kind != 'c') {
                return false;
            }
            at = count.end + 2;
        }
    }
    return true;
}

static_assert(well_made(iban_countries, std::size(iban_countries)), "an IBAN country out of order or ill made");
static_assert(well_made(isin_countries, std::size(isin_countries)), "an ISIN country out of order or ill made");

}  // namespace
}  // namespace kelvorn::detail

namespace kelvorn::test {
namespace {

struct Worked {
    std::string_view scheme;
    std::string_view data;
    std::string_view mode;
    int value;
    std::string_view code;
};

// Worked out by hand from each scheme's rule.
constexpr Worked worked[] = {
    {"7CHK", "12345", "sr", 3, "123453"},  // 12345 = 7 * 1763 + 4
    {"7CHK", "12345", "dr", 4, "123454"},
    {"7CHKtavex", "1234567890", "dr", 2, "12345678902"},  // 12345678900 = 7 * 1763668414 + 2
    {"9CHK", "12345", "dr", 6, "123456"},                 // the digit sum 15
    {"9CHK", "12345", "sr", 3, "123453"},
    {"Loons", "7992739871", "", 3, "79927398713"},
    {"M10W21", "7992739871", "", 5, "79927398715"},
    {"M10W31", "400638133393", "", 1, "4006381333931"},
    {"M11W2_7", "123456789", "", 2, "1234567892"},
    {"M11W1_0", "12345678901", "", 8, "123456789018"},
    {"WM11", "11111111", "", 3, "111111113"},
    {"W12", "7992739871", "", 6, "79927398716"},
    {"M16", "A1234B", "", 5, "A12345B"},   // 16 + 1 + 2 + 3 + 4 + 17 = 43 = 2 * 16 + 11
    {"M43", "CODE39", "", 32, "CODE39W"},  // 12 + 24 + 13 + 14 + 3 + 9 = 75 = 43 + 32
};

// The calls on one scheme: through its registry entry, which constant
// expressions run, and its incremental form; or through the compiled
// library, on a Scheme, and a Stream.
template <typename Entry>
struct ByEntry {
    constexpr explicit ByEntry(const Entry &row) : entry(row) {}

    const Entry &entry;

    [[nodiscard]] constexpr CheckPlace place() const { return detail::place_of(entry.engine); }
    [[nodiscard]] constexpr Check check(std::string_view data, Options options) const
    {
        return kelvorn::check(entry, data, options);
    }
    [[nodiscard]] constexpr Verdict verify(std::string_view code, Options options) const
    {
        return kelvorn::verify(entry, code, options);
    }
    [[nodiscard]] constexpr Completion complete(std::string_view data, std::span<char> out, Options options) const
    {
        return kelvorn::complete(entry, data, out, options);
    }
    [[nodiscard]] constexpr auto stream(Options options, Fed fed) const
    {
        using E = typename Entry::Engine;
        return typename detail::FormOf<E>::type(entry, detail::settle(E::kind, entry.exported(), options),
                                                options.reading, fed);
    }
};

struct ByScheme {
    Scheme scheme;

    [[nodiscard]] CheckPlace place() const { return scheme.info().place; }
    [[nodiscard]] Check check(std::string_view data, Options options) const
    {
        return kelvorn::check(scheme, data, options);
    }
    [[nodiscard]] Verdict verify(std::string_view code, Options options) const
    {
        return kelvorn::verify(scheme, code, options);
    }
    [[nodiscard]] Completion complete(std::string_view data, std::span<char> out, Options options) const
    {
        return kelvorn::complete(scheme, data, out, options);
    }
    [[nodiscard]] Stream stream(Options options, Fed fed) const { return Stream(scheme, options, fed); }
};

// `use(ByEntry{entry})` for the entry of the scheme named `name`, which
// must be known.
template <typename Use>
constexpr auto by_entry(std::string_view name, Use use)
{
    return detail::with_entry(find(name).index(), [&](const auto &entry) { return use(ByEntry{entry}); });
}

constexpr Check entry_check(std::string_view name, std::string_view data, Options options = {})
{
    return by_entry(name, [&](const auto &calls) { return calls.check(data, options); });
}

constexpr Verdict entry_verify(std::string_view name, std::string_view code, Options options = {})
{
    return by_entry(name, [&](const auto &calls) { return calls.verify(code, options); });
}

// The check, the complete code and its verdict; the same fed in pieces of
// one and two bytes; and any other check character makes it invalid.
template <typename Calls>
constexpr bool holds(const Worked &row, const Calls &calls)
{
    const Options options{row.mode};
    const Check result = calls.check(row.data, options);
    std::array<char, 32> out{};
    const Completion completion = calls.complete(row.data, out, options);
    const std::size_t place = check_index(calls.place(), row.code.size());
    if (!result || result.value != row.value || result.characters[0] != row.code[place] || !completion ||
        std::string_view(out.data(), completion.size) != row.code || !calls.verify(row.code, options)) {
        return false;
    }
    auto data = calls.stream(options, Fed::data);
    auto code = calls.stream(options, Fed::code);
    for (std::size_t at = 0; at < row.code.size(); at += 2) {
        data.feed(row.data.substr(std::min(at, row.data.size()), 2));
        code.feed(row.code.substr(at, 1));
        code.feed(row.code.substr(at + 1, 1));
    }
    if (data.check().text() != result.text() || !code.verify()) {
        return false;
    }
    std::array<char, 32> wrong{};
    for (std::size_t i = 0; i < row.code.size(); ++i) {
        wrong[i] = row.code[i];
    }
    wrong[place] = wrong[place] == '1' ? '2' : '1';
    const Verdict verdict = calls.verify(std::string_view(wrong.data(), row.code.size()), options);
    return verdict.refusal == Refusal::none && !verdict.valid;
}

constexpr bool all_hold()
{
    for (const Worked &row : worked) {
        if (!find(row.scheme) || !by_entry(row.scheme, [&](const auto &calls) { return holds(row, calls); })) {
            return false;
        }
    }
    return true;
}

static_assert(all_hold(), "a worked example does not hold at compile time");

// Every scheme over 1,000 equal bytes, worked out by hand.
template <char c>
constexpr auto thousand = [] {
    std::array<char, 1000> bytes{};
    bytes.fill(c);
    return bytes;
}();

constexpr int check_of_thousand(std::string_view scheme, std::string_view data, std::string_view mode = {})
{
    return entry_check(scheme, data, {mode}).value;
}

constexpr std::string_view ones(thousand<'1'>.data(), 1000);
constexpr std::string_view nines(thousand<'9'>.data(), 1000);
constexpr std::string_view zeds(thousand<'Z'>.data(), 1000);
constexpr std::string_view bees(thousand<'B'>.data(), 1000);

static_assert(check_of_thousand("7CHK", ones, "dr") == 5);       // 10^6 = 1 mod 7, so R(1000) = R(4) = 1111 = 5 mod 7
static_assert(check_of_thousand("7CHKtavex", ones, "dr") == 2);  // its first 11: R(11) = R(5) = 11111 = 2 mod 7
static_assert(check_of_thousand("9CHK", ones, "dr") == 1);       // digit sum 1000
static_assert(check_of_thousand("Loons", nines) == 0);           // 500 * 9 folded + 500 * 9
static_assert(check_of_thousand("M10W21", nines) == 0);          // 500 * 18 + 500 * 9 = 13500
static_assert(check_of_thousand("M10W31", ones) == 0);           // 500 * 3 + 500 * 1 = 2000
static_assert(check_of_thousand("M11W2_7", ones) == 3);          // 166 * 27 + 2 + 3 + 4 + 5 = 4496 = 8 mod 11
static_assert(check_of_thousand("M11W1_0", ones) == 0);          // 1 + 2 + ... + 1000 = 500500 = 11 * 45500
static_assert(check_of_thousand("W12", nines) == 0);             // 500 * 9 + 500 * 9 = 9000
static_assert(check_of_thousand("M16", bees) == 8);              // 1000 * 17 = 17000 = 16 * 1062 + 8: 16 - 8 = 8
static_assert(check_of_thousand("M43", zeds) == 41);             // 1000 * 35 = 35000 = 43 * 813 + 41

// WM11 has no check of 1,000 digits, and refusals say where.
static_assert(entry_check("WM11", ones).refusal == Refusal::too_long);
static_assert(entry_check("WM11", ones).position == 12);
static_assert(entry_check("Loons", "79927398a1").position == 9);
static_assert(entry_check("M43", "CODE 39 x").refusal == Refusal::not_in_set);
static_assert(entry_check("M43", "CODE 39 x").position == 9);
static_assert(entry_verify("Loons", "7").refusal == Refusal::too_short);
static_assert(entry_check("7CHK", "12345").refusal == Refusal::bad_mode);
static_assert(entry_check("Loons", "", {.reading = Reading::strict}).refusal == Refusal::empty);
static_assert(entry_check("Loons", "1234567890123", {.reading = Reading::as_export}).position == 13);
static_assert(find("check_digit_m11w2_7").ordinal() == 7 && !find("check_digit_") && !find("lunh"));

// Each registry entry's worked example holds: its check, its complete code,
// and the verdict on that code.
template <const auto &entry>
constexpr bool example_holds()
{
    const Example &example = entry.example;
    const Options options{example.mode};
    const Check result = check(entry, example.data, options);
    std::array<char, 32> code{};
    const Completion completion = complete(entry, example.data, code, options);
    return result && result.text() == example.check && completion &&
           std::string_view(code.data(), completion.size) == example.code && verify(entry, example.code, options).valid;
}

template <std::size_t... at>
constexpr bool examples_hold(std::index_sequence<at...>)
{
    return (example_holds<entry_at<at>()>() && ...);
}

static_assert(examples_hold(std::make_index_sequence<scheme_count>{}), "a scheme's worked example does not hold");
static_assert(check(entries::luhn, "7992739871").value == 3);
static_assert(check(entries::luhn, "79927398a1").refusal == Refusal::not_a_digit);
static_assert(check(entries::luhn, "79927398a1").position == 9 && check(entries::luhn, "79927398a1").byte == 'a');
static_assert(check(entries::luhn, "79927398a1", {.reading = Reading::lax}).value ==
              check(entries::luhn, "7992739801").value);
static_assert(verify(entries::luhn, "4111111111111111").valid);
static_assert(find("LUHN") == find("check_digit_Loons") && find("4") == find("loons"));
static_assert(check(entries::code39, "**************", {.reading = Reading::as_export}).refusal == Refusal::too_long);
// As the export: the text ends at its first NUL.
static_assert(check(entries::mod10_weights31,
                    std::string_view("1\0"
                                     "2",
                                     3),
                    {.reading = Reading::as_export})
                  .value == 7);

// An IBAN through its entry: the country's own length and structure, the
// check digits third and fourth, positions among the user's characters.
static_assert(verify(entries::iban, "gb82 west 1234 5698 7654 32").valid);
static_assert(!verify(entries::iban, "GB82 WEST 1234 5698 7654 33").valid);
static_assert(check(entries::iban, "GB WEST 1234 5698 7654 32").value == 82);
static_assert(verify(entries::iban, "QQ82 WEST 1234 5698 7654 32").refusal == Refusal::unknown_country);
static_assert(verify(entries::iban, "GB82 WEST 1234 5698 7654 3").refusal == Refusal::wrong_length);
static_assert(verify(entries::iban, "GB82 WE5T 1234 5698 7654 32").refusal == Refusal::not_in_set &&
              verify(entries::iban, "GB82 WE5T 1234 5698 7654 32").position == 8);
static_assert(verify(entries::isin, "QQ0378331005").refusal == Refusal::unknown_country);

TEST(CppApiConstexpr, TheWorkedExamplesHoldAtRunTimeToo)
{
    for (const Worked &row : worked) {
        EXPECT_TRUE(holds(row, ByScheme{find(row.scheme)})) << row.scheme << ' ' << row.data;
    }
    EXPECT_EQ(check(find("M43"), zeds).value, 41);
    EXPECT_EQ(check(find("WM11"), ones).position, 12);
}

// A name no scheme has answers every call with its refusal.
TEST(CppApiConstexpr, AnUnknownSchemeRefusesEveryCall)
{
    const Scheme unknown = find("lunh");
    std::array<char, 16> out{};
    EXPECT_EQ(check(unknown, "7992739871").refusal, Refusal::unknown_scheme);
    EXPECT_EQ(verify(unknown, "79927398713").refusal, Refusal::unknown_scheme);
    EXPECT_EQ(complete(unknown, "7992739871", out).refusal, Refusal::unknown_scheme);
    EXPECT_EQ(Stream(unknown).check().refusal, Refusal::unknown_scheme);
}

// Why, in the words every face gives.
TEST(CppApiConstexpr, ExplainGivesTheSentence)
{
    const auto says = [](std::string_view scheme, std::string_view code) {
        const Scheme found = find(scheme);
        return std::string(explain(found, code, verify(found, code)).view());
    };
    EXPECT_EQ(says("iban", "GB82 WEST 1234 5698 7654 3"), "the code has 21 characters; iban has 22 for GB");
    EXPECT_EQ(says("luhn", "7992a"), "\"a\" at position 5 is not a digit");
    EXPECT_EQ(says("isbn", "978-0-306-40615-8"), "the check digit is not the right one");
}

}  // namespace
}  // namespace kelvorn::test
