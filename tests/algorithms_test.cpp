// The algorithms without an export against their definitions written the
// plain way, from the right where the definition counts from the right,
// with nothing of the engines' identities: Verhoeff's eight products, the
// ISO/IEC 7064 Horner forms and the running sums. Random data of many
// lengths, checked whole, in pieces, verified and completed; then their
// refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include <kelvorn/kelvorn.hpp>

#include "support/cases.hpp"

namespace kelvorn::test {
namespace {

constexpr std::string_view digits = "0123456789";
constexpr std::string_view alphanumeric = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

int value_of(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// Verhoeff from the right, the tables as published.
std::string verhoeff(std::string_view data)
{
    static const int d[10][10] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 0, 6, 7, 8, 9, 5},
                                  {2, 3, 4, 0, 1, 7, 8, 9, 5, 6}, {3, 4, 0, 1, 2, 8, 9, 5, 6, 7},
                                  {4, 0, 1, 2, 3, 9, 5, 6, 7, 8}, {5, 9, 8, 7, 6, 0, 4, 3, 2, 1},
                                  {6, 5, 9, 8, 7, 1, 0, 4, 3, 2}, {7, 6, 5, 9, 8, 2, 1, 0, 4, 3},
                                  {8, 7, 6, 5, 9, 3, 2, 1, 0, 4}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}};
    static const int p[8][10] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 5, 7, 6, 2, 8, 3, 0, 9, 4},
                                 {5, 8, 0, 3, 7, 9, 6, 1, 4, 2}, {8, 9, 1, 6, 0, 4, 3, 5, 2, 7},
                                 {9, 4, 5, 3, 1, 2, 6, 8, 7, 0}, {4, 2, 8, 6, 5, 7, 3, 9, 0, 1},
                                 {2, 7, 9, 3, 8, 0, 6, 4, 1, 5}, {7, 0, 4, 6, 9, 1, 3, 2, 5, 8}};
    static const int inverse[10] = {0, 4, 3, 2, 1, 5, 6, 7, 8, 9};
    int c = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        c = d[c][p[(i + 1) % 8][value_of(data[data.size() - 1 - i])]];
    }
    return {static_cast<char>('0' + inverse[c])};
}

std::string damm(std::string_view data)
{
    static const int table[10][10] = {{0, 3, 1, 7, 5, 9, 8, 6, 4, 2}, {7, 0, 9, 2, 1, 5, 4, 8, 6, 3},
                                      {4, 2, 0, 6, 8, 7, 1, 3, 5, 9}, {1, 7, 5, 0, 9, 8, 3, 4, 2, 6},
                                      {6, 1, 2, 3, 0, 4, 5, 9, 7, 8}, {3, 6, 7, 4, 2, 0, 9, 5, 8, 1},
                                      {5, 8, 6, 9, 7, 2, 0, 1, 3, 4}, {8, 9, 4, 5, 3, 6, 2, 0, 1, 7},
                                      {9, 4, 3, 8, 6, 1, 7, 2, 0, 5}, {2, 5, 8, 1, 4, 3, 6, 7, 9, 0}};
    int interim = 0;
    for (const char c : data) {
        interim = table[interim][value_of(c)];
    }
    return {static_cast<char>('0' + interim)};
}

// A pure system as a weighted sum: the character at position i from the
// right of the code (the check at 0) weighs r^i modulo M, and the sum of a
// valid code is 1 modulo M.
std::string pure(std::string_view data, int modulus, int radix, std::string_view check_characters)
{
    int sum = 0;
    int weight = radix;
    for (std::size_t i = 0; i < data.size(); ++i) {
        sum = (sum + value_of(data[data.size() - 1 - i]) * weight) % modulus;
        weight = weight * radix % modulus;
    }
    return {check_characters[static_cast<std::size_t>((1 - sum + modulus) % modulus)]};
}

