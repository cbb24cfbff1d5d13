// kelvorn_ext through its header, against whichever build is linked: the
// native library, the DLLs under Wine, or the 32-bit DLL's own code in the
// emulator. Every text is given in guarded memory that ends with its last
// byte, and every output buffer with its last byte, so a read or write past
// a given length or size faults.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// MinGW's GCC 12 cannot see, once verify is inlined, that the index of the
// check character among the held bytes is below 2.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "kelvorn/kelvorn.hpp"
#include "kelvorn/profile.hpp"
#pragma GCC diagnostic pop
#include "kelvorn_ext.h"
#include "model/model.hpp"
#include "support/cases.hpp"
#include "support/guarded.hpp"

namespace kelvorn::test {
namespace {

using namespace std::string_view_literals;

// A call's result and the position it reported.
struct Outcome {
    // From zero up it is a check value or a verdict; below zero it is one of the header's reasons.
    std::int32_t result;
    // Counted from 1, with 0 when no byte is to blame: in 79927398a1 the letter is reported at 9.
    std::int32_t position;
};

// The data exactly as long as given: no NUL, the next byte inaccessible.
class Bytes {
public:
    // The size comes from the view and not from a search for a NUL, so data with NUL bytes in it
    // keeps its full length.
    explicit Bytes(std::string_view bytes) : guarded_(bytes), size_(static_cast<std::int32_t>(bytes.size())) {}
    const char *data() { return guarded_.data(); }
    std::int32_t size() const { return size_; }

private:
    GuardedBytes guarded_;
    std::int32_t size_;
};

// A mode text in guarded memory, or none.
class ModeText {
public:
    // A null mode and an empty one stay apart: null leaves `text_` without a value and comes back
    // as null, while "" becomes a real pointer to a NUL.
    explicit ModeText(const char *mode)
    {
        if (mode != nullptr) {
            text_.emplace(mode);
        }
    }
    // The pointer is good only while this object lives, so a caller keeps the ModeText in a
    // variable across the call.
    const char *c_str() { return text_ ? text_->c_str() : nullptr; }

private:
    std::optional<GuardedText> text_;
};

// Gives guarded copies of the data and the mode to kelvorn_check. The copies live until the end of
// the function, past the second call below.
Outcome check(std::int32_t scheme, std::string_view data, const char *mode = nullptr,
              std::int32_t reading = KELVORN_STRICT)
{
    Bytes bytes(data);
    ModeText mode_text(mode);
    // Neither 0 nor a place counted from 1, so a call that stores no position cannot pass for one
    // that does.
    std::int32_t position = -1;
    const std::int32_t result =
        kelvorn_check(scheme, bytes.data(), bytes.size(), mode_text.c_str(), reading, &position);
    // Every case of the common call holds the three-argument form to it.
    if (mode == nullptr && reading == KELVORN_STRICT) {
        // The three-argument form reports no position, so only the results can be compared.
        EXPECT_EQ(kelvorn_check_strict(scheme, bytes.data(), bytes.size()), result) << scheme << " " << data;
    }
    return {result, position};
}

// The counterpart of check for a complete code: 1 for a valid one, 0 for one whose check is wrong,
// and a negative reason for one that cannot be read.
Outcome verify(std::int32_t scheme, std::string_view code, const char *mode = nullptr,
               std::int32_t reading = KELVORN_STRICT)
{
    Bytes bytes(code);
    ModeText mode_text(mode);
    std::int32_t position = -1;
    const std::int32_t result =
        kelvorn_verify(scheme, bytes.data(), bytes.size(), mode_text.c_str(), reading, &position);
    // Only a null mode counts here. The short form has no way to pass a mode or another reading,
    // so other calls have nothing to be compared with.
    if (mode == nullptr && reading == KELVORN_STRICT) {
        EXPECT_EQ(kelvorn_verify_strict(scheme, bytes.data(), bytes.size()), result) << scheme << " " << code;
    }
    return {result, position};
}

// The complete code in a buffer of exactly `size` bytes, filled with '#'
// beforehand; the buffer's contents afterwards.
struct Completed {
    // The result is the length of the code without its NUL, or the reason for a refusal.
    Outcome outcome;
    // Every byte of the buffer and not just the code, so that a test sees the NUL and also the
    // marks left untouched after it.
    std::string buffer;
};

Completed complete(std::int32_t scheme, std::string_view data, std::size_t size, const char *mode = nullptr,
                   std::int32_t reading = KELVORN_STRICT)
{
    Bytes bytes(data);
    ModeText mode_text(mode);
    // A size of 0 is allowed: the library then gets a pointer behind which it may write nothing.
    GuardedBytes out(std::string(size, '#'));
    std::int32_t position = -1;
    const std::int32_t result = kelvorn_complete(scheme, bytes.data(), bytes.size(), mode_text.c_str(), reading,
                                                 out.data(), static_cast<std::int32_t>(size), &position);
    // Copied by size, since a copy up to the first NUL would hide what lies behind it.
    return {{result, position}, std::string(out.data(), size)};
}

// Passes on what kelvorn_find says, so an unknown name comes back as a negative reason and not as
// a failure of the test.
std::int32_t number(std::string_view name)
{
    Bytes bytes(name);
    return kelvorn_find(bytes.data(), bytes.size());
}

// A text the library gives, read through a buffer of exactly `size` bytes.
template <typename Give>
std::pair<std::int32_t, std::string> text_of(Give give, std::size_t size = 256)
{
    // `give` is any callable that takes a buffer and its size. The whole buffer is returned, and a
    // caller that wants only the text cuts it at the returned length, because the marks remain
    // after the NUL.
    GuardedBytes out(std::string(size, '#'));
    const std::int32_t result = give(out.data(), static_cast<std::int32_t>(size));
    return {result, std::string(out.data(), size)};
}

// For texts too long to write out, such as 4,000 zeros; zero times gives the empty text.
std::string repeat(std::string_view piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Chooses between the two helpers of the same names in the table of calls, and between the two
// forms of a batch further down.
enum class Call { check, verify };

struct Case {
    const char *scheme;
    Call call;
    // A std::string and not a plain pointer, so that a row can hold a NUL as part of its data.
    std::string data;
    // Null for no mode at all; the table also has a row with an empty one.
    const char *mode;
    std::int32_t reading;
    // A digit scheme gives the digit as a number and a character scheme the character's byte
    // value, so Codabar's '5' stands for 53.
    std::int32_t result;
    // For a text that is too long this is the first byte past the limit, as 13 where 12 are
    // allowed.
    std::int32_t position;
    const char *why;
};

// In the first row, every second digit of 7992739871 is doubled, starting from the last, and 9 is
// taken off doubles above 9. The sum is 67, and 3 brings it to 70. With the letter read as 0 the
// sum is 60, so the check is 0. CODE39 is 12 + 24 + 13 + 14 + 3 + 9 = 75, which leaves 32 modulo
// 43, the value of W. For 7CHK, 12345 leaves 4 modulo 7, the result under dr, and the 3 under sr
// is 7 - 4.
const Case cases[] = {
    {"luhn", Call::check, "7992739871", nullptr, KELVORN_STRICT, 3, 0, "the Luhn worked example"},
    {"luhn", Call::check, "411111111111111", nullptr, KELVORN_STRICT, 1, 0, "15 digits: beyond the export's 12"},
    {"luhn", Call::verify, "4111111111111111", nullptr, KELVORN_STRICT, 1, 0, "a 16-digit card number"},
    {"luhn", Call::verify, "4111111111111112", nullptr, KELVORN_STRICT, 0, 0, "its last digit wrong"},
    {"luhn", Call::check, "79927398a1", nullptr, KELVORN_STRICT, KELVORN_NOT_A_DIGIT, 9, "the letter at 9, strictly"},
    {"luhn", Call::check, "79927398a1", nullptr, KELVORN_LAX, 0, 0, "laxly the letter counts as 0: 7992739801"},
    {"luhn", Call::check, std::string("12\0", 3), nullptr, KELVORN_STRICT, KELVORN_NOT_A_DIGIT, 3,
     "the length counts, not a NUL: the NUL is a byte of the data"},
    {"luhn", Call::check, "", nullptr, KELVORN_STRICT, KELVORN_EMPTY, 0, "no data, strictly"},
    {"luhn", Call::check, "", nullptr, KELVORN_LAX, 0, 0, "no data, laxly: sum 0"},
    {"luhn", Call::check, "1234567890123", nullptr, KELVORN_AS_EXPORT, KELVORN_TOO_LONG, 13, "13 bytes, as the export"},
    {"luhn", Call::check, "123456789012", nullptr, KELVORN_AS_EXPORT, 8, 0, "12 bytes, as the export"},
    {"luhn", Call::check, "12345678901a", nullptr, KELVORN_AS_EXPORT, 2, 0,
     "as the export, a letter counts as 0: 123456789010"},
    {"luhn", Call::check, repeat("0", 4000) + "7992739871", nullptr, KELVORN_STRICT, 3, 0,
     "leading zeros change nothing, at any length"},
    {"luhn", Call::verify, "5", nullptr, KELVORN_STRICT, KELVORN_TOO_SHORT, 0, "a check digit without data"},
    {"luhn", Call::verify, "5", nullptr, KELVORN_LAX, 0, 0, "laxly empty data, whose check is 0"},
    {"luhn", Call::verify, "799273987x", nullptr, KELVORN_STRICT, KELVORN_NOT_A_DIGIT, 10, "the check byte itself"},
    {"luhn", Call::check, "1", "dr", KELVORN_STRICT, KELVORN_BAD_MODE, 0, "a mode for a scheme that takes none"},
    {"luhn", Call::check, "1", "", KELVORN_STRICT, 8, 0, "an empty mode is no mode"},
    {"7CHK", Call::check, "12345", "sr", KELVORN_STRICT, 3, 0, "7CHK's worked example"},
    {"7CHK", Call::check, "12345", "dr", KELVORN_STRICT, 4, 0, "12345 mod 7"},
    {"7CHK", Call::check, "12345", nullptr, KELVORN_STRICT, KELVORN_BAD_MODE, 0, "7CHK needs a mode"},
    {"7CHK", Call::check, "12345", "dr ", KELVORN_STRICT, KELVORN_BAD_MODE, 0, "a mode with a space after it"},
    {"7CHK", Call::check, "12345", "DR", KELVORN_STRICT, KELVORN_BAD_MODE, 0, "modes are case-sensitive"},
    {"7CHK", Call::check, "12345", "d", KELVORN_STRICT, KELVORN_BAD_MODE, 0, "one letter, read to its NUL only"},
    {"7CHK", Call::verify, "123453", "sr", KELVORN_STRICT, 1, 0, "7CHK's complete code"},
    {"9CHK", Call::check, repeat("9", 40) + "5", "dr", KELVORN_STRICT, 5, 0, "a number of 41 digits mod 9"},
    {"WM11", Call::check, "11111111111", nullptr, KELVORN_STRICT, 4, 0, "WM11 has weights for 11 digits"},
    {"WM11", Call::check, "111111111111", nullptr, KELVORN_STRICT, KELVORN_TOO_LONG, 12, "and none for a 12th"},
    {"codabar", Call::check, "A1234B", nullptr, KELVORN_STRICT, '5', 0, "a check character's byte value"},
    {"codabar", Call::check, "1", nullptr, KELVORN_STRICT, '+', 0, "check value 15 is +"},
    {"codabar", Call::check, "A12*4B", nullptr, KELVORN_STRICT, KELVORN_NOT_IN_SET, 4, "* is no Codabar character"},
    {"codabar", Call::check, "A12*4B", nullptr, KELVORN_LAX, KELVORN_NOT_IN_SET, 4, "not even laxly"},
    {"codabar", Call::verify, "A12345B", nullptr, KELVORN_STRICT, 1, 0, "the check character before the stop"},
    {"codabar", Call::verify, "A12346B", nullptr, KELVORN_STRICT, 0, 0, "a wrong check character"},
    {"codabar", Call::check, "A1234567890B", nullptr, KELVORN_AS_EXPORT, KELVORN_TOO_LONG, 12, "the export's 11"},
    {"codabar", Call::check, "A1234567890B", nullptr, KELVORN_STRICT, '2', 0, "beyond the export's limit"},
    {"code39", Call::check, "CODE39", nullptr, KELVORN_STRICT, 'W', 0, "Code 39's worked example"},
    {"code39", Call::check, "code39", nullptr, KELVORN_STRICT, KELVORN_NOT_IN_SET, 1, "lower case is no member"},
    {"code39", Call::verify, "CODE39W", nullptr, KELVORN_STRICT, 1, 0, "the check character last"},
    {"code39", Call::verify, "CODE39*", nullptr, KELVORN_STRICT, KELVORN_NOT_IN_SET, 7, "a refused check byte"},
};

TEST(ExtendedLibrary, TableOfCalls)
{
    for (const Case &row : cases) {
        // Only the first 40 bytes are shown, since one row's data is 4,010 bytes long.
        SCOPED_TRACE(std::string(row.scheme) + " \"" + row.data.substr(0, 40) + "\": " + row.why);
        const std::int32_t scheme = number(row.scheme);
        // Stops at a name that is not found; going on would compare the row with refusals that
        // have nothing to do with it.
        ASSERT_GT(scheme, 0);
        const Outcome outcome = row.call == Call::check ? check(scheme, row.data, row.mode, row.reading)
                                                        : verify(scheme, row.data, row.mode, row.reading);
        EXPECT_EQ(outcome.result, row.result);
        EXPECT_EQ(outcome.position, row.position);
    }
}

// Arguments refused before anything is read through them.
TEST(ExtendedLibrary, RefusedArguments)
{
    Bytes data("12345");
    // The '#' bytes here and the 77s below are marks. The rows share them, and they are looked at
    // once all the calls have been made.
    GuardedBytes out(std::string(8, '#'));
    std::int32_t lengths[] = {5};
    std::int32_t results[] = {77};
    std::int8_t bytes[] = {77};
    // Only the first row's call is given this variable. It has to store 0 even though it refuses,
    // or the -1 would still be there at the end.
    std::int32_t position = -1;
    struct Row {
        std::int32_t result;
        std::int32_t expected;
        const char *why;
    };
    // The calls are made while the array is being filled, in the order written, as braces
    // guarantee; the loop afterwards only compares. Scheme 4 is Luhn, and no scheme has the number
    // 0 or 99. The first row reads an empty text laxly, which gives 0 when the pointer is not
    // null, so the null pointer alone accounts for the refusal.
    const Row rows[] = {
        {kelvorn_check(4, nullptr, 0, nullptr, KELVORN_LAX, &position), KELVORN_MISSING_ARGUMENT, "no data"},
        {kelvorn_check(4, data.data(), -1, nullptr, 0, nullptr), KELVORN_MISSING_ARGUMENT, "a negative length"},
        {kelvorn_check(0, data.data(), 5, nullptr, 0, nullptr), KELVORN_UNKNOWN_SCHEME, "scheme 0"},
        {kelvorn_check(99, data.data(), 5, nullptr, 0, nullptr), KELVORN_UNKNOWN_SCHEME, "scheme 99"},
        {kelvorn_check(4, data.data(), 5, nullptr, 3, nullptr), KELVORN_BAD_READING, "reading 3"},
        {kelvorn_check(4, data.data(), 5, nullptr, -1, nullptr), KELVORN_BAD_READING, "reading -1"},
        {kelvorn_verify(4, nullptr, 1, nullptr, 0, nullptr), KELVORN_MISSING_ARGUMENT, "no code"},
        {kelvorn_verify(4, data.data(), -5, nullptr, 0, nullptr), KELVORN_MISSING_ARGUMENT, "a negative length"},
        {kelvorn_check_strict(4, nullptr, 1), KELVORN_MISSING_ARGUMENT, "no data, three arguments"},
        {kelvorn_check_strict(0, data.data(), 5), KELVORN_UNKNOWN_SCHEME, "scheme 0, three arguments"},
        {kelvorn_verify_strict(4, data.data(), -5), KELVORN_MISSING_ARGUMENT, "a negative length, three arguments"},
        {kelvorn_complete(4, data.data(), 5, nullptr, 0, nullptr, 8, nullptr), KELVORN_MISSING_ARGUMENT, "no buffer"},
        {kelvorn_complete(4, data.data(), 5, nullptr, 0, out.data(), -8, nullptr), KELVORN_MISSING_ARGUMENT,
         "a negative size"},
        {kelvorn_complete(99, data.data(), 5, nullptr, 0, out.data(), 8, nullptr), KELVORN_UNKNOWN_SCHEME, "99"},
        {kelvorn_find(nullptr, 0), KELVORN_MISSING_ARGUMENT, "no name"},
        {kelvorn_find(data.data(), -1), KELVORN_MISSING_ARGUMENT, "a negative length"},
        {kelvorn_version(nullptr, 8), KELVORN_MISSING_ARGUMENT, "no buffer"},
        {kelvorn_scheme_tag(4, out.data(), -1), KELVORN_MISSING_ARGUMENT, "a negative size"},
        {kelvorn_scheme_tag(0, out.data(), 8), KELVORN_UNKNOWN_SCHEME, "scheme 0"},
        {kelvorn_scheme_description(99, out.data(), 8), KELVORN_UNKNOWN_SCHEME, "scheme 99"},
        {kelvorn_scheme_kind(0), KELVORN_UNKNOWN_SCHEME, "scheme 0"},
        {kelvorn_check_many(4, nullptr, lengths, 1, nullptr, 0, results), KELVORN_MISSING_ARGUMENT, "no texts"},
        {kelvorn_check_many(4, data.data(), nullptr, 1, nullptr, 0, results), KELVORN_MISSING_ARGUMENT, "no lengths"},
        {kelvorn_check_many(4, data.data(), lengths, 1, nullptr, 0, nullptr), KELVORN_MISSING_ARGUMENT, "no results"},
        {kelvorn_check_many(4, data.data(), lengths, -1, nullptr, 0, results), KELVORN_MISSING_ARGUMENT,
         "a negative count"},
        {kelvorn_verify_many(99, data.data(), lengths, 1, nullptr, 0, results), KELVORN_UNKNOWN_SCHEME, "99"},
        {kelvorn_verify_many(4, data.data(), lengths, 1, nullptr, 7, results), KELVORN_BAD_READING, "reading 7"},
        {kelvorn_check_fixed(4, nullptr, 5, 1, nullptr, 0, bytes), KELVORN_MISSING_ARGUMENT, "no texts"},
        {kelvorn_check_fixed(4, data.data(), 5, 1, nullptr, 0, nullptr), KELVORN_MISSING_ARGUMENT, "no results"},
        {kelvorn_check_fixed(4, data.data(), -5, 1, nullptr, 0, bytes), KELVORN_MISSING_ARGUMENT, "a negative width"},
        {kelvorn_verify_fixed(4, data.data(), 5, -1, nullptr, 0, bytes), KELVORN_MISSING_ARGUMENT, "a negative count"},
        {kelvorn_verify_fixed(99, data.data(), 5, 1, nullptr, 0, bytes), KELVORN_UNKNOWN_SCHEME, "99"},
        {kelvorn_check_fixed(4, data.data(), 5, 1, nullptr, 3, bytes), KELVORN_BAD_READING, "reading 3"},
        {kelvorn_check_joined(4, nullptr, 5, 1, nullptr, 0, bytes), KELVORN_MISSING_ARGUMENT, "no texts"},
        {kelvorn_check_joined(4, data.data(), 5, 1, nullptr, 0, nullptr), KELVORN_MISSING_ARGUMENT, "no results"},
        {kelvorn_verify_joined(4, data.data(), -1, 1, nullptr, 0, bytes), KELVORN_MISSING_ARGUMENT, "a negative size"},
        {kelvorn_verify_joined(4, data.data(), 5, -1, nullptr, 0, bytes), KELVORN_MISSING_ARGUMENT, "a negative count"},
        {kelvorn_check_joined(4, data.data(), 5, 2, nullptr, 0, bytes), KELVORN_MISSING_ARGUMENT,
         "two texts without a NUL between them"},
        {kelvorn_check_joined(0, data.data(), 5, 1, nullptr, 0, bytes), KELVORN_UNKNOWN_SCHEME, "scheme 0"},
        {kelvorn_verify_joined(4, data.data(), 5, 1, nullptr, -1, bytes), KELVORN_BAD_READING, "reading -1"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(row.result, row.expected) << row.why;
    }
    EXPECT_EQ(position, 0) << "a refused argument blames no byte";
    EXPECT_EQ(std::string(out.data(), 8), "########") << "a refused call writes nothing";
    EXPECT_EQ(results[0], 77) << "a refused batch writes no result";
    EXPECT_EQ(bytes[0], 77) << "a refused batch writes no result";
}

TEST(ExtendedLibrary, FindsSchemesByEveryName)
{
    // Letter case makes no difference, the prefix check_digit_ may be there or not, and a scheme's
    // number in digits is a name as well. The match is of the whole name: luhnx, the bare prefix,
    // and Loons with a NUL counted into its length are all unknown.
    const struct {
        std::string_view name;
        std::int32_t number;
    } rows[] = {
        {"luhn", 4},
        {"LUHN", 4},
        {"Loons", 4},
        {"check_digit_Loons", 4},
        {"CHECK_DIGIT_LOONS", 4},
        {"4", 4},
        {"mod10", 4},
        {"7CHKtavex", 2},
        {"12", 12},
        {"code39", 12},
        {"ean", KELVORN_SCHEME_GTIN},
        {"mod10-31", 6},
        {"M11W2_7", 7},
        {"", KELVORN_UNKNOWN_SCHEME},
        {"0", KELVORN_UNKNOWN_SCHEME},
        {"13", KELVORN_SCHEME_VERHOEFF},
        {"damm", KELVORN_SCHEME_DAMM},
        {"MOD97-10", KELVORN_SCHEME_ISO7064_97_10},
        {"99", KELVORN_UNKNOWN_SCHEME},
        {"luhnx", KELVORN_UNKNOWN_SCHEME},
        {"check_digit_", KELVORN_UNKNOWN_SCHEME},
        {"Loons\0"sv, KELVORN_UNKNOWN_SCHEME},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(number(row.name), row.number) << '"' << row.name << '"';
    }
    // The same five bytes that were unknown in the table name scheme 4 once the length leaves off
    // the x.
    Bytes longer("luhnx");
    EXPECT_EQ(kelvorn_find(longer.data(), 4), 4) << "only `length` bytes are the name";
}

TEST(ExtendedLibrary, ListsTheRegistry)
{
    // The count is compared first because the loop walks the core's catalogue: it would never come
    // to a scheme that only the library has.
    ASSERT_EQ(kelvorn_scheme_count(), static_cast<std::int32_t>(scheme_count));
    for (const SchemeInfo &info : catalogue) {
        SCOPED_TRACE(info.tag);
        const auto [length, tag] =
            text_of([&](char *out, std::int32_t size) { return kelvorn_scheme_tag(info.ordinal, out, size); });
        EXPECT_EQ(length, static_cast<std::int32_t>(info.tag.size()));
        // One byte more than the tag is compared, which takes in the NUL after it.
        EXPECT_EQ(tag.substr(0, info.tag.size() + 1), std::string(info.tag) + '\0');
        const auto [described, description] =
            text_of([&](char *out, std::int32_t size) { return kelvorn_scheme_description(info.ordinal, out, size); });
        EXPECT_EQ(description.substr(0, info.description.size() + 1), std::string(info.description) + '\0');
        EXPECT_EQ(kelvorn_scheme_kind(info.ordinal), static_cast<std::int32_t>(info.kind));
        EXPECT_EQ(kelvorn_scheme_identifier(info.ordinal), info.identifier ? 1 : 0);
        // The tag has to lead back to the number it was asked for with.
        EXPECT_EQ(number(info.tag), info.ordinal);
    }
}

// Every function that gives a text: exactly length + 1 bytes serve, one
// fewer is no room and leaves the buffer as it was.
TEST(ExtendedLibrary, TextsIntoBuffersOfTheirSize)
{
    // Each of these lambdas settles the other arguments of its call and leaves open the buffer and
    // size, which text_of supplies.
    const auto version = [](char *out, std::int32_t size) { return kelvorn_version(out, size); };
    const auto reason = [](char *out, std::int32_t size) { return kelvorn_reason(KELVORN_NO_ROOM, out, size); };
    const auto tag = [](char *out, std::int32_t size) { return kelvorn_scheme_tag(2, out, size); };
    const auto name = [](char *out, std::int32_t size) { return kelvorn_reason_name(KELVORN_NOT_IN_SET, out, size); };
    const auto kind = [](char *out, std::int32_t size) { return kelvorn_kind_name(KELVORN_DIGITS, out, size); };
    // Empty results: a buffer of no bytes has no room for their NUL either.
    const auto compact_nothing = [luhn = number("luhn")](char *out, std::int32_t size) {
        return kelvorn_compact(luhn, "", 0, out, size);
    };
    // Three bytes of separators leave nothing to format. That counts as success with an empty text
    // and not as a refusal.
    const auto format_separators = [card = number("card")](char *out, std::int32_t size) {
        return kelvorn_format(card, " - ", 3, out, size);
    };
    const std::string version_text = KELVORN_VERSION;
    const std::string room(describe(Refusal::no_room));
    // Each lambda has a type of its own, so std::function is what lets them share one array.
    const struct {
        std::function<std::int32_t(char *, std::int32_t)> give;
        std::string text;
    } rows[] = {{version, version_text}, {reason, room},        {tag, "7CHKtavex"},     {name, "not_in_set"},
                {kind, "digits"},        {compact_nothing, ""}, {format_separators, ""}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        const std::size_t exact = row.text.size() + 1;
        // For the nine letters and digits of 7CHKtavex the buffer has 10 bytes and the result is
        // 9: the NUL needs room but is not counted.
        EXPECT_EQ(text_of(row.give, exact),
                  std::make_pair(static_cast<std::int32_t>(row.text.size()), row.text + '\0'));
        // For the two empty texts this is a buffer of 0 bytes.
        EXPECT_EQ(text_of(row.give, exact - 1),
                  std::make_pair(std::int32_t{KELVORN_NO_ROOM}, std::string(exact - 1, '#')));
        // A size of 0 is refused like any other that is too small; it is no way to ask how much
        // room a text needs.
        EXPECT_EQ(text_of(row.give, 0).first, KELVORN_NO_ROOM);
    }
}

TEST(ExtendedLibrary, ReasonsReadAsTheCoreSaysThem)
{
    // The loop relies on the refusals being numbered from 1 up to last_refusal. A reason is the
    // refusal's number negated, so refusal 1 is asked for as -1.
    for (int refusal = 1; refusal <= static_cast<int>(last_refusal); ++refusal) {
        const auto [length, text] =
            text_of([&](char *out, std::int32_t size) { return kelvorn_reason(-refusal, out, size); });
        const std::string_view expected = describe(static_cast<Refusal>(refusal));
        EXPECT_EQ(text.substr(0, static_cast<std::size_t>(length)), expected);
    }
    // A result that is not negative is no refusal, whatever its value, so 7 reads as accepted.
    // Nine bytes are the word's eight letters and its NUL.
    EXPECT_EQ(text_of([](char *out, std::int32_t size) { return kelvorn_reason(7, out, size); }).second.substr(0, 9),
              std::string("accepted") + '\0');
    // One below the last reason in use. kelvorn_reason answers such a number with a sentence of
    // its own instead of refusing it.
    const auto beyond = text_of([](char *out, std::int32_t size) {
        return kelvorn_reason(static_cast<std::int32_t>(-static_cast<int>(last_refusal) - 1), out, size);
    });
    EXPECT_EQ(beyond.second.substr(0, static_cast<std::size_t>(beyond.first)), "no reason has that number");
}

// Hosts take these names from the library rather than keep a copy, so each
// is held here against the header's constant it stands for.
TEST(ExtendedLibrary, NamesEveryReasonAndKind)
{
    const struct {
        std::int32_t number;
        std::string_view name;
    } reasons[] = {{KELVORN_MISSING_ARGUMENT, "missing_argument"},
                   {KELVORN_TOO_LONG, "too_long"},
                   {KELVORN_BAD_MODE, "bad_mode"},
                   {KELVORN_NOT_A_DIGIT, "not_a_digit"},
                   {KELVORN_NOT_IN_SET, "not_in_set"},
                   {KELVORN_EMPTY, "empty"},
                   {KELVORN_TOO_SHORT, "too_short"},
                   {KELVORN_NO_ROOM, "no_room"},
                   {KELVORN_UNKNOWN_SCHEME, "unknown_scheme"},
                   {KELVORN_BAD_READING, "bad_reading"},
                   {KELVORN_WRONG_LENGTH, "wrong_length"},
                   {KELVORN_WRONG_COMPONENT, "wrong_component"},
                   {KELVORN_UNKNOWN_COUNTRY, "unknown_country"}},
      kinds[] = {{KELVORN_DIGITS, "digits"},
                 {KELVORN_DIGITS_WITH_MODE, "digits with mode"},
                 {KELVORN_CHARACTERS, "characters"},
                 {KELVORN_TWO_DIGITS, "two digits"}};
    // A refusal added to the core raises last_refusal, and the build then stops here until the
    // table has a row for it.
    static_assert(std::size(reasons) == static_cast<std::size_t>(last_refusal), "a reason without its row");
    // A refused call becomes an empty string. Its negative result must not reach the cast, where
    // it would turn into a huge count and make substr return the whole buffer.
    const auto named = [](auto give) {
        const auto [length, text] = text_of(give);
        return length < 0 ? std::string() : text.substr(0, static_cast<std::size_t>(length));
    };
    for (const auto &row : reasons) {
        EXPECT_EQ(named([&](char *out, std::int32_t size) { return kelvorn_reason_name(row.number, out, size); }),
                  row.name);
    }
    for (const auto &row : kinds) {
        EXPECT_EQ(named([&](char *out, std::int32_t size) { return kelvorn_kind_name(row.number, out, size); }),
                  row.name);
    }
    std::array<char, 32> out{};
    // 0 and 1 are results and not reasons, and the third number is one below the table's last
    // reason. INT32_MIN has no positive counterpart in 32 bits, so code that negates a reason to
    // find its refusal has to deal with it separately. Unlike kelvorn_reason, this function
    // refuses a number it has no name for.
    for (const std::int32_t nothing : {0, 1, KELVORN_UNKNOWN_COUNTRY - 1, INT32_MIN}) {
        EXPECT_EQ(kelvorn_reason_name(nothing, out.data(), 32), KELVORN_MISSING_ARGUMENT) << nothing;
    }
    // The numbers just outside the kinds on either side, and the largest there is.
    for (const std::int32_t nothing : {-1, KELVORN_TWO_DIGITS + 1, INT32_MAX}) {
        EXPECT_EQ(kelvorn_kind_name(nothing, out.data(), 32), KELVORN_MISSING_ARGUMENT) << nothing;
    }
    // The reason asked for is a real one, so the refusal can only come from the missing buffer.
    EXPECT_EQ(kelvorn_reason_name(KELVORN_EMPTY, nullptr, 32), KELVORN_MISSING_ARGUMENT);
}

// Short data, so that the 32-bit DLL's own code in the emulator runs them
// too: the same figures as the C++ API's, one counted exactly and one over
// random data.
TEST(ExtendedLibrary, ProfilesAsTheCoreDoes)
{
    const struct {
        const char *scheme;
        std::int32_t length;
    } rows[] = {{"luhn", 2}, {"mod11-x", 3}, {"isbn-13", 12}, {"M16", 2}, {"damm", 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.scheme);
        const Scheme scheme = find(row.scheme);
        // The core's own figures for the same scheme and length are the standard here; no numbers
        // are written into the test.
        const Profile expected = profile(scheme, static_cast<std::size_t>(row.length));
        std::array<std::int32_t, KELVORN_PROFILE_SIZE> results{};
        // On success the call returns the length it was asked about, not the number of values it
        // stored.
        ASSERT_EQ(kelvorn_profile(scheme.ordinal(), row.length, results.data(), KELVORN_PROFILE_SIZE), row.length);
        EXPECT_EQ(static_cast<std::uint32_t>(results[0]), expected.samples);
        for (const ErrorClass error : error_classes) {
            // Place 0 holds the number of samples, and each error class takes three places after
            // it: class 0 has 1 to 3, class 1 has 4 to 6, and class 2 has 7 to 9.
            const auto at = 1 + 3 * static_cast<std::size_t>(error);
            // The library stores a class's three values in another order than Tally's members
            // have, so the second and third change places here.
            const Tally tally{static_cast<std::uint64_t>(results[at]), static_cast<std::uint64_t>(results[at + 2]),
                              static_cast<std::uint64_t>(results[at + 1])};
            EXPECT_EQ(tally, expected[error]) << name_of(error);
        }
    }
    // A new array of zeros for the refused calls to share, so that one comparison after them shows
    // whether any of them wrote to it.
    std::array<std::int32_t, KELVORN_PROFILE_SIZE> results{};
    std::array<char, 16> name{};
    const std::int32_t luhn = KELVORN_SCHEME_LOONS;
    EXPECT_EQ(kelvorn_profile(0, 2, results.data(), KELVORN_PROFILE_SIZE), KELVORN_UNKNOWN_SCHEME);
    EXPECT_EQ(kelvorn_profile(luhn, -1, results.data(), KELVORN_PROFILE_SIZE), KELVORN_MISSING_ARGUMENT);
    EXPECT_EQ(kelvorn_profile(luhn, 2, nullptr, KELVORN_PROFILE_SIZE), KELVORN_MISSING_ARGUMENT);
    // The size counts 32-bit values and not bytes, and one value too few is already no room.
    EXPECT_EQ(kelvorn_profile(luhn, 2, results.data(), KELVORN_PROFILE_SIZE - 1), KELVORN_NO_ROOM);
    // The limit depends on the scheme: Luhn is refused at 49, and MOD11-X already at 10, although
    // the isbn-13 row above is profiled at 12. ISBN-10 is refused at 8 for a wrong length, not for
    // one that is too long.
    EXPECT_EQ(kelvorn_profile(luhn, 49, results.data(), KELVORN_PROFILE_SIZE), KELVORN_TOO_LONG);
    EXPECT_EQ(kelvorn_profile(KELVORN_SCHEME_MOD11_X, 10, results.data(), KELVORN_PROFILE_SIZE), KELVORN_TOO_LONG);
    EXPECT_EQ(kelvorn_profile(KELVORN_SCHEME_ISBN_10, 8, results.data(), KELVORN_PROFILE_SIZE), KELVORN_WRONG_LENGTH);
    EXPECT_EQ(results, (std::array<std::int32_t, KELVORN_PROFILE_SIZE>{}));  // nothing written when refused
    for (const ErrorClass error : error_classes) {
        const std::int32_t size = kelvorn_error_class_name(static_cast<std::int32_t>(error), name.data(), 16);
        ASSERT_GT(size, 0);
        // The view is built from the returned size, which leaves out the NUL.
        EXPECT_EQ(std::string_view(name.data(), static_cast<std::size_t>(size)), name_of(error));
    }
    // The number of classes is also the first number past the last class, as they count from 0.
    EXPECT_EQ(kelvorn_error_class_name(KELVORN_ERROR_CLASSES, name.data(), 16), KELVORN_MISSING_ARGUMENT);
    EXPECT_EQ(kelvorn_error_class_name(-1, name.data(), 16), KELVORN_MISSING_ARGUMENT);
}

TEST(ExtendedLibrary, CompletesIntoABufferOfExactlyItsSize)
{
    // Codabar's check goes in before the last byte, whatever that byte is: A1234B becomes A12345B,
    // and 1 becomes +1. The other rows have it at the end. In the long row each block of ten
    // digits adds 43 to the Luhn sum, 300 of them 12,900, and the final 1 counts double, so 12,902
    // needs a check of 8.
    const struct {
        const char *scheme;
        std::string data;
        const char *mode;
        std::string code;
    } rows[] = {
        {"codabar", "A1234B", nullptr, "A12345B"},
        {"code39", "CODE39", nullptr, "CODE39W"},
        {"7CHK", "12345", "sr", "123453"},
        {"luhn", "411111111111111", nullptr, "4111111111111111"},
        {"codabar", "1", nullptr, "+1"},
        {"luhn", repeat("1234567890", 300) + "1", nullptr, repeat("1234567890", 300) + "18"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.code.substr(0, 20));
        const std::int32_t scheme = number(row.scheme);
        const std::size_t code_size = row.code.size();
        // The code and its NUL fill this buffer to the last byte: A12345B takes 8.
        const Completed exact = complete(scheme, row.data, code_size + 1, row.mode);
        EXPECT_EQ(exact.outcome.result, static_cast<std::int32_t>(code_size));
        EXPECT_EQ(exact.buffer, row.code + '\0');
        // With `code_size` bytes the code itself would fit but its NUL would not. That is refused
        // as a whole, and no shortened code is written.
        for (const std::size_t size : {code_size, std::size_t{0}}) {
            const Completed short_of_room = complete(scheme, row.data, size, row.mode);
            EXPECT_EQ(short_of_room.outcome.result, KELVORN_NO_ROOM) << size << " bytes";
            EXPECT_EQ(short_of_room.buffer, std::string(size, '#'));
        }
    }
    // A refused text leaves the buffer as it was, and says where.
    const Completed refused = complete(number("code39"), "CODE*9", 32);
    EXPECT_EQ(refused.outcome.result, KELVORN_NOT_IN_SET);
    // The * is the fifth byte, counted from 1.
    EXPECT_EQ(refused.outcome.position, 5);
    EXPECT_EQ(refused.buffer, std::string(32, '#'));
    // The text has 12 bytes, and completed with one check character and a NUL it would fill the 14
    // given. What refuses it is therefore the limit of this reading and not the room.
    const Completed too_long = complete(number("M16"), "A1234567890B", 14, nullptr, KELVORN_AS_EXPORT);
    EXPECT_EQ(too_long.outcome.result, KELVORN_TOO_LONG);
    EXPECT_EQ(too_long.buffer, std::string(14, '#'));
}

// The batch gives each text what the single call gives it.
TEST(ExtendedLibrary, BatchesAgreeWithSingleCalls)
{
    // Accepted texts, an empty one, one with a letter and some longer than the export's 12 bytes
    // stand in one batch, so a text that moved the library's place in the data wrongly would upset
    // the results after it.
    const std::vector<std::string> texts = {"7992739871", "",   "79927398a1",    "4111111111111111",
                                            "1",          "00", repeat("9", 100)};
    for (const std::int32_t reading : {KELVORN_STRICT, KELVORN_LAX, KELVORN_AS_EXPORT}) {
        std::string joined;
        std::vector<std::int32_t> sizes;
        for (const std::string &text : texts) {
            // Nothing separates the texts; only the lengths say where one ends and the next
            // begins.
            joined += text;
            sizes.push_back(static_cast<std::int32_t>(text.size()));
        }
        Bytes all(joined);
        // The lengths and results are guarded too, so going past the last of either faults. Their
        // sizes are multiples of four and the byte after them is inaccessible, which puts their
        // end on a page boundary, and so the casts below give pointers aligned for 32-bit values.
        GuardedBytes lengths(std::string_view(reinterpret_cast<const char *>(sizes.data()), sizes.size() * 4));
        // Four bytes of 0xEE read as -286331154, which is no check value, verdict or reason, so an
        // entry the batch skipped would show.
        GuardedBytes results(std::string(texts.size() * 4, '\xEE'));
        const auto count = static_cast<std::int32_t>(texts.size());
        const auto result_at = [&](std::size_t i) {
            std::int32_t value;
            std::memcpy(&value, results.data() + 4 * i, 4);
            return value;
        };
        const auto *length_array = reinterpret_cast<const std::int32_t *>(lengths.data());
        auto *result_array = reinterpret_cast<std::int32_t *>(results.data());
        // The return value counts the texts dealt with, including those whose own result is a
        // refusal.
        ASSERT_EQ(kelvorn_check_many(4, all.data(), length_array, count, nullptr, reading, result_array), count);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(result_at(i), check(4, texts[i], nullptr, reading).result) << texts[i] << ", " << reading;
        }
        ASSERT_EQ(kelvorn_verify_many(4, all.data(), length_array, count, nullptr, reading, result_array), count);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(result_at(i), verify(4, texts[i], nullptr, reading).result) << texts[i] << ", " << reading;
        }
    }
    // A negative length refuses its own text only, and takes no bytes.
    Bytes two("1234567");
    // The third text starts at offset 3 only if the refused one in the middle moves nothing; its
    // four bytes are then 4567.
    const std::int32_t lengths[] = {3, -1, 4};
    std::int32_t results[3] = {};
    ASSERT_EQ(kelvorn_check_many(number("mod9"), two.data(), lengths, 3, "dr", KELVORN_STRICT, results), 3);
    EXPECT_EQ(results[0], 6);  // 123 mod 9
    EXPECT_EQ(results[1], KELVORN_MISSING_ARGUMENT);
    EXPECT_EQ(results[2], 4);  // 4567 mod 9
    // A bad mode is each text's refusal.
    ASSERT_EQ(kelvorn_check_many(number("mod9"), two.data(), lengths, 3, "xx", KELVORN_STRICT, results), 3);
    // The call itself still returns 3, because the mode is judged for each text and the reason
    // goes into that text's result.
    EXPECT_EQ(results[0], KELVORN_BAD_MODE);
    // No texts at all.
    EXPECT_EQ(kelvorn_check_many(4, two.data(), lengths, 0, nullptr, KELVORN_STRICT, results), 0);
}

// The algorithms' table: each result decoded as its scheme's kind says,
// the complete code, its verdict, and the refusals with their reasons.
TEST(ExtendedLibrary, AgreesWithTheAlgorithmsTable)
{
    for (const AlgorithmRow &row : algorithm_rows) {
        SCOPED_TRACE(std::string(row.scheme) + " " + std::string(row.data));
        const std::int32_t scheme = number(row.scheme);
        const std::string mode_text(row.mode);
        // The table's empty mode is passed as null, which also makes the helpers compare the
        // three-argument forms.
        const char *mode = row.mode.empty() ? nullptr : mode_text.c_str();
        const Outcome checked = check(scheme, row.data, mode);
        // A refusal has to stop the row here, since a negative number would be turned into a
        // meaningless character below.
        ASSERT_GE(checked.result, 0);
        std::string shown;
        // The same number means different things by kind: 3 is the digit "3" for a digit scheme,
        // while 87 is the letter W for a character scheme. An unknown kind ends the test before
        // `shown` is compared.
        switch (kelvorn_scheme_kind(scheme)) {
        case KELVORN_DIGITS:
        case KELVORN_DIGITS_WITH_MODE:
            shown = std::string(1, static_cast<char>('0' + checked.result));
            break;
        case KELVORN_CHARACTERS:
            shown = std::string(1, static_cast<char>(checked.result));
            break;
        case KELVORN_TWO_DIGITS:
            // Both digits are always written, so a check of 7 is shown as "07".
            shown = {static_cast<char>('0' + checked.result / 10), static_cast<char>('0' + checked.result % 10)};
            break;
        default:
            FAIL() << "kind " << kelvorn_scheme_kind(scheme);
        }
        EXPECT_EQ(shown, row.check);
        // Three bytes beyond the data are enough for a check of two characters and the NUL.
        const Completed completed = complete(scheme, row.data, row.data.size() + 3, mode);
        EXPECT_EQ(completed.outcome.result, static_cast<std::int32_t>(row.code.size()));
        EXPECT_EQ(completed.buffer.substr(0, row.code.size() + 1), std::string(row.code) + '\0');
        EXPECT_EQ(complete(scheme, row.data, row.code.size(), mode).outcome.result, KELVORN_NO_ROOM)
            << "no room for the NUL";
        EXPECT_EQ(verify(scheme, row.code, mode).result, 1);
        // The exports have the numbers 1 to 12, the same as their schemes. The two readings other
        // than strict are defined only for those.
        if (scheme > 12) {
            // The schemes without an export are read strictly only.
            EXPECT_EQ(check(scheme, row.data, mode, KELVORN_LAX).result, KELVORN_BAD_READING);
            EXPECT_EQ(verify(scheme, row.code, mode, KELVORN_AS_EXPORT).result, KELVORN_BAD_READING);
        } else {
            // Data of digits, or of the set, within the export's limit: every
            // reading gives the same.
            EXPECT_EQ(check(scheme, row.data, mode, KELVORN_LAX).result, checked.result);
            EXPECT_EQ(check(scheme, row.data, mode, KELVORN_AS_EXPORT).result, checked.result);
            EXPECT_EQ(verify(scheme, row.code, mode, KELVORN_AS_EXPORT).result, 1);
        }
    }
    for (const PrintedRow &row : printed_rows) {
        SCOPED_TRACE(std::string(row.scheme) + " \"" + std::string(row.text) + "\"");
        const std::int32_t scheme = number(row.scheme);
        Bytes text(row.text);
        const auto [compacted, compact_buffer] = text_of(
            [&](char *out, std::int32_t size) { return kelvorn_compact(scheme, text.data(), text.size(), out, size); });
        // A refusal counts as length 0 here, so its row compares as the empty text. Cast directly,
        // a negative length would become a huge count and bring in the whole buffer.
        EXPECT_EQ(compact_buffer.substr(0, static_cast<std::size_t>(std::max(compacted, 0))), row.compacted);
        const auto [formatted, format_buffer] = text_of(
            [&](char *out, std::int32_t size) { return kelvorn_format(scheme, text.data(), text.size(), out, size); });
        // Formatting starts from the text as given and not from the compacted one, so the two
        // calls are tested independently.
        EXPECT_EQ(format_buffer.substr(0, static_cast<std::size_t>(std::max(formatted, 0))), row.formatted);
    }
    for (const AlgorithmRefusal &row : algorithm_refusals) {
        SCOPED_TRACE(std::string(row.scheme) + " \"" + std::string(row.text) + "\"");
        const std::int32_t scheme = number(row.scheme);
        // The row says whether its text is a complete code or data still without a check, and the
        // two are refused by different calls.
        const Outcome outcome = row.code ? verify(scheme, row.text) : check(scheme, row.text);
        ASSERT_LT(outcome.result, 0);
        const auto [length, name] =
            text_of([&](char *out, std::int32_t size) { return kelvorn_reason_name(outcome.result, out, size); });
        // The reason is compared by its name, so the table needs no numbers from the header.
        EXPECT_EQ(name.substr(0, static_cast<std::size_t>(length)), row.reason);
        EXPECT_EQ(outcome.position, row.position);
    }
}

// What each face says of a refusal, or of a code that is not valid: the
// reason and place of kelvorn_verify and kelvorn_check, and
// kelvorn_explain's sentence.
TEST(ExtendedLibrary, ExplainsAsEveryFaceDoes)
{
    for (const FaceMessage &row : face_messages) {
        SCOPED_TRACE(std::string(row.scheme) + " \"" + std::string(row.text) + "\"");
        const std::int32_t scheme = number(row.scheme);
        const Outcome outcome = row.code ? verify(scheme, row.text) : check(scheme, row.text);
        // A row without a reason is a code that can be read but has the wrong check. It is a
        // verdict of 0 and no refusal, yet there is still a sentence to say about it.
        if (row.reason.empty()) {
            EXPECT_EQ(outcome.result, 0) << "valid is 1, invalid 0";
        } else {
            ASSERT_LT(outcome.result, 0);
            const auto [length, name] =
                text_of([&](char *out, std::int32_t size) { return kelvorn_reason_name(outcome.result, out, size); });
            EXPECT_EQ(name.substr(0, static_cast<std::size_t>(length)), row.reason);
        }
        // Compared for a merely invalid code as well as for a refused one.
        EXPECT_EQ(outcome.position, row.position);
        Bytes text(row.text);
        // The argument after the reading says which question is being explained: 1 for a complete
        // code, as verify reads it, and 0 for data, as check does.
        const auto [said, message] = text_of([&](char *out, std::int32_t size) {
            return kelvorn_explain(scheme, text.data(), text.size(), nullptr, KELVORN_STRICT, row.code ? 1 : 0, out,
                                   size);
        });
        // A refused call compares as an empty message here, and the next line then shows the
        // number it returned.
        EXPECT_EQ(message.substr(0, static_cast<std::size_t>(std::max(said, 0))), row.message);
        EXPECT_EQ(said, static_cast<std::int32_t>(row.message.size()));
    }
    // Nothing is wrong with a valid code, or with data that has a check.
    for (const AlgorithmRow &row : algorithm_rows) {
        SCOPED_TRACE(std::string(row.scheme) + " " + std::string(row.data));
        const std::int32_t scheme = number(row.scheme);
        // Here a row without a mode passes an empty text and not null, and both count as no mode.
        const std::string mode(row.mode);
        Bytes code(row.code);
        Bytes data(row.data);
        // Having nothing to say is a text of length 0, not a reason, and the row's code is asked
        // about first, then its data.
        EXPECT_EQ(text_of([&](char *out, std::int32_t size) {
                      return kelvorn_explain(scheme, code.data(), code.size(), mode.c_str(), KELVORN_STRICT, 1, out,
                                             size);
                  }).first,
                  0);
        EXPECT_EQ(text_of([&](char *out, std::int32_t size) {
                      return kelvorn_explain(scheme, data.data(), data.size(), mode.c_str(), KELVORN_STRICT, 0, out,
                                             size);
                  }).first,
                  0);
    }
    std::array<char, 8> small{};
    // The letter in the last place gives the call something to explain, and the sentence does not
    // fit in 8 bytes.
    const char *code = "7992739871a";
    EXPECT_EQ(kelvorn_explain(number("luhn"), code, 11, nullptr, KELVORN_STRICT, 1, small.data(), small.size()),
              KELVORN_NO_ROOM);
    EXPECT_EQ(kelvorn_explain(number("luhn"), nullptr, 11, nullptr, KELVORN_STRICT, 1, small.data(), small.size()),
              KELVORN_MISSING_ARGUMENT);
    EXPECT_EQ(kelvorn_explain(999, code, 11, nullptr, KELVORN_STRICT, 1, small.data(), small.size()),
              KELVORN_UNKNOWN_SCHEME);
}

// The batch forms that give a byte a result, for texts in fixed-width slots
// and for texts joined by NULs: each text's result is the single call's for
// it up to its first NUL. Every slot width from 0 to 20 (the library reads
// eight bytes at a time, and may read a slot's last eight again), texts
// that fill their slot or end at a NUL, in guarded memory that ends with
// the last slot and a guarded result for each text.
TEST(ExtendedLibrary, BatchesOfFixedWidthAndJoinedTextsAgreeWithSingleCalls)
{
    using namespace std::string_literals;
    // The lengths lie on both sides of the eight-byte steps: 8 and 9 digits, 16 and 17. The last
    // three texts have NULs of their own, at the end, in the middle and at the start, and count as
    // 1234, 12 and the empty text. Two literals are written in pieces because a digit right after
    // \0 would be read as part of the octal escape.
    const std::vector<std::string> texts = {
        ""s,
        "7"s,
        "79927398713"s,
        "7992739871x"s,
        "4111111111111111"s,
        "A1234B"s,
        "A12345B"s,
        "CODE39W"s,
        "code39"s,
        "41111111111111112"s,
        "9"s,
        "12345678"s,
        "123456789"s,
        "0000000000000000"s,
        "99999999999999999999"s,
        "1234\0\0\0"s,
        "12\0"
        "34"s,
        "\0"
        "5"s,
    };
    // The last pair gives Luhn a mode it does not take, so the batches are compared for a refused
    // mode too.
    const struct {
        const char *scheme;
        const char *mode;
    } schemes[] = {{"luhn", nullptr},    {"ean", nullptr},    {"mod9", "sr"}, {"WM11", nullptr},
                   {"codabar", nullptr}, {"code39", nullptr}, {"luhn", "dr"}};
    // Without a NUL, find returns npos and substr keeps the whole text. The view points into the
    // text it was given, so that text has to outlive it.
    const auto up_to_nul = [](std::string_view text) { return text.substr(0, text.find('\0')); };
    for (const auto &scheme : schemes) {
        const std::int32_t number_of = number(scheme.scheme);
        ModeText mode(scheme.mode);
        for (const std::int32_t reading : {KELVORN_STRICT, KELVORN_LAX, KELVORN_AS_EXPORT}) {
            SCOPED_TRACE(std::string(scheme.scheme) + ", reading " + std::to_string(reading));
            std::vector<Outcome> checks;
            std::vector<Outcome> verdicts;
            for (const std::string &text : texts) {
                // The single calls do not depend on the slot width, so they are made once for each
                // reading and serve all the widths and the joined form.
                checks.push_back(check(number_of, up_to_nul(text), scheme.mode, reading));
                verdicts.push_back(verify(number_of, up_to_nul(text), scheme.mode, reading));
            }
            for (std::size_t width = 0; width <= 20; ++width) {
                std::string slots;
                std::vector<std::size_t> kept;  // the texts that fit
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    // A longer text has no place in slots of this width. `kept` records which
                    // texts went in, so that result k belongs to text kept[k].
                    if (texts[i].size() <= width) {
                        // At width 3 the text 7 is followed by two NULs, whereas a text as long as
                        // its slot has none after it, and the library has to stop at the slot's
                        // end.
                        slots += texts[i] + std::string(width - texts[i].size(), '\0');
                        kept.push_back(i);
                    }
                }
                if (kept.empty()) {
                    continue;
                }
                Bytes all(slots);
                const auto kept_count = static_cast<std::int32_t>(kept.size());
                for (const Call call : {Call::check, Call::verify}) {
                    GuardedBytes results(std::string(kept.size(), '\x55'));
                    auto *bytes = reinterpret_cast<std::int8_t *>(results.data());
                    const std::int32_t given =
                        call == Call::check
                            ? kelvorn_check_fixed(number_of, all.data(), static_cast<std::int32_t>(width), kept_count,
                                                  mode.c_str(), reading, bytes)
                            : kelvorn_verify_fixed(number_of, all.data(), static_cast<std::int32_t>(width), kept_count,
                                                   mode.c_str(), reading, bytes);
                    ASSERT_EQ(given, kept_count) << "width " << width;
                    for (std::size_t k = 0; k < kept.size(); ++k) {
                        const Outcome &single = (call == Call::check ? checks : verdicts)[kept[k]];
                        // Every result fits in a byte: a digit, a verdict, an ASCII character or a
                        // small negative reason. None of the schemes in this test gives two check
                        // digits.
                        EXPECT_EQ(bytes[k], single.result) << "width " << width << ", \"" << texts[kept[k]] << '"';
                    }
                }
            }
            // Joined by NULs: only the texts without a NUL of their own.
            std::string joined;
            std::vector<std::size_t> kept;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                // A NUL inside a text would make two texts of it, and each result after it would
                // belong to the wrong one.
                if (texts[i].find('\0') == std::string::npos) {
                    // The NUL goes between texts and not after the last. The question is whether a
                    // text was kept, not whether `joined` is empty: the first text is the empty
                    // one, so `joined` is still empty when the second comes, and its NUL would
                    // otherwise be lost.
                    joined += (kept.empty() ? "" : std::string(1, '\0')) + texts[i];
                    kept.push_back(i);
                }
            }
            // The size passed below takes in the separating NULs, and the library has to find one
            // fewer of them than there are texts.
            Bytes all(joined);
            const auto kept_count = static_cast<std::int32_t>(kept.size());
            for (const Call call : {Call::check, Call::verify}) {
                GuardedBytes results(std::string(kept.size(), '\x55'));
                auto *bytes = reinterpret_cast<std::int8_t *>(results.data());
                const std::int32_t given = call == Call::check
                                               ? kelvorn_check_joined(number_of, all.data(), all.size(), kept_count,
                                                                      mode.c_str(), reading, bytes)
                                               : kelvorn_verify_joined(number_of, all.data(), all.size(), kept_count,
                                                                       mode.c_str(), reading, bytes);
                ASSERT_EQ(given, kept_count);
                for (std::size_t k = 0; k < kept.size(); ++k) {
                    const Outcome &single = (call == Call::check ? checks : verdicts)[kept[k]];
                    EXPECT_EQ(bytes[k], single.result) << '"' << texts[kept[k]] << '"';
                }
            }
        }
    }
}

