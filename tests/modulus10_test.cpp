// Modulus 10 schemes: Luhn, weights 2-1, weights 3-1 and weights 1-2.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kelvorn.h"

namespace kelvorn::test {
namespace {

// Holds four check-digit functions to a table of expected results, then to rules that go beyond
// single rows. Each row carries its reason, which is printed when a comparison fails. The last
// test feeds Luhn's result back into W12, so the two functions check each other on random digits.
struct Case {
    const char *text;
    int luhn, w21, w31, w12;
    const char *why;
};

// In A1B2 the 2 and the 1 both get Luhn weight 2: sum 6, digit 4. Skipping the letters would weigh
// it as 12, with sum 5 and digit 5.
const Case cases[] = {
    {"7992739871", 3, 5, 2, 6, "worked example: sums 67, 85, 108, 56"},
    {"", 0, 0, 0, 0, "empty text"},
    {"123456789012", 8, 0, 8, 7, "twelve characters, the limit"},
    {"5", 9, 0, 5, 5, "Luhn folds 10 to 1; W21 sum 10 gives 0, not 10"},
    {"50", 5, 5, 5, 1, "W12 doubles position 2: 10 folds to 1"},
    {"999999999999", 2, 8, 4, 8, "largest sums"},
    {"ABCD", 0, 0, 0, 0, "no digits at all"},
    {" ", 0, 0, 0, 0, "a lone space"},
    {"+", 0, 0, 0, 0, "a lone sign"},
    {"A1B2", 4, 4, 1, 3, "letters count 0 and keep their places"},
    {"0102", 4, 4, 1, 3, "as A1B2"},
    {"-5", 9, 0, 5, 5, "a minus sign is a 0 in front, as 05"},
    {"05", 9, 0, 5, 5, "leading zero changes nothing"},
    {"3600029145", 4, 6, 2, 7, "as with a leading zero"},
    {"03600029145", 4, 6, 2, 7, "UPC-A data: check digit 2"},
    {"79927398713", 8, 3, 1, 0, "Luhn result appended: W12 gives 0"},
};

TEST(Modulus10, Examples)
{
    for (const Case &c : cases) {
        EXPECT_EQ(check_digit_Loons(c.text), c.luhn) << c.text << ": " << c.why;
        EXPECT_EQ(check_digit_M10W21(c.text), c.w21) << c.text << ": " << c.why;
        EXPECT_EQ(check_digit_M10W31(c.text), c.w31) << c.text << ": " << c.why;
        // W12 returns the remainder itself (56 gives 6); the three above return what is missing to
        // the next ten (67 gives 3).
        EXPECT_EQ(check_digit_W12(c.text), c.w12) << c.text << ": " << c.why;
    }
}

TEST(Modulus10, RefusesThirteenCharacters)
{
    // A complete EAN-13 code, check digit included, is one character too long.
    for (auto fn : {check_digit_Loons, check_digit_M10W21, check_digit_M10W31, check_digit_W12}) {
        EXPECT_EQ(fn("1234567890123"), -1);
        EXPECT_EQ(fn("4006381333931"), -1);
    }
}

TEST(Modulus10, Weights31GivesTheEanUpcCheckDigit)
{
    EXPECT_EQ(check_digit_M10W31("400638133393"), 1);  // EAN-13 4006381333931
    EXPECT_EQ(check_digit_M10W31("03600029145"), 2);   // UPC-A 036000291452
    EXPECT_EQ(check_digit_M10W31("9638507"), 4);       // EAN-8 96385074
}

TEST(Modulus10, LuhnCheckDigitMakesTheWeights12SumZero)
{
    // Appending the Luhn check digit shifts every data digit to the weights
    // W12 doubles, so the completed text must sum to a multiple of 10.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> digit('0', '9');
    for (int round = 0; round < 5000; ++round) {
        // Lengths run from 1 to 11, so the appended digit still fits the limit of twelve.
        std::string text(1 + round % 11, '0');
        for (char &c : text) {
            c = static_cast<char>(digit(random));
        }
        // For 5 the digit is 9, and W12 sums 59 as 9 + 1, since the doubled 5 folds to 1.
        text.push_back(static_cast<char>('0' + check_digit_Loons(text.c_str())));
        ASSERT_EQ(check_digit_W12(text.c_str()), 0) << text;
    }
}

}  // namespace
}  // namespace kelvorn::test