// A hybrid system as its definition steps it; the check is the character
// that leaves 1, found by trying each.
std::string hybrid(std::string_view data, int modulus, std::string_view check_characters)
{
    const auto last_s = [modulus](std::string_view code) {
        int p = modulus;
        int s = 0;
        for (const char c : code) {
            s = (p + value_of(c)) % modulus;
            p = (s == 0 ? modulus : s) * 2 % (modulus + 1);
        }
        return s;
    };
    for (const char check : check_characters) {
        if (last_s(std::string(data) + check) == 1) {
            return {check};
        }
    }
    return "?";
}

// MOD 97-10 on the decimal number, a letter as two digits, in long division.
std::string mod97(std::string_view data)
{
    std::string number;
    for (const char c : data) {
        number += std::to_string(value_of(c));
    }
    number += "00";
    int remainder = 0;
    for (const char c : number) {
        remainder = (remainder * 10 + (c - '0')) % 97;
    }
    const int check = 98 - remainder;
    return {static_cast<char>('0' + check / 10), static_cast<char>('0' + check % 10)};
}

std::string mod11_x(std::string_view data)
{
    int sum = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        sum += (static_cast<int>(i) + 2) * value_of(data[data.size() - 1 - i]);
    }
    return {"0123456789X"[(11 - sum % 11) % 11]};
}

struct Algorithm {
    std::string_view name;
    std::string_view alphabet;
    std::size_t longest;
    std::string (*definition)(std::string_view);
};

const Algorithm algorithms[] = {
    {"verhoeff", digits, 300, verhoeff},
    {"damm", digits, 300, damm},
    {"iso7064-11-2", digits, 300, [](std::string_view d) { return pure(d, 11, 2, "0123456789X"); }},
    {"iso7064-11-10", digits, 300, [](std::string_view d) { return hybrid(d, 10, "0123456789"); }},
    {"iso7064-37-2", alphanumeric, 300,
     [](std::string_view d) { return pure(d, 37, 2, std::string(alphanumeric) + '*'); }},
    {"iso7064-37-36", alphanumeric, 300, [](std::string_view d) { return hybrid(d, 36, alphanumeric); }},
    {"iso7064-97-10", alphanumeric, 300, mod97},
    {"mod11-x", digits, 9, mod11_x},
};

TEST(Algorithms, AgreeWithTheirDefinitionsWholeInPiecesAndVerified)
{
    std::mt19937_64 random(2004);
    for (const Algorithm &algorithm : algorithms) {
        const Scheme scheme = find(algorithm.name);
        ASSERT_TRUE(scheme.known()) << algorithm.name;
        ASSERT_FALSE(scheme.info().exported());
        for (int round = 0; round < 400; ++round) {
            // Every length up to 20, then some longer: Verhoeff's period is 8.
            const std::size_t length =
                round < 100 ? 1 + static_cast<std::size_t>(round) % std::min<std::size_t>(20, algorithm.longest)
                            : 1 + random() % algorithm.longest;
            std::string data;
            for (std::size_t i = 0; i < length; ++i) {
                data.push_back(algorithm.alphabet[random() % algorithm.alphabet.size()]);
            }
            SCOPED_TRACE(std::string(algorithm.name) + " " + data);
            const std::string expected = algorithm.definition(data);
            const Check result = check(scheme, data);
            ASSERT_TRUE(result) << name_of(result.refusal);
            EXPECT_EQ(result.text(), expected);
            EXPECT_EQ(result.width, scheme.info().check_width);

            // In pieces of every size from 1 to 9, data and code alike.
            const std::string code = data + expected;
            const std::size_t piece = 1 + static_cast<std::size_t>(round) % 9;
            Stream fed(scheme);
            Stream coded(scheme, {}, Fed::code);
            for (std::size_t at = 0; at < code.size(); at += piece) {
                if (at < data.size()) {
                    fed.feed(std::string_view(data).substr(at, piece));
                }
                coded.feed(std::string_view(code).substr(at, piece));
            }
            EXPECT_EQ(fed.check().text(), expected);
            EXPECT_TRUE(coded.verify().valid);

            std::string out(code.size(), '\0');
            const Completion done = complete(scheme, data, out);
            ASSERT_TRUE(done);
            EXPECT_EQ(out.substr(0, done.size), code);
            EXPECT_TRUE(verify(scheme, code).valid);
            // One check character changed: invalid, or refused where the
            // new one cannot stand there.
            std::string wrong = code;
            wrong.back() = wrong.back() == '0' ? '1' : '0';
            const Verdict verdict = verify(scheme, wrong);
            EXPECT_FALSE(verdict.valid);
            EXPECT_EQ(verdict.refusal, Refusal::none);
        }
    }
}