TEST(ExtendedLibrary, JoinedTextsAreCountedByTheirNuls)
{
    // Five bytes, 1, 8, NUL, NUL and 5, with the empty text between the two NULs. The length is
    // given because a view made from the literal alone would end at the first NUL.
    Bytes three(
        std::string_view("18\0\0"
                         "5",
                         5));  // "18", "", "5"
    std::int8_t results[4] = {55, 55, 55, 55};
    ASSERT_EQ(kelvorn_verify_joined(4, three.data(), three.size(), 3, nullptr, KELVORN_STRICT, results), 3);
    // The 1 counts double in the Luhn sum, and 2 plus the check digit 8 makes 10, so 18 is valid.
    EXPECT_EQ(results[0], 1);
    // Read strictly, a code needs at least one byte of data before its check, which neither the
    // empty text nor the lone 5 has.
    EXPECT_EQ(results[1], KELVORN_TOO_SHORT);
    EXPECT_EQ(results[2], KELVORN_TOO_SHORT);
    EXPECT_EQ(results[3], 55) << "no result past the count";
    // One NUL more or fewer than the count needs: nothing written.
    for (const std::int32_t count : {2, 4}) {
        // The data has two NULs, while 2 texts would need one and 4 would need three.
        std::int8_t untouched[4] = {55, 55, 55, 55};
        EXPECT_EQ(kelvorn_verify_joined(4, three.data(), three.size(), count, nullptr, KELVORN_STRICT, untouched),
                  KELVORN_MISSING_ARGUMENT);
        EXPECT_EQ(untouched[0], 55);
    }
    // No bytes: one empty text, or none read at all.
    std::int8_t one = 55;
    // No bytes hold no NUL, which makes exactly one text. Luhn read laxly gives the empty text a
    // sum of 0 and so a check of 0.
    EXPECT_EQ(kelvorn_check_joined(4, three.data(), 0, 1, nullptr, KELVORN_LAX, &one), 1);
    EXPECT_EQ(one, 0);
    // With no bytes a count of 0 is accepted as well, and the same strict reading that refuses an
    // empty text has none to refuse.
    EXPECT_EQ(kelvorn_check_joined(4, three.data(), 0, 0, nullptr, KELVORN_STRICT, &one), 0);
    EXPECT_EQ(kelvorn_check_fixed(4, three.data(), 0, 1, nullptr, KELVORN_STRICT, &one), 1);
    EXPECT_EQ(one, KELVORN_EMPTY) << "a slot of no bytes holds the empty text";
    // The check character of a barcode scheme, as its byte value.
    Bytes codabar(std::string_view("A1234B\0\0", 8));
    // The slot has 8 bytes and the text ends at the first NUL after 6, so the result is the one
    // the table of calls has for A1234B.
    EXPECT_EQ(kelvorn_check_fixed(number("codabar"), codabar.data(), 8, 1, nullptr, KELVORN_STRICT, &one), 1);
    EXPECT_EQ(one, '5');
}

