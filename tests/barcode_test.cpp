// Barcode check characters: Codabar modulus 16 and Code 39 modulus 43, and
// the rule that the caller's buffer is written only on success, and only its
// first n + 2 bytes.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kelvorn.h"
#include "support/guarded.hpp"

namespace kelvorn::test {
namespace {

using WriteFn = decltype(&check_digit_M16);

// One row of the table that three of the tests below walk. The two tests on exact and in-place
// buffers skip refused rows, so a refusal is checked only by Examples and by the last test.
struct Case {
    WriteFn fn;
    const char *text;
    const char *output;  // nullptr: refused with -1
    const char *why;
};

// For M16 the check value brings the sum to a multiple of 16: A1234B gives 16 + 1 + 2 + 3 + 4 + 17
// = 43, and 43 + 5 = 48. For M43 it is the remainder itself: 75 mod 43 = 32, which is W, put after
// the text. The literal with \xB1 is split so that the 4B after it is not read as part of the hex
// escape.
const Case cases[] = {
    {check_digit_M16, "A1234B", "A12345B", "sum 43, check value 5"},
    {check_digit_M16, "a1234b", "a12345b", "lower-case start/stop count as upper-case"},
    {check_digit_M16, "A1234b", "A12345b", "cases may be mixed"},
    {check_digit_M16, "A0000A", "A00000A", "sum 32: check character 0"},
    {check_digit_M16, "1", "+1", "sum 1: check value 15"},
    {check_digit_M16, "B", "+B", "sum 17: check value 15"},
    {check_digit_M16, "1234", "12364", "in front of the last character, whatever it is"},
    {check_digit_M16, "A-$:/.+B", "A-$:/.+4B", "every punctuation member"},
    {check_digit_M16, "A123456789B", "A1234567892B", "eleven characters, the limit"},
    {check_digit_M16, "", "0", "empty text: the check character alone"},
    {check_digit_M16, "A1234567890B", nullptr, "twelve characters"},
    {check_digit_M16, "A12*4B", nullptr, "* is no member"},
    {check_digit_M16, "A1234E", nullptr, "E is no member"},
    {check_digit_M16, "e", nullptr, "only a to d of the lower-case letters"},
    {check_digit_M16,
     "A1\xB1"
     "4B",
     nullptr, "bytes of 128 and above never match"},
    {check_digit_M43, "CODE39", "CODE39W", "sum 75, remainder 32"},
    {check_digit_M43, "", "0", "empty text"},
    {check_digit_M43, "ABC-1234", "ABC-1234-", "sum 79, remainder 36"},
    {check_digit_M43, "HELLO WORLD", "HELLO WORLD.", "the space is a member, value 38"},
    {check_digit_M43, "%%%%%%%%%%%", "%%%%%%%%%%%W", "eleven characters, the limit"},
    {check_digit_M43, "%%%%%%%%%%%%", nullptr, "twelve characters"},
    {check_digit_M43, "code39", nullptr, "lower-case letters are no members"},
    {check_digit_M43, "Code39", nullptr, "lower-case letters are no members"},
    {check_digit_M43, "*CODE39*", nullptr, "the start/stop character is no member"},
    {check_digit_M43, "CODE\x80", nullptr, "bytes of 128 and above never match"},
};

// Not a NUL, and in none of the expected outputs, so a terminator the function failed to write
// shows up in the string comparisons.
constexpr char canary = '\x5A';

// The buffer after a call, beyond the first n + 2 bytes, still holds its
// canary bytes; after a refusal the whole buffer does.
TEST(Barcode, Examples)
{
    for (const Case &c : cases) {
        std::string buffer(32, canary);
        const int result = c.fn(c.text, buffer.data());
        // The text, its check character and the NUL: A1234B has 6 characters, so 8 bytes may
        // change and the other 24 must not.
        const std::size_t written = c.output != nullptr ? std::strlen(c.text) + 2 : 0;
        if (c.output == nullptr) {
            EXPECT_EQ(result, -1) << c.text << ": " << c.why;
        } else {
            EXPECT_EQ(result, 0) << c.text << ": " << c.why;
            EXPECT_STREQ(buffer.c_str(), c.output) << c.text << ": " << c.why;
        }
        EXPECT_EQ(buffer.substr(written), std::string(32 - written, canary)) << c.text << ": " << c.why;
    }
}

TEST(Barcode, WritesNothingBeyondAnExactBuffer)
{
    for (const Case &c : cases) {
        if (c.output == nullptr) {
            continue;
        }
        const std::size_t n = std::strlen(c.text);
        GuardedBytes out(std::string(n + 2, canary));
        GuardedText text(c.text);
        // A failure must end the test here, because the canary-filled buffer would hold no NUL for
        // the string comparison to stop at.
        ASSERT_EQ(c.fn(text.c_str(), out.data()), 0) << c.text;
        EXPECT_STREQ(out.data(), c.output);
    }
}

// With one buffer for both, M16 has to move the last character before it is lost: in A1234B the B
// goes from index 5 to 6, over the old NUL, and the new NUL replaces the canary at 7.
TEST(Barcode, InPlaceGivesTheSameOutputAsSeparateBuffers)
{
    for (const Case &c : cases) {
        if (c.output == nullptr) {
            continue;
        }
        std::string buffer(c.text);
        // Added explicitly, since the string's own terminator is not counted in its size and the
        // canary would otherwise take its place.
        buffer += '\0';
        buffer += canary;  // n + 2 bytes: the text, its NUL and one more
        ASSERT_EQ(c.fn(buffer.data(), buffer.data()), 0) << c.text;
        EXPECT_STREQ(buffer.c_str(), c.output) << c.text;
    }
}

TEST(Barcode, RefusalLeavesAnInPlaceBufferAsItWas)
{
    std::string buffer = "A12*4B";
    buffer += '\0';
    buffer += canary;
    const std::string before = buffer;
    EXPECT_EQ(check_digit_M16(buffer.data(), buffer.data()), -1);
    // Compares all eight bytes, the NUL and the canary included, where a C string comparison would
    // stop at the NUL.
    EXPECT_EQ(buffer, before);
}

}  // namespace
}  // namespace kelvorn::test
