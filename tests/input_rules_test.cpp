// Rules every export shares: the length limit, null arguments, reads that
// stay inside the caller's text, and the digit value of every byte.

#include <gtest/gtest.h>

#include <string>

#include "support/exports.hpp"
#include "support/guarded.hpp"

namespace kelvorn::test {
namespace {

class EveryExport : public testing::TestWithParam<Export> {};

TEST_P(EveryExport, AcceptsUpToItsLimitAndRefusesOneMore)
{
    const Export &e = GetParam();
    EXPECT_GE(e.call(""), 0) << "the empty text is accepted";
    EXPECT_GE(e.call(digits_of_length(e.limit).c_str()), 0);
    EXPECT_EQ(e.call(digits_of_length(e.limit + 1).c_str()), -1);
    EXPECT_EQ(e.call(digits_of_length(40).c_str()), -1);
    if (e.moded != nullptr) {
        // Refused for its length whatever the mode, a valid one included.
        for (const char *mode : {"dr", "sr", "xx"}) {
            EXPECT_EQ(e.moded(digits_of_length(13).c_str(), mode), -1) << mode;
        }
    }
}

TEST_P(EveryExport, RefusesNullArguments)
{
    const Export &e = GetParam();
    if (e.digits != nullptr) {
        EXPECT_EQ(e.digits(nullptr), -1);
    }
    if (e.moded != nullptr) {
        EXPECT_EQ(e.moded(nullptr, "dr"), -1);
        EXPECT_EQ(e.moded("123", nullptr), -1);
        EXPECT_EQ(e.moded(nullptr, nullptr), -1);
    }
    if (e.writes != nullptr) {
        char out[16] = "untouched";
        EXPECT_EQ(e.writes(nullptr, out), -1);
        EXPECT_STREQ(out, "untouched");
        EXPECT_EQ(e.writes("123", nullptr), -1);
    }
}

TEST_P(EveryExport, ReadsStayInsideTheText)
{
    const Export &e = GetParam();
    // Texts whose NUL is the last readable byte give the usual results.
    for (std::size_t n = 0; n <= e.limit + 1; ++n) {
        const std::string text = digits_of_length(n);
        GuardedText guarded(text);
        EXPECT_EQ(e.call(guarded.c_str()), e.call(text.c_str())) << "length " << n;
    }
    // A text with no NUL within the limit is refused without reading on.
    GuardedBytes unterminated(digits_of_length(e.limit + 1));
    EXPECT_EQ(e.call(unterminated.data()), -1);
}

INSTANTIATE_TEST_SUITE_P(All, EveryExport, testing::ValuesIn(all_exports),
                         [](const testing::TestParamInfo<Export> &info) { return std::string(info.param.name); });

TEST(DigitValue, EveryByteButTheDigitsCountsZeroAndKeepsItsPlace)
{
    for (int byte = 1; byte <= 0xFF; ++byte) {
        if (byte >= '0' && byte <= '9') {
            continue;
        }
        const std::string text = {'1', static_cast<char>(byte), '3'};
        for (const Export &e : all_exports) {
            if (e.writes == nullptr) {
                EXPECT_EQ(e.call(text.c_str()), e.call("103")) << e.name << " byte " << byte;
            }
        }
    }
}

TEST(ModeText, ReadsStopAtTheModesNul)
{
    for (const char *mode : {"", "d", "s", "dr", "sr", "r"}) {
        GuardedText guarded(mode);
        for (const Export &e : all_exports) {
            if (e.moded != nullptr) {
                EXPECT_EQ(e.moded("12345", guarded.c_str()), e.moded("12345", mode)) << e.name << " \"" << mode << '"';
            }
        }
    }
}

}  // namespace
}  // namespace kelvorn::test