// Many generated texts, each through the library and through the C++ API
// it is built on; as the export, also through the plain model of the
// exports.
TEST(ExtendedLibrary, AgreesWithTheCoreAndTheModel)
{
    // The seed is fixed, so a round that fails comes up again on the next run of the same build.
    std::mt19937 random(20240611);
    // Gives 0 up to `below` - 1. `below` must not be 0, since the subtraction would wrap round.
    const auto pick = [&](std::size_t below) {
        return std::uniform_int_distribution<std::size_t>(0, below - 1)(random);
    };
    // Digits, the characters of Codabar and those of Code 39. The pool is picked without regard to
    // the scheme, so schemes also meet characters outside their set.
    const std::string pools[] = {"0123456789", "0123456789-$:/.+ABCDabcd",
                                 "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*"};
    const char *modes[] = {nullptr, "dr", "sr", "xr"};
    for (int round = 0; round < 3000; ++round) {
        const Scheme scheme = all_schemes[pick(scheme_count)];
        std::string text;
        // Three texts in four have at most 14 bytes, which keeps them near the exports' limits,
        // such as 11 and 12; the others may have up to 39.
        const std::size_t length = pick(4) == 0 ? pick(40) : pick(15);
        const std::string &pool = pools[pick(3)];
        for (std::size_t i = 0; i < length; ++i) {
            // Any byte now and then, NUL included.
            text.push_back(pick(30) == 0 ? static_cast<char>(pick(256)) : pool[pick(pool.size())]);
        }
        // Picked without regard to the scheme too, so some schemes get a mode they do not take and
        // others lack the one they need.
        const char *mode = modes[pick(4)];
        const auto reading = static_cast<std::int32_t>(pick(3));
        SCOPED_TRACE(std::string(scheme.tag()) + " \"" + text + "\" mode " + (mode ? mode : "none") + ", reading " +
                     std::to_string(reading));
        // The C++ options cannot hold a null mode, so it becomes an empty one, which means the
        // same. The reading's number is cast as it is, so the header's constants and the enum have
        // to keep the same values.
        const Options options{mode ? mode : "", static_cast<Reading>(reading)};
        const std::int32_t ordinal = scheme.ordinal();

        const Check expected = kelvorn::check(scheme, text, options);
        const Outcome checked = check(ordinal, text, mode, reading);
        if (expected) {
            // The C interface has a single number for both kinds of check: the character's byte,
            // taken as unsigned so that it could never look like a refusal, or else the value.
            EXPECT_EQ(checked.result, scheme.info().kind == Kind::characters
                                          ? static_cast<unsigned char>(expected.characters[0])
                                          : expected.value);
            EXPECT_EQ(expected.width, scheme.info().check_width);
        } else {
            // The core numbers its refusals upwards from 1, and the C interface negates them to
            // keep them apart from results.
            EXPECT_EQ(checked.result, -static_cast<std::int32_t>(expected.refusal));
        }
        EXPECT_EQ(checked.position, static_cast<std::int32_t>(expected.position));

        const Verdict verdict = kelvorn::verify(scheme, text, options);
        const Outcome verified = verify(ordinal, text, mode, reading);
        // A refusal takes precedence; only without one does `valid` count, as 1 or 0.
        EXPECT_EQ(verified.result,
                  verdict.refusal == Refusal::none ? verdict.valid : -static_cast<std::int32_t>(verdict.refusal));
        EXPECT_EQ(verified.position, static_cast<std::int32_t>(verdict.position));

        const Completed completed = complete(ordinal, text, text.size() + 3, mode, reading);
        if (expected) {
            // Sized for the code alone, without a NUL, which is why one is added for the
            // comparison.
            std::string code(complete_size(text.size(), expected.width), '\0');
            ASSERT_TRUE(kelvorn::complete(scheme, text, code, options));
            EXPECT_EQ(completed.buffer.substr(0, code.size() + 1), code + '\0');
            EXPECT_EQ(verify(ordinal, code, mode, reading).result, 1) << "a completed code verifies";
        } else {
            // Without a check there is nothing to complete, so completing has to give the same
            // reason as checking did.
            EXPECT_EQ(completed.outcome.result, checked.result);
        }

        // As the export, what the export gives for the text a host would
        // hand it, which ends at its first NUL.
        if (reading == KELVORN_AS_EXPORT && (scheme.info().kind == Kind::digits_with_mode) == (mode != nullptr)) {
            // Passing c_str() cuts the text at its first NUL, while the library was given all of
            // it and has to stop there by itself. Rounds with a mode that the scheme does not
            // take, or without one it needs, never get here, since the exports have no way to
            // express such a call.
            const model::Outcome exported = model::compute(ordinal, text.c_str(), mode ? mode : "");
            if (exported.result == -1) {
                // The model has the one value -1 for every failure, so only the sign of the
                // library's reason can be compared.
                EXPECT_LT(checked.result, 0);
            } else if (scheme.info().kind == Kind::characters) {
                // For these schemes the model gives a whole code and not a number, so it is held
                // against the completed buffer, NUL included.
                EXPECT_EQ(completed.buffer.substr(0, exported.output.size() + 1), exported.output + '\0');
            } else {
                // Here the export returns the check itself as a number, which is also what the
                // library's check returns.
                EXPECT_EQ(checked.result, exported.result);
            }
        }
    }
}

}  // namespace
}  // namespace kelvorn::test
