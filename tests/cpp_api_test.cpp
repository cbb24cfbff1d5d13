// The C++ API (<kelvorn/kelvorn.hpp>) against the plain model: check,
// complete and verify far beyond the exports' limits, the three ways of
// reading data (as_export against the exports themselves), the incremental
// form fed in pieces, each refusal's reason and position, and finding a
// scheme by name. The expected answers come from the model and from the
// tests' own export list, never from the registry.

#include <gtest/gtest.h>

#include <kelvorn/kelvorn.hpp>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/model.hpp"
#include "support/exports.hpp"
#include "support/text_generator.hpp"

namespace kelvorn {

// Reasons by name in failure messages.
void PrintTo(Refusal refusal, std::ostream *os) { *os << describe(refusal); }

namespace test {
namespace {

constexpr std::array readings = {Reading::strict, Reading::lax, Reading::as_export};

const char *name_of(Reading reading)
{
    return reading == Reading::strict ? "strict" : reading == Reading::lax ? "lax" : "as_export";
}

bool takes_mode(int ordinal) { return export_list[ordinal - 1].arguments == Arguments::text_and_mode; }

std::vector<std::string> modes_of(int ordinal)
{
    return takes_mode(ordinal) ? std::vector<std::string>{"dr", "sr"} : std::vector<std::string>{""};
}

bool mode_fits(int ordinal, const std::string &mode)
{
    return takes_mode(ordinal) ? mode == "dr" || mode == "sr" : mode.empty();
}

// Where a complete code carries its check character: Codabar's stands in
// front of the stop character.
std::size_t check_index(int ordinal, std::size_t code_size)
{
    return ordinal == 11 && code_size >= 2 ? code_size - 2 : code_size - 1;
}

// An answer as one line, so that a failure shows all of it.
std::string refused(Refusal refusal, std::uint64_t position)
{
    return "refused: " + std::string(describe(refusal)) + " at " + std::to_string(position);
}

std::string show(const Check &check)
{
    return check ? "check " + std::to_string(check.value) + " '" + std::string(check.text()) + "'"
                 : refused(check.refusal, check.position);
}

std::string show(const Verdict &verdict)
{
    return verdict.refusal != Refusal::none ? refused(verdict.refusal, verdict.position)
           : verdict.valid                  ? "valid"
                                            : "invalid";
}

// What the API should answer, from the model.
struct Expected {
    Refusal refusal = Refusal::none;
    std::uint64_t position = 0;
    int value = 0;
    char character = '\0';
    std::string code = {};  // the complete code
    bool valid = false;

    std::string check() const
    {
        return refusal == Refusal::none ? "check " + std::to_string(value) + " '" + character + "'"
                                        : refused(refusal, position);
    }

