// The command-line tool end to end: arguments, output, exit status and
// messages, natively and as kelvorn.exe on Windows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool/run_program.hpp"

namespace kelvorn::test {
namespace {

using namespace std::string_literals;

constexpr int done = 0;
constexpr int refused = 1;
constexpr int usage_error = 2;

Finished kelvorn(const std::vector<std::string> &args, std::string_view input = {})
{
    return run_program("kelvorn", args, input);
}

struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
};

void expect_cases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        std::string call = "kelvorn";
        for (const std::string &arg : c.args) {
            call += " [" + arg + "]";
        }
        SCOPED_TRACE(call);
        const Finished run = kelvorn(c.args);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.status);
    }
}

TEST(Tool, ComputesOneText)
{
    expect_cases({
        {{"Loons", "7992739871"}, "3\n", "", done},
        {{"LOONS", "7992739871"}, "3\n", "", done},              // a tag in any case
        {{"check_digit_Loons", "7992739871"}, "3\n", "", done},  // or the export name
        {{"7CHK", "12345", "dr"}, "4\n", "", done},
        {{"7chk", "12345", "sr"}, "3\n", "", done},
        {{"M10W31", "400638133393"}, "1\n", "", done},
        {{"Loons", ""}, "0\n", "", done},     // the empty text is accepted
        {{"Loons", "-12"}, "5\n", "", done},  // after the scheme "-12" is a text; "-" counts 0
        {{"M16", "A1234B"}, "A12345B\n", "", done},
        {{"M43", "CODE39"}, "CODE39W\n", "", done},
        {{"M43", "A B"}, "A BG\n", "", done},  // a space is a Code 39 character
        {{"M43", "$/+%"}, "$/+%X\n", "", done},
    });
}

TEST(Tool, NamesTheRuleARefusedTextBroke)
{
    expect_cases({
        {{"Loons", "1234567890123"}, "", "kelvorn: Loons: the text has 13 bytes; at most 12 are accepted\n", refused},
        {{"WM11", "123456789012"}, "", "kelvorn: WM11: the text has 12 bytes; at most 11 are accepted\n", refused},
        {{"7CHK", "1234567890123", "dr"},
         "",
         "kelvorn: 7CHK: the text has 13 bytes; at most 12 are accepted\n",
         refused},
        {{"M43", "cODE"}, "", "kelvorn: M43: \"c\" at position 1 is not a Code 39 character\n", refused},
        {{"M43", "*"}, "", "kelvorn: M43: \"*\" at position 1 is not a Code 39 character\n", refused},  // no globbing
        {{"M16", "A12x"}, "", "kelvorn: M16: \"x\" at position 4 is not a Codabar character\n", refused},
        {{"M16", "a\"b"}, "", "kelvorn: M16: \"\\\"\" at position 2 is not a Codabar character\n", refused},
    });
}

TEST(Tool, VerifiesCompleteCodes)
{
    expect_cases({
        {{"--verify", "Loons", "79927398713"}, "valid\n", "", done},
        {{"--verify", "Loons", "79927398710"}, "invalid\n", "", refused},
        {{"--verify", "Loons", ""}, "invalid\n", "", refused},  // no check digit at all
        {{"--verify", "7CHK", "123454", "dr"}, "valid\n", "", done},
        {{"--verify", "7CHK", "123454", "sr"}, "invalid\n", "", refused},
        {{"--verify", "M43", "CODE39W"}, "valid\n", "", done},
        {{"--verify", "M16", "A12345B"}, "valid\n", "", done},
        {{"--verify", "M16", "A12344B"}, "invalid\n", "", refused},
        {{"--verify", "M16", "0"}, "valid\n", "", done},  // the empty text's output
        // The limit counts the check character; positions are the code's own.
        {{"--verify", "WM11", "1234567890123"},
         "",
         "kelvorn: WM11: the code has 13 bytes; at most 12 are accepted\n",
         refused},
        {{"--verify", "M16", "A1x345B"}, "", "kelvorn: M16: \"x\" at position 3 is not a Codabar character\n", refused},
        {{"--verify", "M16", "A12345x"}, "", "kelvorn: M16: \"x\" at position 7 is not a Codabar character\n", refused},
    });
}

