// Decimal remainder schemes: the number the text writes, modulo 7 or 9, as
// remainder ("dr") or complement ("sr").

#include <gtest/gtest.h>

#include <string>

#include "kelvorn.h"
#include "support/guarded.hpp"

namespace kelvorn::test {
namespace {

using ModeFn = decltype(&check_digit_7CHK);

// In each row dr and sr add up to the divisor, 7 or 9, so a remainder of 0 pairs with the full
// divisor and not with 0. A new row has to keep that sum.
struct Case {
    ModeFn fn;
    const char *text;
    int dr;  // result with "dr"
    int sr;  // result with "sr"
    const char *why;
};

// The space, letter and sign rows all work out as 103 = 7 * 14 + 5. The 0xB9 text is split into
// two literals because a hex escape takes in every hex digit after it, so a joined 3 would become
// part of the escape.
const Case cases[] = {
    {check_digit_7CHK, "12345", 4, 3, "12345 = 7 * 1763 + 4"},
    {check_digit_9CHK, "12345", 6, 3, "digit sum 15"},
    {check_digit_7CHK, "123456789012", 4, 3, "twelve characters, the limit"},
    {check_digit_9CHK, "123456789012", 3, 6, "twelve characters, the limit"},
    {check_digit_7CHK, "0", 0, 7, "remainder 0: sr gives the divisor"},
    {check_digit_7CHK, "7", 0, 7, "remainder 0: sr gives the divisor"},
    {check_digit_7CHK, "999999999999", 0, 7, "largest twelve-digit number"},
    {check_digit_9CHK, "0", 0, 9, "remainder 0: sr gives the divisor"},
    {check_digit_9CHK, "9", 0, 9, "remainder 0: sr gives the divisor"},
    {check_digit_9CHK, "18", 0, 9, "remainder 0: sr gives the divisor"},
    {check_digit_9CHK, "999999999999", 0, 9, "largest twelve-digit number"},
    {check_digit_7CHK, "", 0, 7, "empty text"},
    {check_digit_9CHK, "", 0, 9, "empty text"},
    {check_digit_7CHK, "0012", 5, 2, "leading zeros change nothing"},
    {check_digit_7CHK, "12", 5, 2, "same as 0012"},
    {check_digit_7CHK, "1 3", 5, 2, "a space counts 0 and keeps its place"},
    {check_digit_7CHK, "1A3", 5, 2, "a letter counts 0"},
    {check_digit_7CHK, "1+3", 5, 2, "a sign counts 0"},
    {check_digit_7CHK, "103", 5, 2, "reference for the three above"},
    {check_digit_9CHK, "1+3", 4, 5, "as 103"},
    {check_digit_9CHK,
     "\xB9"
     "3",
     3, 6, "0xB9 (a superscript one in some code pages) counts 0"},
    {check_digit_7CHKtavex, "12345678901", 3, 4, "exactly eleven characters"},
    {check_digit_7CHKtavex, "123456789012", 3, 4, "the twelfth character is not used"},
    {check_digit_7CHKtavex, "123456789019", 3, 4, "the twelfth character is not used"},
    {check_digit_7CHKtavex, "00000000007", 0, 7, "remainder 0"},
    {check_digit_7CHKtavex, "70000000000", 0, 7, "remainder 0"},
    {check_digit_7CHKtavex, "99999999999", 4, 3, "largest eleven-digit number"},
    // Shorter texts count the missing positions as zero digits.
    {check_digit_7CHKtavex, "5", 6, 1, "50000000000 mod 7"},
    {check_digit_7CHKtavex, "1234567890", 2, 5, "12345678900 mod 7"},
    {check_digit_7CHKtavex, "", 0, 7, "eleven zeros"},
};

TEST(DecimalRemainder, Examples)
{
    for (const Case &c : cases) {
        EXPECT_EQ(c.fn(c.text, "dr"), c.dr) << c.text << ": " << c.why;
        EXPECT_EQ(c.fn(c.text, "sr"), c.sr) << c.text << ": " << c.why;
    }
}

// The eleven-position function matters most here: for "5" it must count ten missing positions as
// zeros without loading them from behind the terminator.
TEST(DecimalRemainder, ShortTextsAreNotReadPastTheirEnd)
{
    for (const Case &c : cases) {
        GuardedText text(c.text);
        EXPECT_EQ(c.fn(text.c_str(), "dr"), c.dr) << c.text;
    }
}

TEST(DecimalRemainder, OnlyExactModeTextsAreAccepted)
{
    // Holds case variants, prefixes and longer strings that begin with a valid mode, so a
    // comparison that ignores case or stops after two characters fails.
    const char *refused[] = {"DR", "Dr", "SR", "rd", "d", "", "dr ", " dr", "drx", "sr\n", "s"};
    // These texts give valid results in the table above, so -1 can only come from the mode.
    const std::pair<ModeFn, const char *> calls[] = {
        {check_digit_7CHK, "12345"}, {check_digit_9CHK, "12345"}, {check_digit_7CHKtavex, "12345678901"}};
    for (const auto &[fn, text] : calls) {
        for (const char *mode : refused) {
            EXPECT_EQ(fn(text, mode), -1) << text << " mode \"" << mode << '"';
        }
    }
}

TEST(DecimalRemainder, NothingCarriesOverFromEarlierCalls)
{
    // The order matters: this leaves a nonzero remainder, and a leftover 4 would show in the empty
    // text that follows, which must give 0.
    EXPECT_EQ(check_digit_7CHK("12345", "dr"), 4);
    EXPECT_EQ(check_digit_7CHK("", "dr"), 0);
    EXPECT_EQ(check_digit_7CHK("12345", "bad"), -1);
    // Runs right after a refused call, which must leave nothing behind either.
    EXPECT_EQ(check_digit_7CHK("", "sr"), 7);
    EXPECT_EQ(check_digit_9CHK("12345", "dr"), 6);
    // A remainder of 6 kept from the line before would give 3 here instead of 9.
    EXPECT_EQ(check_digit_9CHK("", "sr"), 9);
}

}  // namespace
}  // namespace kelvorn::test