TEST(Algorithms, TheTableOfEveryFace)
{
    for (const AlgorithmRow &row : algorithm_rows) {
        SCOPED_TRACE(std::string(row.scheme) + " " + std::string(row.data));
        const Scheme scheme = find(row.scheme);
        const Options options{row.mode};
        EXPECT_EQ(check(scheme, row.data, options).text(), row.check);
        std::string out(row.code.size(), '\0');
        const Completion done = complete(scheme, row.data, out, options);
        EXPECT_EQ(out.substr(0, done.size), row.code);
        EXPECT_EQ(complete(scheme, row.data, std::span<char>(out).first(row.code.size() - 1), options).refusal,
                  Refusal::no_room);
        EXPECT_TRUE(verify(scheme, row.code, options).valid);
        Stream bytes(scheme, options);
        for (const char c : row.data) {
            bytes.feed(std::string_view(&c, 1));
        }
        EXPECT_EQ(bytes.check().text(), row.check);
        // Each check character changed, where it stands (an IBAN's at 3 and
        // 4): a code, but not a valid one.
        const std::size_t at = check_index(scheme.info().place, row.code.size(), row.check.size());
        for (std::size_t k = 0; k < row.check.size(); ++k) {
            std::string wrong(row.code);
            wrong[at + k] = wrong[at + k] == '0' ? '1' : '0';
            const Verdict verdict = verify(scheme, wrong, options);
            EXPECT_EQ(verdict.refusal, Refusal::none) << wrong;
            EXPECT_FALSE(verdict.valid) << wrong;
        }
    }
    for (const PrintedRow &row : printed_rows) {
        SCOPED_TRACE(std::string(row.scheme) + " \"" + std::string(row.text) + "\"");
        std::string out(row.formatted.size(), '\0');
        const Completion compacted = compact(find(row.scheme), row.text, out);
        EXPECT_EQ(out.substr(0, compacted.size), row.compacted);
        const Completion formatted = format(find(row.scheme), row.text, out);
        EXPECT_EQ(out.substr(0, formatted.size), row.formatted);
        EXPECT_EQ(format(find(row.scheme), row.text, std::span<char>(out).first(row.formatted.size() - 1)).refusal,
                  Refusal::no_room);
    }
    for (const AlgorithmRefusal &row : algorithm_refusals) {
        SCOPED_TRACE(std::string(row.scheme) + " \"" + std::string(row.text) + "\"");
        const Scheme scheme = find(row.scheme);
        const Verdict verdict = verify(scheme, row.text);
        const Check result = check(scheme, row.text);
        EXPECT_EQ(name_of(row.code ? verdict.refusal : result.refusal), row.reason);
        EXPECT_EQ(row.code ? verdict.position : result.position, static_cast<std::uint64_t>(row.position));
        // A Stream says the same, fed whole or a byte at a time (a UTF-8
        // NO-BREAK SPACE split between two pieces).
        Stream stream(scheme, {}, row.code ? Fed::code : Fed::data);
        stream.feed(row.text);
        EXPECT_EQ(name_of(row.code ? stream.verify().refusal : stream.check().refusal), row.reason);
        Stream bytes(scheme, {}, row.code ? Fed::code : Fed::data);
        for (const char c : row.text) {
            bytes.feed(std::string_view(&c, 1));
        }
        EXPECT_EQ(name_of(row.code ? bytes.verify().refusal : bytes.check().refusal), row.reason);
        EXPECT_EQ(row.code ? bytes.verify().position : bytes.check().position,
                  static_cast<std::uint64_t>(row.position));
    }
}