TEST(Tool, InformationOptions)
{
    const Finished version = kelvorn({"--version"});
    EXPECT_EQ(version.out, "kelvorn " KELVORN_VERSION "\n");
    EXPECT_EQ(version.status, done);

    const Finished help = kelvorn({"--help"});
    EXPECT_EQ(help.out.rfind("usage: kelvorn", 0), 0U);
    EXPECT_EQ(help.status, done);

    const Finished list = kelvorn({"--list"});
    EXPECT_EQ(list.status, done);
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"7CHK", "1  up to 12"},   {"7CHKtavex", "2  up to 12"}, {"9CHK", "3  up to 12"},    {"Loons", "4  up to 12"},
        {"M10W21", "5  up to 12"}, {"M10W31", "6  up to 12"},    {"M11W2_7", "7  up to 12"}, {"M11W1_0", "8  up to 12"},
        {"WM11", "9  up to 11"},   {"W12", "10  up to 12"},      {"M16", "11  up to 11"},    {"M43", "12  up to 11"},
    };
    std::size_t start = 0;
    for (const auto &[tag, ordinal_and_limit] : rows) {
        const std::size_t end = list.out.find('\n', start);
        ASSERT_NE(end, std::string::npos) << tag;
        const std::string line = list.out.substr(start, end - start);
        EXPECT_EQ(line.rfind(tag + " ", 0), 0U) << line;
        EXPECT_NE(line.find(ordinal_and_limit), std::string::npos) << line;
        start = end + 1;
    }
    EXPECT_EQ(start, list.out.size());
}

TEST(Tool, UsageErrors)
{
    const std::string usage =
        "usage: kelvorn [--verify] SCHEME TEXT [MODE]\n"
        "       kelvorn --list | --help | --version\n";
    expect_cases({
        {{}, "", "kelvorn: missing the scheme\n" + usage, usage_error},
        {{"--verify"}, "", "kelvorn: missing the scheme\n" + usage, usage_error},
        {{"--bogus", "Loons", "1"}, "", "kelvorn: unknown option \"--bogus\"\n" + usage, usage_error},
        {{"Luhn", "1"}, "", "kelvorn: unknown scheme \"Luhn\"; kelvorn --list shows them\n" + usage, usage_error},
        {{"Loons"}, "", "kelvorn: Loons: missing the text\n" + usage, usage_error},
        {{"9CHK", "1"}, "", "kelvorn: 9CHK: missing the mode, \"dr\" or \"sr\"\n" + usage, usage_error},
        {{"Loons", "1", "dr"}, "", "kelvorn: Loons: takes no mode\n" + usage, usage_error},
        {{"7CHK", "1", "dr", "x"}, "", "kelvorn: 7CHK: too many arguments\n" + usage, usage_error},
    });
}

TEST(Tool, BatchWritesEachLineWithItsResult)
{
    // CRLF and LF line ends, an empty line, a refused line, and a last line
    // without a line end.
    const Finished run = kelvorn({"Loons", "-"}, "7992739871\r\n1234567890123\n\nabc\r\n12");
    EXPECT_EQ(run.out, "7992739871\t3\n1234567890123\t-1\n\t0\nabc\t0\n12\t5\n");
    EXPECT_EQ(run.err, "kelvorn: Loons: line 2: the text has 13 bytes; at most 12 are accepted\n");
    EXPECT_EQ(run.status, refused);

    const Finished clean = kelvorn({"M43", "-"}, "CODE39\nA B\n");
    EXPECT_EQ(clean.out, "CODE39\tCODE39W\nA B\tA BG\n");
    EXPECT_EQ(clean.err, "");
    EXPECT_EQ(clean.status, done);

    const Finished none = kelvorn({"Loons", "-"}, "");
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.status, done);
}