    std::string verdict() const
    {
        return refusal != Refusal::none ? refused(refusal, position) : valid ? "valid" : "invalid";
    }
};

std::size_t limit_of(int ordinal, Reading reading)
{
    return reading == Reading::as_export ? model::export_limit(ordinal) : model::scheme_limit(ordinal);
}

// The check of `data`, refused at its first fault from the left: a byte
// outside the character set (or, read strictly, not a digit), or the first
// byte past the limit. A byte that is both is reported as outside the set,
// or as not a digit.
Expected expected_check(int ordinal, const std::string &data, const std::string &mode, Reading reading)
{
    // As the export does, data too long for it is refused for its length
    // before anything else is looked at.
    if (reading == Reading::as_export && data.size() > limit_of(ordinal, reading)) {
        return {Refusal::too_long, limit_of(ordinal, reading) + 1};
    }
    if (!mode_fits(ordinal, mode)) {
        return {Refusal::bad_mode};
    }
    const std::size_t limit = limit_of(ordinal, reading);
    const bool barcode = model::is_barcode(ordinal);
    const std::size_t stranger =
        barcode || reading == Reading::strict ? model::first_stranger(ordinal, data) : std::size_t{0};
    if (stranger != 0 && stranger - 1 <= limit) {
        return {barcode ? Refusal::not_in_set : Refusal::not_a_digit, stranger};
    }
    if (data.size() > limit) {
        return {Refusal::too_long, limit + 1};
    }
    if (data.empty() && reading == Reading::strict) {
        return {Refusal::empty};
    }
    const model::Code code = model::any_length(ordinal, data, mode);
    return {Refusal::none, 0, code.value, code.character, code.whole};
}

// The verdict on `code`: a fault of its data at its place in the code, or of
// its check character, whichever comes first; else whether the check
// character is the data's.
Expected expected_verdict(int ordinal, const std::string &code, const std::string &mode, Reading reading)
{
    // A code holds one byte more than its data: the first byte past that
    // is to blame.
    if (reading == Reading::as_export && code.size() > limit_of(ordinal, reading) + 1) {
        return {Refusal::too_long, limit_of(ordinal, reading) + 2};
    }
    if (!mode_fits(ordinal, mode)) {
        return {Refusal::bad_mode};
    }
    if (code.size() < (reading == Reading::strict ? 2U : 1U)) {
        return {Refusal::too_short};
    }
    const std::size_t at = check_index(ordinal, code.size());
    std::string data = code;
    data.erase(at, 1);
    Expected expected = expected_check(ordinal, data, mode, reading);
    if (expected.refusal != Refusal::none && expected.position > at) {
        ++expected.position;
    }
    const bool readable = model::members(ordinal).find(code[at]) != std::string::npos;
    // As the export, a code is valid when the export completes its data to
    // it: a check character of no value is no refusal, only wrong.
    const bool refusable = reading != Reading::as_export && (model::is_barcode(ordinal) || reading == Reading::strict);
    if (!readable && refusable && (expected.refusal == Refusal::none || expected.position > at + 1)) {
        return {model::is_barcode(ordinal) ? Refusal::not_in_set : Refusal::not_a_digit, at + 1};
    }
    expected.valid = readable && code[at] == expected.character;
    return expected;
}

// Pseudo-random members of a scheme's characters, the same on every run:
// 10,000,000 of them for each alphabet, made once.
const std::string &long_data(int ordinal)
{
    static std::array<std::string, 3> made;
    std::string &data = made[ordinal == 11 ? 1 : ordinal == 12 ? 2 : 0];
    if (data.empty()) {
        const std::string &members = model::members(ordinal);
        std::mt19937 random(20240601);
        data.resize(10'000'000);
        for (char &c : data) {
            c = members[random() % members.size()];
        }
    }
    return data;
}

// Each scheme a case of its own, named by its tag.
class EveryScheme : public testing::TestWithParam<int> {
protected:
    int ordinal() const { return GetParam(); }
    Scheme scheme() const { return all_schemes[static_cast<std::size_t>(GetParam()) - 1]; }
};

INSTANTIATE_TEST_SUITE_P(CppApi, EveryScheme, testing::Range(1, 13), [](const testing::TestParamInfo<int> &info) {
    std::string name = export_list[info.param - 1].name;
    return name.substr(std::string("check_digit_").size());
});

// ---------------------------------------------------------------------------
// Any length, with sums that cannot overflow: M11W1_0's weight at 10,000,000
// bytes is the position itself, and its sum passes 2^48.

TEST_P(EveryScheme, ChecksCompletesAndVerifiesAtAnyLength)
{
    const std::string &source = long_data(ordinal());
    for (const std::size_t length : {std::size_t{13}, std::size_t{256}, std::size_t{65'536}, std::size_t{10'000'000}}) {
        const std::string data = source.substr(0, length);
        for (const std::string &mode : modes_of(ordinal())) {
            const std::string context = data.substr(0, 20) + "... (" + std::to_string(length) + " bytes) " + mode;
            const Options options{mode};
            const Expected expected = expected_check(ordinal(), data, mode, Reading::strict);
            ASSERT_EQ(show(check(scheme(), data, options)), expected.check()) << context;

            // Exactly the complete code; nothing written past it.
            const std::string untouched(length + 9, '#');
            std::string out = untouched;
            const Completion completion = complete(scheme(), data, out, options);
            ASSERT_EQ(completion.refusal, expected.refusal) << context;
            if (!completion) {
                EXPECT_EQ(completion.position, expected.position) << context;
                EXPECT_EQ(out, untouched) << context;
                const std::string code = data + '0';
                EXPECT_EQ(show(verify(scheme(), code, options)),
                          expected_verdict(ordinal(), code, mode, Reading::strict).verdict())
                    << context;
                continue;
            }
            ASSERT_EQ(completion.size, length + 1) << context;
            ASSERT_TRUE(out.compare(0, length + 1, expected.code) == 0) << context;
            EXPECT_EQ(out.substr(length + 1), "########") << context;
            EXPECT_EQ(show(verify(scheme(), expected.code, options)), "valid") << context;

            // Any other check character makes the code invalid.
            std::string wrong = expected.code;
            const std::size_t at = check_index(ordinal(), wrong.size());
            const std::string &members = model::members(ordinal());
            wrong[at] = members[(members.find(wrong[at]) + 1) % 10];
            EXPECT_EQ(show(verify(scheme(), wrong, options)), "invalid") << context;
        }
    }
}

// WM11's weights end at position 11, and 7CHKtavex reads exactly 11 digits.
TEST_P(EveryScheme, ChecksEveryShortLength)
{
    TextGenerator generate(static_cast<unsigned>(ordinal()));
    for (std::size_t length = 1; length <= 24; ++length) {
        for (int round = 0; round < 50; ++round) {
            std::string data = long_data(ordinal()).substr(generate.pick(1000), length);
            for (const std::string &mode : modes_of(ordinal())) {
                EXPECT_EQ(show(check(scheme(), data, {mode})),
                          expected_check(ordinal(), data, mode, Reading::strict).check())
                    << data << ' ' << mode;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Strict, lax and as the export reads: the exports themselves are the
// oracle of as_export, called through the library.

TEST_P(EveryScheme, ReadsStrictlyLaxlyAndAsTheExport)
{
    const Export &exported = all_exports[static_cast<std::size_t>(ordinal()) - 1];
    TextGenerator generate(1000 + static_cast<unsigned>(ordinal()));
    for (int round = 0; round < 6000; ++round) {
        const std::string text = generate.text(15);
        const std::string mode = generate.mode(takes_mode(ordinal()));
        for (const Reading reading : readings) {
            const Options options{mode, reading};
            const std::string context = '"' + text + "\" mode \"" + mode + "\" " + name_of(reading);
            const Expected expected = expected_check(ordinal(), text, mode, reading);
            const Check checked = check(scheme(), text, options);
            ASSERT_EQ(show(checked), expected.check()) << context;

            std::array<char, 32> out{};
            const Completion completion = complete(scheme(), text, out, options);
            ASSERT_EQ(completion.refusal, expected.refusal) << context;
            if (completion) {
                ASSERT_EQ(std::string(out.data(), completion.size), expected.code) << context;
                ASSERT_EQ(show(verify(scheme(), expected.code, options)), "valid") << context;
            }
            ASSERT_EQ(show(verify(scheme(), text, options)), expected_verdict(ordinal(), text, mode, reading).verdict())
                << context;

            // The export takes no mode where the scheme takes none.
            if (reading != Reading::as_export || (!takes_mode(ordinal()) && !mode.empty())) {
                continue;
            }
            // Exactly the export's result, -1 included.
            if (exported.writes != nullptr) {
                std::array<char, 32> written{};
                const int result = exported.writes(text.c_str(), written.data());
                ASSERT_EQ(result == -1, !completion) << context;
                if (result == 0) {
                    ASSERT_EQ(std::string(out.data(), completion.size), written.data()) << context;
                }
            } else {
                const int result = exported.call(text.c_str(), mode.c_str());
                ASSERT_EQ(checked ? checked.value : -1, result) << context;
            }
        }
    }
}

// A mode the scheme does not take, or none where it needs one, is refused
// whatever the data and however it is read.
TEST_P(EveryScheme, RefusesAModeItDoesNotTake)
{
    const std::vector<std::string> wrong = takes_mode(ordinal()) ? std::vector<std::string>{"", "DR", "d", "dr "}
                                                                 : std::vector<std::string>{"dr", "sr", " "};
    std::array<char, 8> out{};
    for (const std::string &mode : wrong) {
        for (const Reading reading : readings) {
            const Options options{mode, reading};
            EXPECT_EQ(show(check(scheme(), "12", options)), refused(Refusal::bad_mode, 0)) << mode;
            EXPECT_EQ(show(verify(scheme(), "123", options)), refused(Refusal::bad_mode, 0)) << mode;
            EXPECT_EQ(complete(scheme(), "12", out, options).refusal, Refusal::bad_mode) << mode;
            Stream stream(scheme(), options);
            stream.feed("12");
            EXPECT_EQ(show(stream.check()), refused(Refusal::bad_mode, 0)) << mode;
        }
    }
}

// ---------------------------------------------------------------------------
// The incremental form: the same answers, whatever the pieces.

// Feeds `text` in pieces of random sizes, empty ones among them.
Stream fed(Scheme scheme, const std::string &text, Options options, Fed as, TextGenerator &generate,
           std::size_t largest_piece)
{
    Stream stream(scheme, options, as);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t size = std::min(generate.pick(largest_piece + 1), text.size() - at);
        stream.feed(std::string_view(text).substr(at, size));
        at += size;
    }
    return stream;
}

TEST_P(EveryScheme, StreamAnswersAsTheWholeData)
{
    TextGenerator generate(2000 + static_cast<unsigned>(ordinal()));
    for (int round = 0; round < 3000; ++round) {
        const std::string text = generate.text(round % 4 == 0 ? 300 : 16);
        const std::string mode = generate.mode(takes_mode(ordinal()));
        for (const Reading reading : readings) {
            const Options options{mode, reading};
            const std::string context = '"' + text + "\" mode \"" + mode + "\" " + name_of(reading);
            const Stream data = fed(scheme(), text, options, Fed::data, generate, 7);
            ASSERT_EQ(data.bytes_fed(), text.size());
            ASSERT_EQ(show(data.check()), show(check(scheme(), text, options))) << context;
            ASSERT_EQ(show(data.check()), expected_check(ordinal(), text, mode, reading).check()) << context;

            const Stream code = fed(scheme(), text, options, Fed::code, generate, 7);
            ASSERT_EQ(show(code.verify()), show(verify(scheme(), text, options))) << context;
            ASSERT_EQ(show(code.verify()), expected_verdict(ordinal(), text, mode, reading).verdict()) << context;
        }
    }
}

TEST_P(EveryScheme, StreamsTenMillionBytes)
{
    TextGenerator generate(3000 + static_cast<unsigned>(ordinal()));
    const std::string &data = long_data(ordinal());
    const std::string mode = modes_of(ordinal()).back();
    const Expected expected = expected_check(ordinal(), data, mode, Reading::strict);
    const Stream stream = fed(scheme(), data, {mode}, Fed::data, generate, 100'000);
    EXPECT_EQ(stream.bytes_fed(), data.size());
    EXPECT_EQ(show(stream.check()), expected.check());
    if (expected.refusal == Refusal::none) {
        const Stream code = fed(scheme(), expected.code, {mode}, Fed::code, generate, 100'000);
        EXPECT_EQ(show(code.verify()), "valid");
    }
}

// Read laxly, a byte that is no digit counts 0: the same lengths with such
// bytes here and there (those next to the digits among them), checked,
// verified and streamed as the model reads them. A character set is read
// the same either way: its first byte outside the set is refused.
TEST_P(EveryScheme, ReadsLongDataLaxly)
{
    std::string source = long_data(ordinal());
    const std::string strangers = "/:x \x80\xff";
    for (std::size_t i = 7; i < source.size(); i += 97) {
        source[i] = strangers[i % strangers.size()];
    }
    TextGenerator generate(4000 + static_cast<unsigned>(ordinal()));
    for (const std::size_t length : {std::size_t{13}, std::size_t{256}, std::size_t{65'536}, std::size_t{10'000'000}}) {
        const std::string data = source.substr(0, length);
        for (const std::string &mode : modes_of(ordinal())) {
            const std::string context = std::to_string(length) + " bytes, mode " + mode;
            const Options options{mode, Reading::lax};
            const Expected expected = expected_check(ordinal(), data, mode, Reading::lax);
            ASSERT_EQ(show(check(scheme(), data, options)), expected.check()) << context;
            EXPECT_EQ(show(fed(scheme(), data, options, Fed::data, generate, 100'000).check()), expected.check())
                << context;
            if (expected.refusal == Refusal::none) {
                EXPECT_EQ(show(verify(scheme(), expected.code, options)), "valid") << context;
                EXPECT_EQ(show(fed(scheme(), expected.code, options, Fed::code, generate, 100'000).verify()), "valid")
                    << context;
            }
        }
    }
}

// A card number fed a digit at a time, then a digit more.
TEST(CppApi, IncrementalOfAKnownScheme)
{
    Stream luhn(find("luhn"));
    Stream code(find("luhn"), {}, Fed::code);
    for (const char digit : std::string_view("411111111111111")) {
        luhn.feed({&digit, 1});
        code.feed({&digit, 1});
    }
    EXPECT_EQ(show(luhn.check()), "check 1 '1'");
    EXPECT_EQ(show(code.verify()), "invalid");  // 41111111111111 with check digit 1 is not
    code.feed("1");
    EXPECT_EQ(show(code.verify()), "valid");
    luhn.feed("x");
    EXPECT_EQ(show(luhn.check()), refused(Refusal::not_a_digit, 16));
    luhn.feed("1");  // a refusal stays where it was
    EXPECT_EQ(show(luhn.check()), refused(Refusal::not_a_digit, 16));
    EXPECT_EQ(luhn.bytes_fed(), 17U);
}

// ---------------------------------------------------------------------------
// Each refusal says why and where.

enum class Call { check, verify, complete };

struct RefusalCase {
    const char *scheme;
    std::string_view text;
    std::string_view mode;
    Reading reading;
    Call call;
    Refusal refusal;
    std::uint64_t position;
    const char *why;
    std::size_t room = 10;  // for complete
};

using namespace std::literals;

constexpr auto strict = Reading::strict;
constexpr auto lax = Reading::lax;
constexpr auto as_export = Reading::as_export;

const RefusalCase refusal_cases[] = {
    {"Loons", "79927398a1", "", strict, Call::check, Refusal::not_a_digit, 9, "the first byte that is not a digit"},
    {"Loons", "7992739a8b", "", strict, Call::check, Refusal::not_a_digit, 8, "only the first one counts"},
    {"Loons", "\xC3\x89", "", strict, Call::check, Refusal::not_a_digit, 1, "positions count bytes"},
    {"7CHK", "1 2", "dr", strict, Call::check, Refusal::not_a_digit, 2, "a space is not a digit"},
    {"7CHKtavex", "12345678901234a", "dr", strict, Call::check, Refusal::not_a_digit, 15,
     "bytes past the eleven digits read are still digits"},
    {"Loons", "", "", strict, Call::check, Refusal::empty, 0, "empty data has no check, strictly"},
    {"M43", "", "", strict, Call::complete, Refusal::empty, 0, "nor a complete code"},
    {"WM11", "123456789012", "", strict, Call::check, Refusal::too_long, 12, "WM11 has weights for 11 digits"},
    {"WM11", "123456789012", "", lax, Call::check, Refusal::too_long, 12, "whichever way it is read"},
    {"WM11", "1234567890123", "", strict, Call::verify, Refusal::too_long, 12, "a code's data too"},
    {"WM11", "12345678901a", "", strict, Call::check, Refusal::not_a_digit, 12, "a stranger past the limit"},
    {"Loons", "1234567890123", "", as_export, Call::check, Refusal::too_long, 13, "the export takes 12"},
    {"M11W1_0", "12345678901234", "", as_export, Call::verify, Refusal::too_long, 14,
     "a code with 13 bytes of data: its 14th byte is past the code's limit"},
    {"M16", "A12345678901B", "", as_export, Call::verify, Refusal::too_long, 13, "a code of 12 holds 11 of data"},
    {"Loons", "1234567890123", "dr", as_export, Call::check, Refusal::too_long, 13, "its length before its mode"},
    {"Loons", "12345", "dr", as_export, Call::check, Refusal::bad_mode, 0, "the export takes no mode"},
    {"M16", "A1x", "dr", as_export, Call::check, Refusal::bad_mode, 0, "its mode before its characters"},
    {"Loons", "", "dr", as_export, Call::verify, Refusal::bad_mode, 0, "an empty code's mode first"},
    {"9CHK", "1234567890123", "sr", as_export, Call::check, Refusal::too_long, 13, "with its mode"},
    {"M16", "A1234567890B", "", as_export, Call::complete, Refusal::too_long, 12, "the export takes 11"},
    {"M43", "ABCDEFGHIJKL", "", as_export, Call::check, Refusal::too_long, 12, "the export takes 11"},
    {"7CHK", "12345", "", strict, Call::check, Refusal::bad_mode, 0, "a mode is needed"},
    {"7CHK", "12345", "DR", lax, Call::check, Refusal::bad_mode, 0, "in lower case"},
    {"9CHK", "12345", "dr\0"sv, strict, Call::verify, Refusal::bad_mode, 0, "exactly two bytes"},
    {"7CHK", "12a", "xx", strict, Call::check, Refusal::bad_mode, 0, "the mode before the data"},
    {"Loons", "12345", "dr", strict, Call::check, Refusal::bad_mode, 0, "Luhn takes no mode"},
    {"M16", "A1B", "sr", strict, Call::complete, Refusal::bad_mode, 0, "nor does Codabar"},
    {"M43", "code39", "", strict, Call::check, Refusal::not_in_set, 1, "Code 39 has no lower case"},
    {"M43", "CODE*39", "", lax, Call::check, Refusal::not_in_set, 5, "nor a start character, however read"},
    {"M16", "A12x4B", "", as_export, Call::complete, Refusal::not_in_set, 4, "as the export says"},
    {"Loons", "7", "", strict, Call::verify, Refusal::too_short, 0, "a check digit and no data"},
    {"Loons", "", "", lax, Call::verify, Refusal::too_short, 0, "no check digit at all"},
    {"M16", "B", "", strict, Call::verify, Refusal::too_short, 0, "Codabar's too"},
    {"Loons", "79927398a13", "", strict, Call::verify, Refusal::not_a_digit, 9, "in the data"},
    {"Loons", "7992739871x", "", strict, Call::verify, Refusal::not_a_digit, 11, "the check digit itself"},
    {"M16", "A1234xB", "", strict, Call::verify, Refusal::not_in_set, 6, "Codabar's check character"},
    {"M16", "A1234=", "", strict, Call::verify, Refusal::not_in_set, 6, "its stop character"},
    {"M43", "CODE39w", "", strict, Call::verify, Refusal::not_in_set, 7, "Code 39's check character"},
    {"Loons", "7992739871", "", strict, Call::complete, Refusal::no_room, 0, "room for 10 bytes, not 11"},
    {"M16", "A1234B", "", strict, Call::complete, Refusal::no_room, 0, "room for 6 bytes, not 7", 6},
};

TEST(CppApi, SaysWhyAndWhere)
{
    for (const RefusalCase &row : refusal_cases) {
        const Scheme scheme = find(row.scheme);
        const Options options{row.mode, row.reading};
        std::array<char, 10> out{};
        Refusal refusal = Refusal::none;
        std::uint64_t position = 0;
        if (row.call == Call::check) {
            const Check got = check(scheme, row.text, options);
            refusal = got.refusal;
            position = got.position;
        } else if (row.call == Call::verify) {
            const Verdict got = verify(scheme, row.text, options);
            refusal = got.refusal;
            position = got.position;
        } else {
            const Completion got = complete(scheme, row.text, std::span(out).first(row.room), options);
            refusal = got.refusal;
            position = got.position;
            EXPECT_EQ(std::string(out.data(), out.size()), std::string(10, '\0')) << row.why << ": nothing written";
        }
        EXPECT_EQ(refusal, row.refusal) << row.scheme << " \"" << row.text << "\": " << row.why;
        EXPECT_EQ(position, row.position) << row.scheme << " \"" << row.text << "\": " << row.why;
    }
}

// Verify says invalid, not refused, where a check character is readable
// but wrong; read laxly, an unreadable check digit is simply wrong.
TEST(CppApi, VerifiesWrongCheckCharacters)
{
    const struct {
        const char *scheme;
        const char *code;
        Reading reading;
        const char *verdict;
        const char *why;
    } rows[] = {
        {"Loons", "79927398713", strict, "valid", "the worked example"},
        {"Loons", "79927398710", strict, "invalid", "another digit"},
        {"Loons", "79927398731", strict, "invalid", "two digits swapped"},
        {"Loons", "7992739871x", lax, "invalid", "no digit, read laxly"},
        {"Loons", "7992739871x", as_export, "invalid", "no digit, read as the export"},
        {"Loons", "79927398a10", lax, "valid", "the a counts 0: 7992739801 has check digit 0"},
        {"M16", "A12345B", strict, "valid", "the worked example"},
        {"M16", "A1234AB", strict, "invalid", "a member of the set, but no check character"},
        {"M16", "A12346B", strict, "invalid", "another check character"},
        {"M16", "A123B5", strict, "invalid", "the check character after the stop character"},
        {"M43", "CODE39W", strict, "valid", "the worked example"},
        {"M43", "CODE39V", strict, "invalid", "another check character"},
        {"7CHK", "123453", strict, "valid", "sr"},
        {"WM11", "111111113", strict, "valid", "the worked example"},
        {"M16", "0", lax, "valid", "no data: the sum 0 needs no more"},
    };
    for (const auto &row : rows) {
        const Options options{std::string_view(row.scheme) == "7CHK" ? "sr" : "", row.reading};
        EXPECT_EQ(show(verify(find(row.scheme), row.code, options)), row.verdict) << row.code << ": " << row.why;
    }
}

// Codabar's check character goes in front of the stop character, which is
// the data's last: also when that is all the data.
TEST(CppApi, PlacesCodabarsCheckCharacterBeforeTheLast)
{
    const struct {
        std::string_view data;
        Reading reading;
        std::string_view code;
        const char *why;
    } rows[] = {
        {"A1234B", strict, "A12345B", "the worked example"},
        {"AB", strict, "A+B", "start and stop: 16 + 17, completed by 15"},
        {"B", strict, "+B", "one character: the check character in front of it"},
        {"0", strict, "00", "one character of value 0"},
        {"", lax, "0", "no data, read laxly: the check character alone"},
        {"a1234b", strict, "a12345b", "lower-case start and stop carry A's and B's values"},
    };
    for (const auto &row : rows) {
        std::array<char, 16> out{};
        const Completion completion = complete(find("M16"), row.data, out, {.reading = row.reading});
        ASSERT_TRUE(completion) << row.data;
        EXPECT_EQ(std::string_view(out.data(), completion.size), row.code) << row.why;
        EXPECT_EQ(show(verify(find("M16"), row.code, {.reading = row.reading})), "valid") << row.why;
    }
    // Code 39's goes after the data.
    std::array<char, 16> out{};
    const Completion completion = complete(find("M43"), "CODE39", out);
    EXPECT_EQ(std::string_view(out.data(), completion.size), "CODE39W");
}

// A buffer of exactly the code's size is enough; the data is not to be
// NUL-terminated.
TEST(CppApi, CompletesIntoAnExactBuffer)
{
    std::array<char, 11> exact{};
    const Completion completion = complete(find("luhn"), std::string_view("7992739871xyz", 10), exact);
    ASSERT_TRUE(completion);
    EXPECT_EQ(std::string_view(exact.data(), completion.size), "79927398713");
    EXPECT_EQ(complete_size(10), 11U);
}

// ---------------------------------------------------------------------------
// Finding a scheme.

TEST(CppApi, FindsEverySchemeByItsNamesAndOrdinal)
{
    const auto upper = [](std::string text) {
        for (char &c : text) {
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
        return text;
    };
    const auto lower = [](std::string text) {
        for (char &c : text) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        return text;
    };
    ASSERT_LT(export_list.size(), all_schemes.size());
    for (const ExportInfo &info : export_list) {
        const std::string name = info.name;
        const std::string tag = name.substr(std::string("check_digit_").size());
        for (const std::string &spelling :
             {name, upper(name), lower(name), tag, upper(tag), lower(tag), std::to_string(info.ordinal)}) {
            const Scheme found = find(spelling);
            ASSERT_TRUE(found.known()) << spelling;
            EXPECT_EQ(found.ordinal(), info.ordinal) << spelling;
            EXPECT_EQ(found.tag(), tag) << spelling;
        }
        // The registry's limits are the model's.
        const SchemeInfo &scheme = find(tag).info();
        EXPECT_EQ(scheme.export_limit, model::export_limit(info.ordinal)) << tag;
        EXPECT_EQ(scheme.export_limit, info.limit) << tag;
        const std::size_t limit = model::scheme_limit(info.ordinal);
        EXPECT_EQ(scheme.data_limit, limit == SIZE_MAX ? any_length : limit) << tag;
        EXPECT_EQ(scheme.kind == Kind::digits_with_mode, takes_mode(info.ordinal)) << tag;
    }
}

TEST(CppApi, FindsByAlias)
{
    const struct {
        const char *name;
        int ordinal;
    } rows[] = {
        {"luhn", 4},          {"LUHN", 4},    {"Mod10", 4},        {"ean", 23},
        {"UPC", 25},          {"gtin", 23},   {"mod10-31", 6},     {"PAN", 21},
        {"mod7", 1},          {"mod7-11", 2}, {"mod9", 3},         {"mod11", 7},
        {"codabar", 11},      {"Code39", 12}, {"mod11-rising", 8}, {"mod11-two-tables", 9},
        {"Verhoeff", 13},     {"DAMM", 14},   {"mod11-2", 15},     {"ISO7064-97-10", 19},
        {"isbn-10-rule", 20}, {"20", 20},
    };
    for (const auto &row : rows) {
        const Scheme found = find(row.name);
        ASSERT_TRUE(found.known()) << row.name;
        EXPECT_EQ(found.ordinal(), row.ordinal) << row.name;
    }
}

TEST(CppApi, FindsNothingForOtherNames)
{
    const std::string past = std::to_string(scheme_count + 1);
    for (const std::string &name :
         {std::string(), std::string("0"), past, std::string("99"), std::string("1234"), std::string("-1"),
          std::string("+4"), std::string(" 4"), std::string("luhn "), std::string("loon"), std::string("check_digit_"),
          std::string("check_digit_Loonss"), std::string("check_digit"), std::string("M11W2-7"), std::string("mod10-"),
          std::string("7CHK\n"), std::string("check_digit_verhoeff"), std::string("iso7064")}) {
        EXPECT_FALSE(find(name).known()) << '"' << name << '"';
    }
    EXPECT_FALSE(Scheme::from_ordinal(0).known());
    EXPECT_FALSE(Scheme::from_ordinal(static_cast<int>(scheme_count) + 1).known());
}

}  // namespace
}  // namespace test
}  // namespace kelvorn