TEST(Algorithms, TheMessagesOfEveryFace)
{
    for (const FaceMessage &row : face_messages) {
        SCOPED_TRACE(std::string(row.scheme) + " \"" + std::string(row.text) + "\"");
        const Scheme scheme = find(row.scheme);
        if (row.code) {
            const Verdict verdict = verify(scheme, row.text);
            EXPECT_FALSE(verdict.valid);
            EXPECT_EQ(name_of(verdict.refusal), row.reason);
            EXPECT_EQ(verdict.position, static_cast<std::uint64_t>(row.position));
            EXPECT_EQ(explain(scheme, row.text, verdict).view(), row.message);
        } else {
            const Check result = check(scheme, row.text);
            EXPECT_EQ(name_of(result.refusal), row.reason);
            EXPECT_EQ(result.position, static_cast<std::uint64_t>(row.position));
            EXPECT_EQ(explain(scheme, row.text, result).view(), row.message);
        }
    }
}

// The readings they refuse, and what they accept at their edges.
TEST(Algorithms, RefuseWhatTheyDoNotRead)
{
    const struct {
        std::string_view scheme;
        std::string_view text;
        bool code;  // verified as a code, else checked as data
        Reading reading;
        Refusal refusal;
        std::uint64_t position;
        std::string_view why;
    } rows[] = {
        {"verhoeff", "123", false, Reading::lax, Refusal::bad_reading, 0, "strict only"},
        {"damm", "123", true, Reading::as_export, Refusal::bad_reading, 0, "no export to read as"},
        {"iso7064-37-2", "AB*", true, Reading::strict, Refusal::none, 0, "* may stand as the check"},
        {"iso7064-97-10", "7A44", true, Reading::strict, Refusal::none, 0, "letters in the data are read"},
        {"mod11-x", "123456789X", true, Reading::strict, Refusal::none, 0, "an ISBN-10 with X"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.scheme) + " \"" + std::string(row.text) + "\": " + std::string(row.why));
        const Scheme scheme = find(row.scheme);
        const Options options{.reading = row.reading};
        const Refusal refusal =
            row.code ? verify(scheme, row.text, options).refusal : check(scheme, row.text, options).refusal;
        const std::uint64_t position =
            row.code ? verify(scheme, row.text, options).position : check(scheme, row.text, options).position;
        EXPECT_EQ(name_of(refusal), name_of(row.refusal));
        EXPECT_EQ(position, row.position);
        // A Stream says the same.
        Stream stream(scheme, options, row.code ? Fed::code : Fed::data);
        stream.feed(row.text);
        EXPECT_EQ(row.code ? stream.verify().refusal : stream.check().refusal, row.refusal);
    }
}

// An identifier's tight path for codes of digits alone answers as its full
// judgement does wherever it answers: random digits of every length to
// past the longest, some opening with a prefix an identifier requires, as
// data and as codes (a tenth of them valid), now and then ending in an X
// (an ISBN-10's or ISSN's check of 10, and a byte no other takes there),
// and now and then with a byte that is no digit.
TEST(Identifiers, DigitsAloneJudgedAsInFull)
{
    constexpr std::string_view openings[] = {"", "978", "979", "9790"};
    std::mt19937_64 random(30);
    std::size_t answered = 0;
    with_entries([&](const auto &...entry) {
        const auto each = [&](const auto &row) {
            using E = typename std::remove_cvref_t<decltype(row)>::Engine;
            if constexpr (detail::IdentifierEngine<E>) {
                for (std::size_t length = 0; length <= detail::longest_identifier + 1; ++length) {
                    for (int round = 0; round < 40; ++round) {
                        std::string text(length, '0');
                        for (char &c : text) {
                            c = digits[random() % digits.size()];
                        }
                        const std::string_view opening = openings[round % std::size(openings)];
                        text.replace(0, std::min(opening.size(), length), opening.substr(0, length));
                        // Now and then a byte that is no digit, anywhere,
                        // which the tight path must leave to the full one.
                        if (length != 0 && round % 5 == 4) {
                            text[random() % length] = " -xA/\0"[random() % 6];
                        }
                        if (length != 0 && round % 5 == 2) {
                            text.back() = "Xx"[random() % 2];
                        }
                        for (const detail::Whole whole : {detail::Whole::data, detail::Whole::code}) {
                            const int tight = row.engine.accepted(std::string_view(text), whole);
                            if (tight == detail::not_accepted) {
                                continue;
                            }
                            ++answered;
                            const detail::Judged full = row.engine.judge(std::string_view(text), whole);
                            SCOPED_TRACE(std::string(row.tag) + " \"" + text + "\"");
                            ASSERT_EQ(name_of(full.refusal), name_of(Refusal::none));
                            EXPECT_EQ(tight, whole == detail::Whole::data ? full.value : int{full.valid});
                        }
                    }
                }
            }
        };
        (each(entry), ...);
    });
    EXPECT_GT(answered, 1000U);
}