TEST(Tool, BatchReportsEachRefusedLineAndGoesOn)
{
    const Finished characters = kelvorn({"M16", "-"}, "A1x\nA1234B\nb\x1a\n1\0002\n"s);
    EXPECT_EQ(characters.out, "A1x\t-1\nA1234B\tA12345B\nb\x1a\t-1\n1\0002\t-1\n"s);
    EXPECT_EQ(characters.err,
              "kelvorn: M16: line 1: \"x\" at position 3 is not a Codabar character\n"
              "kelvorn: M16: line 3: \"\\x1A\" at position 2 is not a Codabar character\n"
              "kelvorn: M16: line 4: the text holds a NUL byte at position 2\n");
    EXPECT_EQ(characters.status, refused);
}

// Odd input, as a new user might give it: each row one case, with its
// standard input, and whether standard output takes no writes.
TEST(Tool, HostileInput)
{
    const std::string usage =
        "usage: kelvorn [--verify] SCHEME TEXT [MODE]\n"
        "       kelvorn --list | --help | --version\n";
    const std::string bad_mode = "kelvorn: 7CHK: the mode must be \"dr\" or \"sr\"\n" + usage;
    const std::string unwritable = "kelvorn: cannot write standard output\n";
    struct Hostile {
        std::vector<std::string> args;
        std::string input;
        bool unwritable_out;
        std::string out;
        std::string err;
        int status;
        const char *why;
    };
    const Hostile cases[] = {
        // A mode is the command line's, the same for every text: a wrong
        // one is a usage error, found before any input is read.
        {{"7CHK", "-", "DR"}, "1\n2\n", false, "", bad_mode, usage_error, "a bad mode with -"},
        {{"7CHK", "-", "xx"}, "", false, "", bad_mode, usage_error, "a bad mode with no input at all"},
        {{"7CHK", "12345", "DR"}, "", false, "", bad_mode, usage_error, "a bad mode with one text"},
        {{"7CHK", "1234567890123", "dr "}, "", false, "", bad_mode, usage_error, "whatever the text"},
        {{"--verify", "7CHK", "", "xx"}, "", false, "", bad_mode, usage_error, "under --verify"},
        // A CR is a line end only right before an LF or the end of input.
        {{"Loons", "-"}, "12\r", false, "12\t5\n", "", done, "a CR that ends the input is a CRLF cut short"},
        {{"Loons", "-"}, "12\r\n", false, "12\t5\n", "", done, "CRLF"},
        {{"Loons", "-"}, "1\r2\n", false, "1\r2\t4\n", "", done, "a CR inside a line counts 0, as in 102"},
        {{"Loons", "-"}, "12\r\r\n", false, "12\r\t6\n", "", done, "only the CR before the LF ends: as 120"},
        {{"Loons", "-"}, "\r", false, "\t0\n", "", done, "a lone CR: one empty line"},
        // Every output option reports a failed write, as results do.
        {{"--help"}, "", true, "", unwritable, refused, "--help"},
        {{"--list"}, "", true, "", unwritable, refused, "--list"},
        {{"--version"}, "", true, "", unwritable, refused, "--version"},
        {{"Loons", "7992739871"}, "", true, "", unwritable, refused, "a result"},
        {{"Loons", "-"}, "1\n", true, "", unwritable, refused, "a batch"},
        // After "--", "-" is a text: a Code 39 and Codabar character.
        {{"--", "M43", "-"}, "", false, "--\n", "", done, "value 36: its own check character"},
        {{"--", "M16", "-"}, "", false, "6-\n", "", done, "value 10, check value 6, in front of the last"},
        {{"--verify", "--", "M43", "--"}, "", false, "valid\n", "", done, "a hyphen code"},
        {{"M43", "-"}, "-\n", false, "-\t--\n", "", done, "without --, - reads standard input"},
        // Lengths and positions count bytes: each É is two in UTF-8.
        {{"M43", "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89"},
         "",
         false,
         "",
         "kelvorn: M43: the text has 14 bytes; at most 11 are accepted\n",
         refused,
         "seven É"},
        {{"M43", "\xC3\x89"},
         "",
         false,
         "",
         "kelvorn: M43: \"\\xC3\" at position 1 is not a Code 39 character\n",
         refused,
         "the first byte of É"},
    };
    for (const Hostile &c : cases) {
        const Finished run =
            c.unwritable_out ? run_program_unwritable("kelvorn", c.args, c.input) : kelvorn(c.args, c.input);
        EXPECT_EQ(run.out, c.out) << c.why;
        EXPECT_EQ(run.err, c.err) << c.why;
        EXPECT_EQ(run.status, c.status) << c.why;
    }
}

