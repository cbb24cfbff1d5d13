// Modulus 11 schemes: weights 2-7, rising weights, and WM11 with its second
// weight table for a first remainder of 1.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kelvorn.h"

namespace kelvorn::test {
namespace {

// Holds three modulus 11 functions to a table of expected digits, then checks WM11's second sum on
// random texts. That test computes the first sum itself, keeps the texts that leave remainder 1
// and compares WM11 with a closed formula. Length limits differ, so a row can expect digits from
// two functions and -1 from WM11.
struct Case {
    const char *text;
    int w2_7, w1_0, wm11;  // -1: refused
    const char *why;
};

const Case cases[] = {
    {"", 0, 0, 0, "empty text"},
    {"123456789", 2, 0, 1, "worked example: sums 174, 165, 219"},
    {"6", 0, 5, 1, "W2_7 sum 12 has remainder 1: 0, not 10; WM11 second sum"},
    {"1", 9, 0, 9, "W1_0 sum 1 has remainder 1: 0, not 10"},
    {"5", 1, 6, 1, "WM11 first remainder 10 decides (second sum would give 1)"},
    {"1000000", 9, 4, 4, "W2_7 weights repeat after six positions"},
    {"10000000000", 5, 0, 8, "W1_0 weight 11 at position 11 is a multiple of 11"},
    {"90000000000", 1, 0, 6, "W1_0 weight 11 at position 11 is a multiple of 11"},
    {"12345678901", 8, 8, 4, "eleven characters, WM11's limit"},
    {"92345678901", 4, 8, 2, "W1_0 ignores position 11"},
    {"200000000000", 8, 9, -1, "W1_0 position 12 acts like position 1"},
    {"2", 7, 9, 7, "as position 12 for W1_0"},
    {"123456789012", 5, 4, -1, "twelve characters: WM11 refuses"},
    {"1234567890123", -1, -1, -1, "thirteen characters"},
    {"999999999999", 9, 2, -1, "largest sums"},
    {"99999999999", 6, 0, 3, "eleven nines"},
    {"11111111", 1, 8, 3, "WM11 second sum: S1 45, S2 52"},
    {"57654321", 2, 7, 0, "WM11 second sum 198 is a multiple of 11"},
    {"91234567", 0, 9, 8, "WM11 second sum 278, remainder 3"},
    {"12345678", 5, 1, 0, "WM11 first sum 165: no second sum"},
    {"12A4", 1, 8, 3, "a letter counts 0 and keeps its place"},
    {"1204", 1, 8, 3, "as 12A4"},
    {"-5", 1, 6, 1, "a minus sign is a 0 in front"},
    {"A6", 0, 5, 1, "as 6"},
    {" 6", 0, 5, 1, "as 6"},
    {"00000006", 0, 5, 1, "leading zeros change nothing"},
    {"0123456789", 2, 0, 1, "as 123456789"},
    {"0000000000123", -1, -1, -1, "leading zeros past the limit"},
};

TEST(Modulus11, Examples)
{
    for (const Case &c : cases) {
        // The digit is 11 less the remainder: 174 leaves 9 and gives 2. Remainders 0 and 1 both
        // give 0.
        EXPECT_EQ(check_digit_M11W2_7(c.text), c.w2_7) << c.text << ": " << c.why;
        EXPECT_EQ(check_digit_M11W1_0(c.text), c.w1_0) << c.text << ": " << c.why;
        // Only a first remainder of 1 calls for the second sum: for 11111111, 45 leaves 1, then 52
        // leaves 8 and gives 3.
        EXPECT_EQ(check_digit_WM11(c.text), c.wm11) << c.text << ": " << c.why;
    }
}

// First-sum weights of WM11, by position from the right.
constexpr int wm11_first[] = {2, 6, 3, 5, 4, 8, 7, 10, 9, 5, 3};

TEST(Modulus11, Wm11SecondSumDependsOnlyOnPositionEight)
{
    // The weight pairs add to 11 except at position 8 (10 and 10), so a
    // first remainder of 1 always ends in (2 * v(8) + 1) mod 11.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> digit(0, 9);
    int second_sums = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text(1 + round % 11, '0');
        int first = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int v = digit(random);
            text[i] = static_cast<char>('0' + v);
            // The index counts from the right, so the last digit gets weight 2 whatever the
            // length.
            first += v * wm11_first[text.size() - 1 - i];
        }
        if (first % 11 != 1) {
            continue;
        }
        ++second_sums;
        // Texts shorter than eight digits have a 0 here, so their expected result is 1.
        const int v8 = text.size() >= 8 ? text[text.size() - 8] - '0' : 0;
        // With weight pairs of 11 the two sums cancel modulo 11, except for 20 * v8, which is -2 *
        // v8. For a digit v8 the result is never 10.
        ASSERT_EQ(check_digit_WM11(text.c_str()), (2 * v8 + 1) % 11) << text;
    }
    // Keeps the test from passing with hardly any text checked; roughly one in eleven gets this
    // far.
    EXPECT_GT(second_sums, 1000);
}

}  // namespace
}  // namespace kelvorn::test