// An IBAN's tight path answers as its full judgement does wherever it
// answers: for every country of the table, codes made by its structure
// (digits, capitals, either), with their right check digits and with
// others, as codes and as data; and the same spoilt now and then by a small
// letter, a character of the wrong kind, one too few or too many, or a
// country code no country has.
TEST(Identifiers, IbansJudgedAsInFull)
{
    const auto &engine = entries::iban.engine;
    constexpr std::string_view capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::mt19937_64 random(41);
    const auto any_of = [&](std::string_view set) { return set[random() % set.size()]; };
    std::size_t answered = 0;
    for (const detail::Country &country : detail::iban_countries) {
        for (int round = 0; round < 30; ++round) {
            std::string bban;
            const std::string_view structure = country.structure;
            for (std::size_t s = 0; s < structure.size();) {
                const detail::Count count = detail::count_at(structure, s);
                const char kind = structure[count.end + 1];
                for (std::size_t n = 0; n < count.value; ++n) {
                    const bool letter = kind == 'a' || (kind == 'c' && random() % 2 == 0);
                    bban.push_back(letter ? any_of(capitals) : any_of(digits));
                }
                s = count.end + 2;
            }
            std::string data = std::string(country.code, 2) + bban;
            // The right check digits, from the full judgement, or others.
            const detail::Judged right = engine.judge(std::string_view(data), detail::Whole::data);
            ASSERT_EQ(name_of(right.refusal), name_of(Refusal::none)) << data;
            std::string check(right.check.view());
            if (round % 3 == 1) {
                check = {any_of(digits), any_of(digits)};
            }
            std::string code = data.substr(0, 2) + check + bban;
            switch (round % 10) {
            case 3:
                code[random() % code.size()] = any_of("abcxyz");
                data = code.substr(0, 2) + code.substr(4);
                break;
            case 5:
                code[2 + random() % (code.size() - 2)] = any_of("A7");
                data = code.substr(0, 2) + code.substr(4);
                break;
            case 7:
                code.pop_back();
                data.pop_back();
                break;
            case 8:
                code.push_back('1');
                data.push_back('1');
                break;
            case 9:
                code[0] = 'Q';
                code[1] = 'Q';
                data[0] = 'Q';
                data[1] = 'Q';
                break;
            default:
                break;
            }
            for (const auto &[text, whole] : {std::pair{std::string_view(code), detail::Whole::code},
                                              std::pair{std::string_view(data), detail::Whole::data}}) {
                const int tight = engine.accepted(text, whole);
                if (tight == detail::not_accepted) {
                    continue;
                }
                ++answered;
                const detail::Judged full = engine.judge(text, whole);
                SCOPED_TRACE(std::string(text));
                ASSERT_EQ(name_of(full.refusal), name_of(Refusal::none));
                EXPECT_EQ(tight, whole == detail::Whole::data ? full.value : int{full.valid});
            }
        }
    }
    // Most of what a right structure makes is answered.
    EXPECT_GT(answered, std::size(detail::iban_countries) * 30);
}

}  // namespace
}  // namespace kelvorn::test