TEST(Tool, BatchEchoesLongLinesWhole)
{
    // Longer than the reader's blocks, with a CR on the block boundary.
    const std::string long_line = std::string(65535, '1') + "\r" + std::string(70000, '2');
    const Finished run = kelvorn({"Loons", "-"}, long_line + "\r\n7992739871\n");
    EXPECT_EQ(run.out, long_line + "\t-1\n7992739871\t3\n");
    EXPECT_EQ(run.err, "kelvorn: Loons: line 1: the text has 135536 bytes; at most 12 are accepted\n");
    EXPECT_EQ(run.status, refused);
}

TEST(Tool, BatchMemoryDoesNotGrowWithTheLine)
{
    // 300 MB on one line, streamed; the tool keeps no more of it than a
    // refusal needs.
    const std::string block(1 << 20, '1');
    const Finished small = run_program_streamed("kelvorn", {"Loons", "-"}, {block.substr(0, 10), 1, "\n"});
    const Finished large = run_program_streamed("kelvorn", {"Loons", "-"}, {block, 300, "\n"});
    EXPECT_EQ(large.err, "kelvorn: Loons: line 1: the text has 314572800 bytes; at most 12 are accepted\n");
    EXPECT_EQ(large.status, refused);
    ASSERT_GT(small.peak_kib, 0U) << "no peak memory reported";
    EXPECT_LT(large.peak_kib, small.peak_kib + 8 * 1024) << "peak memory grew with the line";
#if !defined(_WIN32) && !defined(KELVORN_SANITIZED)
    EXPECT_LT(large.peak_kib, 10U * 1024);
#endif
}

TEST(Tool, BatchVerifies)
{
    const Finished run = kelvorn({"--verify", "9CHK", "-", "dr"}, "123456\r\n123453\n");
    EXPECT_EQ(run.out, "123456\tvalid\n123453\tinvalid\n");  // 12345 mod 9 = 6
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, refused);

    const Finished valid = kelvorn({"--verify", "M43", "-"}, "CODE39W\nA BG\n");
    EXPECT_EQ(valid.out, "CODE39W\tvalid\nA BG\tvalid\n");
    EXPECT_EQ(valid.status, done);
}

TEST(Tool, BatchStreamsAMillionLines)
{
    constexpr std::size_t lines = 1'000'000;
    std::string input;
    for (std::size_t i = 0; i < lines; ++i) {
        input += i % 1000 == 0 ? "7992739871" : std::to_string(i * 7919 % 1'000'000'000'000);
        input += '\n';
    }
    const Finished run = kelvorn({"Loons", "-"}, input);
    EXPECT_EQ(run.status, done);

    std::size_t count = 0;
    std::size_t start_of_line = 0;
    for (std::size_t end; (end = run.out.find('\n', start_of_line)) != std::string::npos; start_of_line = end + 1) {
        const std::string line = run.out.substr(start_of_line, end - start_of_line);
        // The text, a tab and one digit.
        ASSERT_GE(line.size(), 3U);
        ASSERT_EQ(line[line.size() - 2], '\t') << line;
        if (count % 1000 == 0) {
            ASSERT_EQ(line, "7992739871\t3");
        }
        ++count;
    }
    EXPECT_EQ(count, lines);
}

}  // namespace
}  // namespace kelvorn::test
