// Error-detection profiles (<kelvorn/profile.hpp>) held to figures known
// from the literature on check digits, through profile(), which the tool,
// kelvorn_ext and Python all call; and each engine's word that only
// positions count, tried around other data.

#include <gtest/gtest.h>

#include <kelvorn/profile.hpp>

#include "library/profiling.hpp"

#include <cstdint>
#include <string>

namespace kelvorn {
namespace {

// Luhn over one digit of data and its check: every single error of the
// two positions caught.
TEST(Profile, LuhnCatchesEverySingleErrorOfOneDigitAndItsCheck)
{
    EXPECT_EQ(profile(find("luhn"), 1)[ErrorClass::single], (Tally{2 * 90, 2 * 90, 0}));
}

TEST(Profile, TypicalLengths)
{
    EXPECT_EQ(typical_length(find("card")), 15U);
    EXPECT_EQ(typical_length(find("gtin-13")), 12U);
    EXPECT_EQ(typical_length(find("mod11-x")), 9U);
    EXPECT_EQ(typical_length(Scheme{}), 0U);
}

// A class's share, detected of cases, as a fraction.
struct Share {
    const char *scheme;
    std::size_t length;  // 0: the typical length
    ErrorClass error;
    std::uint64_t detected;
    std::uint64_t of;
};

// Luhn misses 09 <-> 90 of the 90 adjacent transpositions of two distinct
// digits, and 22 <-> 55, 33 <-> 66, 44 <-> 77 of the twins; weights 3-1
// miss every adjacent transposition of digits 5 apart, and a jump over one
// digit is no change to weights that repeat every two. Verhoeff, Damm and
// the mod 11 rule with X catch every single error and adjacent
// transposition, and the mod 11 rule every jump too.
constexpr Share shares[] = {
    {"luhn", 0, ErrorClass::single, 1, 1},         {"luhn", 0, ErrorClass::adjacent, 88, 90},
    {"luhn", 0, ErrorClass::twin, 84, 90},         {"luhn", 0, ErrorClass::jump, 0, 1},
    {"luhn", 2, ErrorClass::adjacent, 88, 90},     {"card", 0, ErrorClass::adjacent, 88, 90},
    {"imei", 0, ErrorClass::single, 1, 1},         {"mod10-31", 0, ErrorClass::single, 1, 1},
    {"mod10-31", 0, ErrorClass::adjacent, 80, 90}, {"gtin-13", 0, ErrorClass::adjacent, 80, 90},
    {"gtin-8", 0, ErrorClass::jump, 0, 1},         {"verhoeff", 0, ErrorClass::single, 1, 1},
    {"verhoeff", 0, ErrorClass::adjacent, 1, 1},   {"verhoeff", 4, ErrorClass::adjacent, 1, 1},
    {"damm", 0, ErrorClass::single, 1, 1},         {"damm", 0, ErrorClass::adjacent, 1, 1},
    {"damm", 3, ErrorClass::adjacent, 1, 1},       {"mod11-x", 9, ErrorClass::single, 1, 1},
    {"mod11-x", 9, ErrorClass::adjacent, 1, 1},    {"mod11-x", 9, ErrorClass::jump, 1, 1},
    {"isbn-10", 0, ErrorClass::jump, 1, 1},        {"iso7064-11-2", 0, ErrorClass::adjacent, 1, 1},
    {"iso7064-37-2", 0, ErrorClass::single, 1, 1},
};

TEST(Profile, DetectsTheSharesKnownFromTheLiterature)
{
    for (const Share &row : shares) {
        const Profile profile = kelvorn::profile(find(row.scheme), row.length);
        const Tally &tally = profile[row.error];
        SCOPED_TRACE(std::string(row.scheme) + " at " + std::to_string(profile.length) + ", " +
                     std::string(name_of(row.error)));
        ASSERT_EQ(profile.refusal, Refusal::none);
        EXPECT_GT(tally.cases, 0U);
        EXPECT_EQ(tally.detected * row.of, tally.cases * row.detected);
    }
}

// Summed over every adjacent pair of positions, the check's included: 15
// digits of data and the check make 15 pairs of 90 cases each, and 16
// positions of 90 single errors.
TEST(Profile, CountsEveryPositionOfAnExactScheme)
{
    const Profile luhn = profile(find("luhn"));
    EXPECT_EQ(luhn.length, 15U);
    EXPECT_EQ(luhn.samples, 0U);
    EXPECT_EQ(luhn[ErrorClass::adjacent], (Tally{15 * 88, 15 * 90, 0}));
    EXPECT_EQ(luhn[ErrorClass::single], (Tally{16 * 90, 16 * 90, 0}));
    // 1a <-> a0 for a from 2 to 9, each way, at 15 pairs: Luhn misses a = 5.
    EXPECT_EQ(luhn[ErrorClass::phonetic], (Tally{15 * 14, 15 * 16, 0}));
}

TEST(Profile, CountsTheOthersOverTheSameRandomData)
{
    for (const char *name : {"damm", "WM11", "iso7064-11-10", "iso7064-37-36", "lei", "isin", "sedol"}) {
        SCOPED_TRACE(name);
        const Profile first = profile(find(name));
        EXPECT_FALSE(counted_exactly(find(name)));
        EXPECT_EQ(first.samples, profile_samples);
        EXPECT_EQ(first.tallies, profile(find(name)).tallies);
    }
}

// An error that breaks an identifier's format (ISBN-13's 978 or 979, a
// SEDOL that begins with a digit and holds a letter) is detected, and
// counted apart; an algorithm has no format to break.
TEST(Profile, CountsWhatTheFormatDetectsApart)
{
    for (const char *name : {"isbn-13", "ismn", "sedol"}) {
        EXPECT_GT(profile(find(name))[ErrorClass::single].by_format, 0U) << name;
    }
    // Weights 3-1 catch every other single error.
    const Tally isbn = profile(find("isbn-13"))[ErrorClass::single];
    EXPECT_EQ(isbn.detected, isbn.cases);
    for (const char *name : {"luhn", "damm", "M16", "iso7064-97-10"}) {
        for (const Tally &tally : profile(find(name)).tallies) {
            EXPECT_EQ(tally.by_format, 0U) << name;
        }
    }
}

struct Refused {
    const char *scheme;
    std::size_t length;
    Refusal refusal;
};

constexpr Refused refusals[] = {
    {"no such scheme", 0, Refusal::unknown_scheme},
    {"mod11-x", 10, Refusal::too_long},
    {"WM11", 12, Refusal::too_long},
    {"luhn", longest_profile + 1, Refusal::too_long},
    {"gtin-13", 5, Refusal::wrong_length},
    {"isbn-10", 8, Refusal::wrong_length},
};

TEST(Profile, RefusesLengthsTheSchemeHasNot)
{
    for (const Refused &row : refusals) {
        EXPECT_EQ(profile(find(row.scheme), row.length).refusal, row.refusal) << row.scheme << " " << row.length;
    }
    EXPECT_EQ(profile(find("luhn"), longest_profile).refusal, Refusal::none);
    EXPECT_EQ(profile(find("WM11"), 11).refusal, Refusal::none);
}

// An engine that says only the positions and characters of an error count
// is counted around one datum; around any other the figures must be the
// same. Eight data from a generator of another seed, for each such scheme.
TEST(Profile, PositionsAloneDecideWhereTheEngineSaysSo)
{
    std::size_t exact = 0;
    for (const Scheme scheme : all_schemes) {
        if (!counted_exactly(scheme)) {
            continue;
        }
        ++exact;
        const Profile profile = kelvorn::profile(scheme);
        SCOPED_TRACE(std::string(scheme.tag()));
        ASSERT_EQ(profile.refusal, Refusal::none);
        detail::profiling::Counter counter(scheme, profile.length, detail::profiling::options_of(scheme));
        detail::profiling::Generator generator{20261215};
        detail::profiling::Text data = detail::profiling::base_of(scheme, profile.length).data;
        for (int sample = 0; sample < 8; ++sample) {
            ASSERT_TRUE(counter.random_code(generator, data));
            EXPECT_EQ(detail::profiling::count_exactly(scheme, data, profile.length), profile.tallies)
                << std::string(data.data(), profile.length);
        }
    }
    EXPECT_GT(exact, 20U);
}

}  // namespace
}  // namespace kelvorn
