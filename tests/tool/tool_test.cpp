// The command-line tool end to end: arguments, output, exit status and
// messages, natively and as kelvorn.exe on Windows.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <kelvorn/kelvorn.hpp>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/cases.hpp"
#include "tool/run_program.hpp"

namespace kelvorn::test {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// The exit statuses the rows expect. 0 covers a printed result, a valid code and the information
// options; 1 covers both a refused text and a code that is read but invalid; 2 covers usage errors
// and failed reads or writes. When causes meet in one run the higher number wins: in
// ExitStatusAndSystemErrors a refused line together with a missing file exits with 2.
constexpr int done = 0;
constexpr int refused = 1;
constexpr int failed = 2;

// Compared byte for byte: a usage error is its own message followed by this text, and the output
// of --help must begin with it. A change to the tool's synopsis therefore has to be made here too,
// or the rows that append it fail. Read and write errors are expected without it.
const std::string usage =
    "usage: kelvorn [ACTION] [OPTION]... SCHEME TEXT [MODE]\n"
    "       kelvorn [ACTION] [OPTION]... -f FILE [-f FILE]... SCHEME [MODE]\n"
    "       kelvorn --list | --help | --version\n"
    "       kelvorn --profile [--length N] [--csv] SCHEME | --all\n";

// Runs the tool once with both streams captured. The input defaults to the empty string, so a test
// that passes none gives the tool no text on standard input. Tests that need another standard
// output, a streamed input or a conversation call the run_program variants or Dialogue directly.
Finished kelvorn(const std::vector<std::string> &args, std::string_view input = {})
{
    return run_program("kelvorn", args, input);
}

// What the tool says when a file cannot be read, with the system's reason.
std::string cannot_read(const std::string &name, int error)
{
    // The reason is taken from strerror when the test runs, so the expectation follows the wording
    // of the C library at hand instead of a fixed English sentence. The callers pass ENOENT for a
    // missing file and EISDIR for a folder.
    return "kelvorn: cannot read " + name + ": " + std::strerror(error) + "\n";
}

// Where standard output goes.
enum class Out { kept, unwritable, full_device };

// One call: its arguments and standard input, and what it must print and
// exit with.
struct Case {
    // Rows are brace-initialised by position, so the order of these fields is part of how each
    // table is read: arguments without the program's name, input, expected output, expected
    // messages, status, reason. Adding or moving a field here silently changes the meaning of rows
    // whose neighbouring types agree, as input, out and err do.
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
    int status;
    // Not compared with anything. It goes into the trace, so that a failure in a long table names
    // the row and what it was there to show.
    const char *why;
    // Comes last and has a default so that ordinary rows can leave it out. Only the rows about
    // failed writes set it.
    Out where = Out::kept;
};

// Runs the tool once for each row and compares output, messages and status in full. The checks are
// EXPECT and not ASSERT, so a failing row shows all of its differences and the rows after it still
// run. Rows share no state but the files a test has made, so their order matters only where the
// tool changes a file.
void expect_cases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        // The brackets keep empty and blank arguments visible in a failure: the arguments Loons
        // and the empty text give "kelvorn [Loons] []", and "1 2" shows as one argument and not as
        // two.
        std::string call = "kelvorn";
        for (const std::string &arg : c.args) {
            call += " [" + arg + "]";
        }
        SCOPED_TRACE(call + ": " + c.why);
        // Value-initialised because on Windows the full_device branch below assigns nothing. The
        // rows that use that branch are added under the same condition, in
        // ExitStatusAndSystemErrors, so none of them is run on Windows.
        Finished run{};
        switch (c.where) {
        case Out::kept:
            run = kelvorn(c.args, c.input);
            break;
        case Out::unwritable:
            run = run_program_unwritable("kelvorn", c.args, c.input);
            break;
        case Out::full_device:
#ifndef _WIN32
            run = run_program_to_full_device("kelvorn", c.args, c.input);
#endif
            break;
        }
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.status);
    }
}

// Files made for a test, in a folder of their own, removed afterwards.
class Files {
public:
    // The folder's name ends in the steady clock's tick count, which keeps folders made at
    // different ticks apart. The folder is created here, before add can be called, because opening
    // a file for writing does not create the folder it lies in.
    Files()
        : dir_(fs::temp_directory_path() /
               ("kelvorn-tool-files-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
    {
        fs::create_directories(dir_);
    }
    // Copying is ruled out because each object removes its folder when it ends: with two objects
    // for one folder, the first to go would delete the files the second still names.
    Files(const Files &) = delete;
    Files &operator=(const Files &) = delete;
    ~Files()
    {
        // The overload with an error code is used so that a file that cannot be removed does not
        // throw. An exception that leaves a destructor ends the program, and with it the tests
        // still to come.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The path of a new file holding `content`.
    std::string add(const std::string &name, std::string_view content) const
    {
        const fs::path path = dir_ / name;
        // Binary mode matters on Windows, where text mode would turn each LF into CR LF and spoil
        // the tests about line ends. The length is passed along, so a NUL in the content is
        // written too. The stream is a temporary: it is flushed and closed at the end of this
        // statement, before the path is handed to the tool.
        std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
        return path.string();
    }

    // Only forms the path; nothing is created. Tests use it for a file that must be missing, for a
    // FIFO made later, and with an empty name for the folder itself, which then ends in a
    // separator.
    [[nodiscard]] std::string path(const std::string &name) const { return (dir_ / name).string(); }

private:
    fs::path dir_;
};

// One text, strict reading, no action. For 7992739871 every second digit from the right is doubled
// and its digits are added: 2+7+7+9+6+7+4+9+9+7 = 67, and 3 brings that to 70. For 12345 the
// remainder by 7 is 4, printed under dr, and 7 - 4 = 3 is printed under sr. For CODE39 the values
// 12+24+13+14+3+9 make 75, which is 32 modulo 43, the letter W.
TEST(Tool, ComputesTheCheckCharacterOfOneText)
{
    expect_cases({
        {{"Loons", "7992739871"}, "", "3\n", "", done, "the worked example"},
        {{"7CHK", "12345", "dr"}, "", "4\n", "", done, "a mode: the remainder"},
        {{"7chk", "12345", "sr"}, "", "3\n", "", done, "its complement"},
        {{"M10W31", "400638133393"}, "", "1\n", "", done, "EAN-13"},
        {{"M16", "A1234B"}, "", "5\n", "", done, "M16 prints its check character, as every scheme does"},
        {{"M43", "CODE39"}, "", "W\n", "", done, "and M43"},
        {{"M43", "A B"}, "", "G\n", "", done, "a space is a Code 39 character"},
        {{"M43", "$/+%"}, "", "X\n", "", done, "the symbols"},
        {{"M43", "A"}, "", "A\n", "", done, "value 10 is its own check character"},
        {{"luhn", "4111111111111111"}, "", "3\n", "", done, "past the exports' 12 bytes"},
        {{"luhn", std::string(1000, '9')}, "", "0\n", "", done, "1000 nines: 500 x 9 + 500 x 9 = 9000"},
        {{"M11W2_7", "12345678901234567890"}, "", "0\n", "", done, "weights 2 to 7 repeat on; the sum 396 is 36 x 11"},
        {{"WM11", "12345678901"}, "", "4\n", "", done, "WM11's 11 digits"},
    });
}

// A scheme can be named in four ways, and those made of letters are matched without regard to
// case. The number 12 is the last of the schemes that have an export and 13 the first of the
// algorithms, as the table in InformationOptions shows; the names check_digit_... exist for the
// former only. An unknown name is a usage error: it gives status 2 and repeats the name as it was
// typed.
TEST(Tool, FindsSchemesByTagExportNameAliasOrOrdinal)
{
    expect_cases({
        {{"LOONS", "7992739871"}, "", "3\n", "", done, "a tag in any case"},
        {{"check_digit_Loons", "7992739871"}, "", "3\n", "", done, "the export's name"},
        {{"CHECK_DIGIT_loons", "7992739871"}, "", "3\n", "", done, "in any case"},
        {{"luhn", "7992739871"}, "", "3\n", "", done, "an alias"},
        {{"Luhn", "1"}, "", "8\n", "", done, "an alias in any case"},
        {{"4", "7992739871"}, "", "3\n", "", done, "an ordinal"},
        {{"ean", "400638133393"}, "", "1\n", "", done, "one of several aliases"},
        {{"12", "CODE39"}, "", "W\n", "", done, "the last ordinal"},
        {{"codabar", "A1234B"}, "", "5\n", "", done, "Codabar's alias"},
        {{"Lunh", "1"},
         "",
         "",
         "kelvorn: unknown scheme \"Lunh\"; kelvorn --list shows them\n" + usage,
         failed,
         "a typo"},
        {{"13", "236"}, "", "3\n", "", done, "the first algorithm's number"},
        {{"99", "1"},
         "",
         "",
         "kelvorn: unknown scheme \"99\"; kelvorn --list shows them\n" + usage,
         failed,
         "past the last number"},
        {{"check_digit_verhoeff", "1"},
         "",
         "",
         "kelvorn: unknown scheme \"check_digit_verhoeff\"; kelvorn --list shows them\n" + usage,
         failed,
         "an algorithm has no export's name"},
        {{"0", "1"},
         "",
         "",
         "kelvorn: unknown scheme \"0\"; kelvorn --list shows them\n" + usage,
         failed,
         "ordinals start at 1"},
    });
}

// Drives the tool with the shared tables, so the command line is held to the same rows as the
// other users of those tables. A row added to a table is picked up here without any change.
TEST(Tool, TheAlgorithmsTable)
{
    std::vector<Case> cases;
    // Each row becomes three calls that depend on one another: the check alone, the complete code,
    // and the verification of that same code. What --complete must print is thus exactly what
    // --verify must accept.
    for (const AlgorithmRow &row : algorithm_rows) {
        const std::string scheme(row.scheme);
        const std::string data(row.data);
        const std::string code(row.code);
        // The mode, where the scheme takes one, after the text.
        const auto with_mode = [&row](std::vector<std::string> args) {
            // The mode is the last operand, after the text, so it is appended to whatever
            // arguments the call already has. An empty mode adds no argument at all; passing an
            // empty string instead would give a scheme without modes an extra operand, which is a
            // usage error.
            if (!row.mode.empty()) {
                args.emplace_back(row.mode);
            }
            return args;
        };
        cases.push_back({with_mode({scheme, data}), "", std::string(row.check) + "\n", "", done, "check"});
        cases.push_back({with_mode({"--complete", scheme, data}), "", code + "\n", "", done, "complete"});
        cases.push_back({with_mode({"--verify", scheme, code}), "", "valid\n", "", done, "verify"});
    }
    expect_cases(cases);
    // The vector is used again for the printed forms. Without this the calls of the first table
    // would all be run a second time.
    cases.clear();
    for (const PrintedRow &row : printed_rows) {
        const std::string scheme(row.scheme);
        const std::string text(row.text);
        cases.push_back({{"--compact", scheme, text}, "", std::string(row.compacted) + "\n", "", done, "compact"});
        cases.push_back({{"--format", scheme, text}, "", std::string(row.formatted) + "\n", "", done, "format"});
    }
    expect_cases(cases);
    // These rows are run directly and not through expect_cases, because only the output and the
    // status are compared here. The wording on standard error is the subject of the next test.
    for (const AlgorithmRefusal &row : algorithm_refusals) {
        std::vector<std::string> args = {std::string(row.scheme), std::string(row.text)};
        // The flag says that the row's text is a complete code and not bare data. The option is
        // put in front, though the tool would take it anywhere, so that the scheme and the text
        // remain the last two arguments.
        if (row.code) {
            args.insert(args.begin(), "--verify");
        }
        const Finished run = kelvorn(args);
        EXPECT_EQ(run.out, "refused\n") << row.scheme << " " << row.text;
        EXPECT_EQ(run.status, refused) << row.scheme << " " << row.text;
    }
}

// What every face says of a refusal, the tool on standard error, with the
// scheme's tag; a code that is not valid is "invalid", as ever.
TEST(Tool, TheMessagesOfEveryFace)
{
    for (const FaceMessage &row : face_messages) {
        // The messages name the scheme's own tag and not the name the caller used: a text refused
        // under luhn is reported as Loons. The tag is therefore looked up in the library instead
        // of being copied from the row.
        const std::string tag(find(row.scheme).tag());
        std::vector<std::string> args = {std::string(row.scheme), std::string(row.text)};
        if (row.code) {
            args.insert(args.begin(), "--verify");
        }
        const Finished run = kelvorn(args);
        // An empty reason marks a code that could be read but whose check is wrong. The tool then
        // prints "invalid" and stays silent on standard error, yet the exit status is the same 1
        // as for a refusal, so a script has to read the output to tell the two apart.
        const bool invalid = row.reason.empty();
        EXPECT_EQ(run.out, invalid ? "invalid\n" : "refused\n") << row.scheme << " " << row.text;
        EXPECT_EQ(run.err, invalid ? "" : "kelvorn: " + tag + ": " + std::string(row.message) + "\n");
        EXPECT_EQ(run.status, refused) << row.scheme << " " << row.text;
    }
}

// Schemes without an export take the same actions as the others, except that --lax and --as-export
// are usage errors. For 794 under modulus 97 two zeros are appended: 79400 leaves 54, and 98 - 54
// = 44. The code 79444 then leaves 1 and is valid, while 79443 leaves 0 and is not. For 123 under
// mod11-x the weights 4, 3, 2 give 4+6+6 = 16, which is 5 modulo 11, so the check is 6.
TEST(Tool, TheAlgorithmsInEveryForm)
{
    expect_cases({
        {{"verhoeff", "236"}, "", "3\n", "", done, "Verhoeff"},
        {{"--verify", "damm", "5724"}, "", "valid\n", "", done, "Damm"},
        {{"--complete", "mod11-2", "079"}, "", "079X\n", "", done, "a check X"},
        {{"--verify", "iso7064-11-2", "079X"}, "", "valid\n", "", done, "X verified"},
        {{"mod37-2", "G123489654321"}, "", "Y\n", "", done, "a letter"},
        {{"iso7064-97-10", "794"}, "", "44\n", "", done, "two check digits"},
        {{"--complete", "mod97-10", "794"}, "", "79444\n", "", done, "two check digits in place"},
        {{"--verify", "mod97-10", "79443"}, "", "invalid\n", "", refused, "the second digit wrong"},
        {{"--complete", "-f", "-", "mod11-x"}, "030640615\n123\n", "0306406152\n1236\n", "", done, "from a file"},
        {{"mod11-x", "0306406152"},
         "",
         "refused\n",
         "kelvorn: mod11-x: the text has 10 bytes; at most 9 are accepted\n",
         refused,
         "ten digits of data"},
        {{"mod37-36", "a1"},
         "",
         "refused\n",
         "kelvorn: iso7064-37-36: \"a\" at position 1 is not a character the scheme takes there\n",
         refused,
         "letters are upper case"},
        {{"--lax", "verhoeff", "1"},
         "",
         "",
         "kelvorn: verhoeff: has no export, so it is read strictly only; drop --lax or --as-export\n" + usage,
         failed,
         "no lax reading without an export"},
        {{"--as-export", "damm", "1"},
         "",
         "",
         "kelvorn: damm: has no export, so it is read strictly only; drop --lax or --as-export\n" + usage,
         failed,
         "nor as the export"},
    });
}

// Strict reading stops at the first byte the scheme does not take and names it with its position,
// counted in bytes from 1. A byte outside ASCII is shown as \xNN and a quote is escaped. For WM11
// twelve digits break the length limit, but eleven digits and an x are blamed on the x at position
// 12: each byte is judged before it adds to the length. Under --as-export the order is the
// reverse.
TEST(Tool, ReadsDigitsStrictlyAndSaysWhy)
{
    expect_cases({
        {{"luhn", "79927398a1"},
         "",
         "refused\n",
         "kelvorn: Loons: \"a\" at position 9 is not a digit\n",
         refused,
         "a letter"},
        {{"Loons", ""}, "", "refused\n", "kelvorn: Loons: the text is empty\n", refused, "the empty text"},
        {{"Loons", "--", "-12"},
         "",
         "refused\n",
         "kelvorn: Loons: \"-\" at position 1 is not a digit\n",
         refused,
         "a sign"},
        {{"9CHK", "1 2", "dr"},
         "",
         "refused\n",
         "kelvorn: 9CHK: \" \" at position 2 is not a digit\n",
         refused,
         "a space"},
        {{"Loons", "\xC2\xB9"},
         "",
         "refused\n",
         "kelvorn: Loons: \"\\xC2\" at position 1 is not a digit\n",
         refused,
         "a superscript one in UTF-8"},
        {{"WM11", "123456789012"},
         "",
         "refused\n",
         "kelvorn: WM11: the text has 12 bytes; at most 11 are accepted\n",
         refused,
         "WM11's weights end at 11 digits"},
        {{"WM11", "12345678901x"},
         "",
         "refused\n",
         "kelvorn: WM11: \"x\" at position 12 is not a digit\n",
         refused,
         "a byte is read before it is counted"},
        {{"M43", "cODE"},
         "",
         "refused\n",
         "kelvorn: M43: \"c\" at position 1 is not a Code 39 character\n",
         refused,
         "Code 39 has no small letters"},
        {{"M43", "*"},
         "",
         "refused\n",
         "kelvorn: M43: \"*\" at position 1 is not a Code 39 character\n",
         refused,
         "no globbing, and the start character is no data"},
        {{"M16", "A12x"},
         "",
         "refused\n",
         "kelvorn: M16: \"x\" at position 4 is not a Codabar character\n",
         refused,
         "Codabar"},
        {{"M16", "a\"b"},
         "",
         "refused\n",
         "kelvorn: M16: \"\\\"\" at position 2 is not a Codabar character\n",
         refused,
         "a quote is shown escaped"},
        {{"M43", "\xC3\x89"},
         "",
         "refused\n",
         "kelvorn: M43: \"\\xC3\" at position 1 is not a Code 39 character\n",
         refused,
         "the first byte of É; positions count bytes"},
        {{"M43", "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89"},
         "",
         "refused\n",
         "kelvorn: M43: \"\\xC3\" at position 1 is not a Code 39 character\n",
         refused,
         "seven É: no length limit, so the first byte is to blame"},
    });
}

// Under --lax a byte that is not a digit counts as 0 but keeps its place, so the digits around it
// keep their weights. "1 3" is read as 103, which leaves 5 modulo 7; "-12" is read as 012, whose
// sum 4+1+0 = 5 needs a check of 5. The schemes with a character set of their own refuse foreign
// bytes in this reading too.
TEST(Tool, LaxCountsOtherBytesAsZero)
{
    expect_cases({
        {{"--lax", "luhn", "79927398a1"}, "", "0\n", "", done, "as 7992739801, as the exports read it"},
        {{"--lax", "Loons", ""}, "", "0\n", "", done, "the empty text is taken"},
        {{"--lax", "Loons", "--", "-12"}, "", "5\n", "", done, "\"-\" counts 0"},
        {{"--lax", "7CHK", "1 3", "dr"}, "", "5\n", "", done, "as 103"},
        {{"--lax", "7CHK", "1+3", "dr"}, "", "5\n", "", done, "a sign too"},
        {{"--lax", "Loons", "1234567890123"}, "", "7\n", "", done, "and any length"},
        {{"--lax", "M43", "cODE"},
         "",
         "refused\n",
         "kelvorn: M43: \"c\" at position 1 is not a Code 39 character\n",
         refused,
         "a character set stays strict"},
    });
}

// A refusal prints -1 on standard output in place of "refused", with the reason on standard error
// and status 1 as before. The length is measured first here: seven É are 14 bytes and fail the
// limit of 11, where the strict reading blames the first byte. M16 and M43 print the whole text
// with its check, the digit schemes the check alone. Twelve digits pass for Loons and thirteen do
// not.
TEST(Tool, AsExportPredictsTheExportsResult)
{
    expect_cases({
        {{"--as-export", "Loons", "4111111111111111"},
         "",
         "-1\n",
         "kelvorn: Loons: the text has 16 bytes; at most 12 are accepted\n",
         refused,
         "the export refuses a card number"},
        {{"--as-export", "Loons", "1234567890123"},
         "",
         "-1\n",
         "kelvorn: Loons: the text has 13 bytes; at most 12 are accepted\n",
         refused,
         "one byte past the limit"},
        {{"--as-export", "Loons", "123456789012"}, "", "8\n", "", done, "the limit itself"},
        {{"--as-export", "7CHK", "1234567890123", "dr"},
         "",
         "-1\n",
         "kelvorn: 7CHK: the text has 13 bytes; at most 12 are accepted\n",
         refused,
         "with a mode"},
        {{"--as-export", "Loons", ""}, "", "0\n", "", done, "the empty text is accepted"},
        {{"--as-export", "luhn", "79927398a1"}, "", "0\n", "", done, "a letter counts 0"},
        {{"--as-export", "M16", "A1234B"}, "", "A12345B\n", "", done, "M16 prints the text its export writes"},
        {{"--as-export", "M43", "CODE39"}, "", "CODE39W\n", "", done, "and M43"},
        {{"--as-export", "M43", "A B"}, "", "A BG\n", "", done, "a space"},
        {{"--as-export", "M43", "$/+%"}, "", "$/+%X\n", "", done, "the symbols"},
        {{"--as-export", "M16", ""}, "", "0\n", "", done, "the empty text: the check character alone"},
        {{"--as-export", "M16", "A12x"},
         "",
         "-1\n",
         "kelvorn: M16: \"x\" at position 4 is not a Codabar character\n",
         refused,
         "a character outside the set"},
        {{"--as-export", "M43", "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89"},
         "",
         "-1\n",
         "kelvorn: M43: the text has 14 bytes; at most 11 are accepted\n",
         refused,
         "seven É: the export measures the text before it reads a byte"},
        {{"--as-export", "M16", "123456789012"},
         "",
         "-1\n",
         "kelvorn: M16: the text has 12 bytes; at most 11 are accepted\n",
         refused,
         "M16's limit is 11"},
        {{"--as-export", "--complete", "Loons", "4111111111111111"},
         "",
         "-1\n",
         "kelvorn: Loons: the text has 16 bytes; at most 12 are accepted\n",
         refused,
         "the other forms print the export's -1 too"},
        {{"--as-export", "--complete", "Loons", "7992739871"}, "", "79927398713\n", "", done, "the complete code"},
    });
}

// For most schemes the check is appended, but Codabar's goes in front of the last character, which
// is the stop character in a full symbol. A1234B has the values 16+1+2+3+4+17 = 43; 5 brings that
// to 48, a multiple of 16, and the result is A12345B. With a single A the sum is already 16, so
// the check is 0 and stands before it: 0A.
TEST(Tool, PrintsTheCompleteCode)
{
    expect_cases({
        {{"--complete", "codabar", "A1234B"}, "", "A12345B\n", "", done, "Codabar: in front of the stop character"},
        {{"--complete", "M16", "A"}, "", "0A\n", "", done, "one character: the check goes in front of it"},
        {{"--complete", "luhn", "7992739871"}, "", "79927398713\n", "", done, "a digit scheme: after the data"},
        {{"--complete", "7CHK", "12345", "sr"}, "", "123453\n", "", done, "with a mode"},
        {{"--complete", "M43", "CODE39"}, "", "CODE39W\n", "", done, "Code 39"},
        {{"--complete", "luhn", "4111111111111111"}, "", "41111111111111113\n", "", done, "any length"},
        {{"--complete", "luhn", "7992739a71"},
         "",
         "refused\n",
         "kelvorn: Loons: \"a\" at position 8 is not a digit\n",
         refused,
         "a refused text"},
        {{"--lax", "--complete", "luhn", "79927398a1"}, "", "79927398a10\n", "", done, "the data as given"},
    });
}

// A code is data and check together, so the limits grow by one: WM11 takes 12 bytes here and Loons
// 13 under --as-export. Positions count in the code as given, so the check of A1234xB is blamed at
// position 6 even though it stands in front of the last character. The strict reading needs at
// least one character of data besides the check; the lax one accepts "0", the check of the empty
// text.
TEST(Tool, VerifiesCompleteCodes)
{
    expect_cases({
        {{"--verify", "luhn", "4111111111111111"}, "", "valid\n", "", done, "a card number"},
        {{"--verify", "Loons", "79927398713"}, "", "valid\n", "", done, "the worked example"},
        {{"--verify", "Loons", "79927398710"}, "", "invalid\n", "", refused, "a wrong check digit"},
        {{"--verify", "7CHK", "123454", "dr"}, "", "valid\n", "", done, "with a mode"},
        {{"--verify", "7CHK", "123454", "sr"}, "", "invalid\n", "", refused, "the other mode"},
        {{"--verify", "M43", "CODE39W"}, "", "valid\n", "", done, "Code 39"},
        {{"--verify", "M16", "A12345B"}, "", "valid\n", "", done, "Codabar: the check in front of the last"},
        {{"--verify", "M16", "A12344B"}, "", "invalid\n", "", refused, "a wrong check character"},
        {{"--verify", "M10W31", "4006381333931"}, "", "valid\n", "", done, "EAN-13"},
        {{"--verify", "M10W31", "4OO6381333931"},
         "",
         "refused\n",
         "kelvorn: M10W31: \"O\" at position 2 is not a digit\n",
         refused,
         "letter O for zero"},
        {{"--verify", "M10W31", "4 06381333931"},
         "",
         "refused\n",
         "kelvorn: M10W31: \" \" at position 2 is not a digit\n",
         refused,
         "a space"},
        {{"--verify", "Loons", "7992739871x"},
         "",
         "refused\n",
         "kelvorn: Loons: \"x\" at position 11 is not a digit\n",
         refused,
         "the check digit itself"},
        {{"--verify", "Loons", ""},
         "",
         "refused\n",
         "kelvorn: Loons: the code is too short to hold data and a check character\n",
         refused,
         "no check digit at all"},
        {{"--verify", "Loons", "0"},
         "",
         "refused\n",
         "kelvorn: Loons: the code is too short to hold data and a check character\n",
         refused,
         "a check digit without data"},
        // The limit counts the check character; positions are the code's own.
        {{"--verify", "WM11", "1234567890123"},
         "",
         "refused\n",
         "kelvorn: WM11: the code has 13 bytes; at most 12 are accepted\n",
         refused,
         "WM11's 11 digits and the check"},
        {{"--verify", "M16", "A1x345B"},
         "",
         "refused\n",
         "kelvorn: M16: \"x\" at position 3 is not a Codabar character\n",
         refused,
         "in the data"},
        {{"--verify", "M16", "A12345x"},
         "",
         "refused\n",
         "kelvorn: M16: \"x\" at position 7 is not a Codabar character\n",
         refused,
         "the last character"},
        {{"--verify", "M16", "A1234xB"},
         "",
         "refused\n",
         "kelvorn: M16: \"x\" at position 6 is not a Codabar character\n",
         refused,
         "the check character"},
        {{"--lax", "--verify", "M10W31", "4OO6381333931"}, "", "valid\n", "", done, "--lax: O counts 0"},
        {{"--lax", "--verify", "Loons", "7992739871x"}, "", "invalid\n", "", refused, "--lax: no check digit"},
        {{"--lax", "--verify", "Loons", "0"}, "", "valid\n", "", done, "--lax: the empty data's check"},
        {{"--as-export", "--verify", "M16", "0"}, "", "valid\n", "", done, "the export's output for the empty text"},
        {{"--as-export", "--verify", "Loons", "41111111111111111"},
         "",
         "-1\n",
         "kelvorn: Loons: the code has 17 bytes; at most 13 are accepted\n",
         refused,
         "--as-export: the limit and the check"},
    });
}

// Options may stand before, between or after the operands until "--", after which each argument is
// an operand. That is also the only way to give a text that begins with a hyphen: a lone "-" would
// otherwise mean standard input, and "-12" an unknown option. In Codabar "-" has the value 10, so
// its check is 6 and the export's text is "6-".
TEST(Tool, GnuCommandLine)
{
    expect_cases({
        {{"Loons", "79927398713", "--verify"}, "", "valid\n", "", done, "an option after the operands"},
        {{"Loons", "--complete", "7992739871"}, "", "79927398713\n", "", done, "between them"},
        {{"--verify", "--verify", "Loons", "79927398713"}, "", "valid\n", "", done, "an option twice"},
        {{"--", "M43", "-"}, "", "-\n", "", done, "after --, - is a text: value 36, its own check character"},
        {{"--as-export", "--", "M43", "-"}, "", "--\n", "", done, "as the export writes it"},
        {{"--as-export", "--", "M16", "-"}, "", "6-\n", "", done, "value 10, check value 6, in front of the last"},
        {{"--verify", "--", "M43", "--"}, "", "valid\n", "", done, "a hyphen code"},
        {{"--lax", "Loons", "--", "--list"}, "", "0\n", "", done, "after --, an option's name is a text"},
        {{"Loons", "-12"}, "", "", "kelvorn: unknown option \"-12\"\n" + usage, failed, "a text with a - needs --"},
    });
}

// A usage error prints nothing on standard output, says one thing on standard error, adds the
// usage and exits with 2. With -f the text operand falls away and the mode moves up to follow the
// scheme, so what counts as an extra operand depends on the options. Rows with two conflicting
// options also fix the order in which the message names them, which is not that of the command
// line: --verify comes before --complete.
TEST(Tool, UsageErrors)
{
    expect_cases({
        {{}, "", "", "kelvorn: missing the scheme\n" + usage, failed, "nothing"},
        {{"--verify"}, "", "", "kelvorn: missing the scheme\n" + usage, failed, "an option alone"},
        {{"--bogus", "Loons", "1"}, "", "", "kelvorn: unknown option \"--bogus\"\n" + usage, failed, "unknown"},
        {{"--verify=yes", "Loons", "1"},
         "",
         "",
         "kelvorn: unknown option \"--verify=yes\"\n" + usage,
         failed,
         "--verify takes no value"},
        {{"Loons"}, "", "", "kelvorn: Loons: missing the text\n" + usage, failed, "no text"},
        {{"--verify", "Loons"}, "", "", "kelvorn: Loons: missing the code\n" + usage, failed, "no code"},
        {{"9CHK", "1"}, "", "", "kelvorn: 9CHK: missing the mode, \"dr\" or \"sr\"\n" + usage, failed, "no mode"},
        {{"Loons", "1", "dr"},
         "",
         "",
         "kelvorn: Loons: extra operand \"dr\"; the scheme takes no mode\n" + usage,
         failed,
         "a mode where none is taken"},
        {{"Loons", "1", "2"},
         "",
         "",
         "kelvorn: Loons: extra operand \"2\"; the scheme takes no mode\n" + usage,
         failed,
         "a second text"},
        {{"--verify", "Loons", "1", "2"},
         "",
         "",
         "kelvorn: Loons: extra operand \"2\"; the scheme takes no mode\n" + usage,
         failed,
         "under --verify"},
        {{"--complete", "Loons", "1", "2"},
         "",
         "",
         "kelvorn: Loons: extra operand \"2\"; the scheme takes no mode\n" + usage,
         failed,
         "under --complete"},
        {{"7CHK", "1", "dr", "x"}, "", "", "kelvorn: 7CHK: extra operand \"x\"\n" + usage, failed, "after the mode"},
        {{"-f", "-", "Loons", "1"},
         "",
         "",
         "kelvorn: Loons: extra operand \"1\"\n" + usage,
         failed,
         "a text beside a file"},
        {{"-f", "-", "7CHK", "dr", "1"},
         "",
         "",
         "kelvorn: 7CHK: extra operand \"1\"\n" + usage,
         failed,
         "with a file, the mode follows the scheme"},
        {{"-f"}, "", "", "kelvorn: option -f needs a file\n" + usage, failed, "-f at the end"},
        {{"--field", "0", "luhn", "-"},
         "",
         "",
         "kelvorn: option --field needs a field number from 1, not \"0\"\n" + usage,
         failed,
         "fields count from 1"},
        {{"--field=x", "luhn", "-"},
         "",
         "",
         "kelvorn: option --field needs a field number from 1, not \"x\"\n" + usage,
         failed,
         "a field number"},
        {{"luhn", "-", "--field"},
         "",
         "",
         "kelvorn: option --field needs a field number\n" + usage,
         failed,
         "--field at the end"},
        {{"--field", "2", "--delimiter", ";;", "luhn", "-"},
         "",
         "",
         "kelvorn: option --delimiter needs one byte, not a line end or a quote, not \";;\"\n" + usage,
         failed,
         "one byte"},
        {{"--header", "luhn", "-"}, "", "", "kelvorn: --header needs --field\n" + usage, failed, "--header alone"},
        {{"--delimiter=,", "luhn", "-"},
         "",
         "",
         "kelvorn: --delimiter needs --field\n" + usage,
         failed,
         "--delimiter alone"},
        {{"--field", "2", "luhn", "a\t1"},
         "",
         "",
         "kelvorn: Loons: --field reads the lines of files; give -f FILE, or - for standard input\n" + usage,
         failed,
         "a text of the command line has no fields"},
        {{"Loons", "--file"}, "", "", "kelvorn: option --file needs a file\n" + usage, failed, "--file at the end"},
        {{"--verify", "--complete", "Loons", "1"},
         "",
         "",
         "kelvorn: --verify and --complete exclude each other\n" + usage,
         failed,
         "two forms"},
        {{"--lax", "Loons", "1", "--as-export"},
         "",
         "",
         "kelvorn: --lax and --as-export exclude each other\n" + usage,
         failed,
         "two readings"},
        {{"--list", "extra"}, "", "", "kelvorn: --list takes no other argument\n" + usage, failed, "--list and more"},
        {{"--help", "extra"}, "", "", "kelvorn: --help takes no other argument\n" + usage, failed, "--help and more"},
        {{"--version", "--list"},
         "",
         "",
         "kelvorn: --version takes no other argument\n" + usage,
         failed,
         "two information options"},
        {{"Loons", "1", "-h"}, "", "", "kelvorn: -h takes no other argument\n" + usage, failed, "-h after a call"},
    });
}

// An action word first does what its option does; the options keep
// working, alone or with the same action.
TEST(Tool, ActionWords)
{
    expect_cases({
        {{"verify", "card", "4111 1111 1111 1111"}, "", "valid\n", "", done, "verify"},
        {{"verify", "card", "4111 1111 1111 1112"}, "", "invalid\n", "", refused, "an invalid code"},
        {{"check", "isbn", "0-8044-2957"}, "", "X\n", "", done, "check"},
        {{"complete", "card", "4111 1111 1111 111"}, "", "4111111111111111\n", "", done, "complete"},
        {{"compact", "iban", "de89 3704 0044 0532 0130 00"}, "", "DE89370400440532013000\n", "", done, "compact"},
        {{"format", "card", "4111111111111111"}, "", "4111 1111 1111 1111\n", "", done, "format"},
        {{"verify", "--verify", "card", "4111111111111111"}, "", "valid\n", "", done, "with its own option"},
        {{"--verify", "card", "4111111111111111"}, "", "valid\n", "", done, "the option alone"},
        {{"verify", "-f", "-", "card"}, "4111111111111111\n", "4111111111111111\tvalid\n", "", done, "over a file"},
        {{"verify", "--compact", "card", "1"},
         "",
         "",
         "kelvorn: verify and --compact exclude each other\n" + usage,
         failed,
         "another action's option"},
        {{"--", "verify", "card", "1"},
         "",
         "",
         "kelvorn: unknown scheme \"verify\"; kelvorn --list shows them\n" + usage,
         failed,
         "after --, a scheme's name"},
        {{"verify"},
         "",
         "",
         "kelvorn: unknown scheme \"verify\"; kelvorn --list shows them\n" + usage,
         failed,
         "an action alone"},
    });
}

// A hint where the text is likely not what was meant: a complete code given
// for its check, with no action said, or the name of a file.
TEST(Tool, Hints)
{
    const Files files;
    const std::string cards = files.add("cards.txt", "4111111111111111\n");
    // Built as one string because the row below must match it exactly, including the trailing line
    // end. The scheme, the code and the suggested command all repeat what was typed.
    const std::string code_hint =
        "kelvorn: card: hint: 4111111111111111 is a valid code as it stands; kelvorn verify card checks a code\n";
    expect_cases({
        {{"card", "4111111111111111"}, "", "3\n", code_hint, done, "a valid code, for its check"},
        {{"check", "card", "4111111111111111"}, "", "3\n", "", done, "the check asked for"},
        {{"card", "4111111111111112"}, "", "1\n", "", done, "no valid code"},
        {{"luhn", "79927398713"}, "", "8\n", "", done, "no identifier: any data may be a code"},
        {{"verify", "card", cards},
         "",
         "refused\n",
         "kelvorn: card: \"" + cards.substr(0, 1) + "\" at position 1 is not a digit\nkelvorn: hint: \"" + cards +
             "\" is a file; -f " + cards + " reads its lines\n",
         refused,
         "a file's name"},
    });
}

// A mode is the command line's, the same for every text: a wrong one is a
// usage error, found before any input is read.
TEST(Tool, BadModeIsAUsageError)
{
    const std::string bad_mode = "kelvorn: 7CHK: the mode must be \"dr\" or \"sr\"\n" + usage;
    expect_cases({
        {{"7CHK", "-", "DR"}, "1\n2\n", "", bad_mode, failed, "with standard input"},
        {{"7CHK", "-", "xx"}, "", "", bad_mode, failed, "with no input at all"},
        {{"7CHK", "12345", "DR"}, "", "", bad_mode, failed, "with one text"},
        {{"7CHK", "1234567890123", "dr "}, "", "", bad_mode, failed, "whatever the text"},
        {{"--verify", "7CHK", "", "xx"}, "", "", bad_mode, failed, "under --verify"},
        {{"-f", "no such file", "7CHK", "Dr"}, "", "", bad_mode, failed, "before a file is opened"},
    });
}

TEST(Tool, InformationOptions)
{
    const Finished version = kelvorn({"--version"});
    // KELVORN_VERSION is a macro that must expand to a string literal, since it is joined with its
    // neighbours by the compiler. The expected version therefore follows the build's setting and
    // needs no change here at a release.
    EXPECT_EQ(version.out, "kelvorn " KELVORN_VERSION "\n");
    EXPECT_EQ(version.status, done);

    for (const char *help_option : {"--help", "-h"}) {
        const Finished help = kelvorn({help_option});
        // Searching backwards from position 0 finds the usage only if the help begins with it.
        // What the help says after that is left open, so its text can be extended without touching
        // this test.
        EXPECT_EQ(help.out.rfind(usage, 0), 0U) << help_option;
        EXPECT_EQ(help.status, done) << help_option;
    }

    // One line a scheme after the heading: tag, ordinal, mode, length
    // limits and aliases, split at blanks, and what it computes.
    const Finished list = kelvorn({"--list"});
    EXPECT_EQ(list.status, done);
    // The first section has the schemes with an export, and a number in the EXPORT column; the
    // other two show "-" there. The numbers run on through all three sections, and they are the
    // ordinals the tool accepts as names, so a scheme put into the middle would shift those after
    // it.
    const std::vector<std::string> rows = {
        "TAG NO. MODE LENGTH EXPORT ALIASES COMPUTES",
        "7CHK 1 dr/sr any 12 mod7 the",
        "7CHKtavex 2 dr/sr any 12 mod7-11 as",
        "9CHK 3 dr/sr any 12 mod9 the",
        "Loons 4 - any 12 luhn,mod10 Luhn:",
        "M10W21 5 - any 12 mod10-21 weights",
        "M10W31 6 - any 12 mod10-31 EAN/UPC/GTIN:",
        "M11W2_7 7 - any 12 mod11,mod11-2-7 weights",
        "M11W1_0 8 - any 12 mod11-rising weight",
        "WM11 9 - 11 11 mod11-two-tables modulus",
        "W12 10 - any 12 mod10-12 weights",
        "M16 11 - any 11 codabar Codabar:",
        "M43 12 - any 11 code39 Code",
        "",
        "ALGORITHM NO. MODE LENGTH EXPORT ALIASES COMPUTES",
        "verhoeff 13 - any - - Verhoeff:",
        "damm 14 - any - - Damm:",
        "iso7064-11-2 15 - any - mod11-2 ISO/IEC",
        "iso7064-11-10 16 - any - mod11-10 ISO/IEC",
        "iso7064-37-2 17 - any - mod37-2 ISO/IEC",
        "iso7064-37-36 18 - any - mod37-36 ISO/IEC",
        "iso7064-97-10 19 - any - mod97-10 ISO/IEC",
        "mod11-x 20 - 9 - isbn-10-rule,issn-rule ISBN-10",
        "",
        "IDENTIFIER NO. MODE LENGTH EXPORT ALIASES COMPUTES",
        "card 21 - 8-19 - pan a",
        "imei 22 - 15 - - IMEI:",
        "gtin 23 - 8,12,13,14 - ean GTIN",
        "gtin-8 24 - 8 - ean-8 GTIN-8",
        "gtin-12 25 - 12 - upc,upc-a GTIN-12",
        "gtin-13 26 - 13 - ean-13 GTIN-13",
        "gtin-14 27 - 14 - - GTIN-14:",
        "sscc 28 - 18 - - SSCC:",
        "gln 29 - 13 - - GLN:",
        "isbn-10 30 - 10 - - ISBN-10:",
        "isbn-13 31 - 13 - - ISBN-13:",
        "isbn 32 - 10,13 - - ISBN:",
        "issn 33 - 8 - - ISSN:",
        "ismn 34 - 13 - - ISMN:",
        "lei 35 - 20 - - LEI:",
        "isin 36 - 12 - - ISIN:",
        "cusip 37 - 9 - - CUSIP:",
        "sedol 38 - 7 - - SEDOL:",
        "aba 39 - 9 - rtn US",
        "iban 40 - 15-33 - - IBAN:",
        "iso6346 41 - 11 - container ISO",
        "vin 42 - 17 - - VIN",
    };
    std::size_t start = 0;
    // Walks through the output and the expected rows side by side, with start at the beginning of
    // the next unread line. The order of the lines is thereby checked along with their content.
    for (const std::string &row : rows) {
        const std::size_t end = list.out.find('\n', start);
        // Has to be an ASSERT: with no line end left, end would be npos, and the slice and the
        // next start computed from it would mean nothing.
        ASSERT_NE(end, std::string::npos) << row;
        std::string words;
        std::istringstream line(list.out.substr(start, end - start));
        // Takes words only until the joined text is as long as the expected row. Column padding is
        // lost on the way, and the rest of a description is not looked at: for 7CHK the comparison
        // ends at the word "the". A longer word in the last place still shows up as a difference,
        // because words are added whole.
        for (std::string word; words.size() < row.size() && line >> word;) {
            words += (words.empty() ? "" : " ") + word;
        }
        EXPECT_EQ(words, row);
        start = end + 1;
    }
    // With all rows matched, nothing may be left over. This is what catches a scheme that was
    // added to the tool's list but not to the rows above.
    EXPECT_EQ(start, list.out.size());
}

// The figures are the library's (profile_test holds them to the
// literature); here, how the tool prints them and what it refuses.
TEST(Tool, Profiles)
{
    expect_cases({
        {{"--profile", "luhn"},
         "",
         "Loons: 15 characters of data, counted exactly over every position and character\n"
         "CLASS        DETECTED  BY FORMAT      CASES   SHARE\n"
         "single           1440          0       1440  100.00\n"
         "adjacent         1320          0       1350   97.77\n"
         "jump                0          0       1260    0.00\n"
         "twin             1260          0       1350   93.33\n"
         "jump-twin        1120          0       1260   88.88\n"
         "phonetic          210          0        240   87.50\n",
         "",
         done,
         "a table, shares cut to two decimals"},
        {{"mod11-x", "--csv", "--profile", "--length=9"},
         "",
         "scheme,length,samples,class,detected,by_format,cases,share\n"
         "mod11-x,9,0,single,920,0,920,1.000000\n"
         "mod11-x,9,0,adjacent,810,0,810,1.000000\n"
         "mod11-x,9,0,jump,720,0,720,1.000000\n"
         "mod11-x,9,0,twin,720,0,810,0.888888\n"
         "mod11-x,9,0,jump-twin,720,0,720,1.000000\n"
         "mod11-x,9,0,phonetic,128,0,144,0.888888\n",
         "",
         done,
         "CSV, options in any order; a share is cut, 0.888888 and not 0.888889"},
        {{"--profile", "--csv", "luhn"},
         "",
         "scheme,length,samples,class,detected,by_format,cases,share\n"
         "Loons,15,0,single,1440,0,1440,1.000000\n"
         "Loons,15,0,adjacent,1320,0,1350,0.977777\n"
         "Loons,15,0,jump,0,0,1260,0.000000\n"
         "Loons,15,0,twin,1260,0,1350,0.933333\n"
         "Loons,15,0,jump-twin,1120,0,1260,0.888888\n"
         "Loons,15,0,phonetic,210,0,240,0.875000\n",
         "",
         done,
         "the CSV's shares cut as the table's are: 97.77 there, 0.977777 here"},
        {{"--profile", "--length", "2", "isbn-13", "--csv"},
         "",
         "",
         "kelvorn: isbn-13: no profile of 2 characters of data: the identifier has a length its format does not "
         "have\n",
         refused,
         "a length the identifier has not"},
        {{"--profile", "--length", "10", "mod11-x"},
         "",
         "",
         "kelvorn: mod11-x: no profile of 10 characters of data: the data is longer than the scheme accepts\n",
         refused,
         "longer than the scheme takes"},
        {{"--profile"}, "", "", "kelvorn: --profile needs a scheme, or --all\n" + usage, failed, "nothing to profile"},
        {{"--profile", "nosuch"},
         "",
         "",
         "kelvorn: unknown scheme \"nosuch\"; kelvorn --list shows them\n" + usage,
         failed,
         "an unknown scheme"},
        {{"--profile", "--all", "luhn"},
         "",
         "",
         "kelvorn: --all and the scheme \"luhn\" exclude each other\n" + usage,
         failed,
         "--all and a scheme"},
        {{"--profile", "--all", "--length", "9"},
         "",
         "",
         "kelvorn: --all profiles each scheme at its typical length; --length needs one scheme\n" + usage,
         failed,
         "--all and --length"},
        {{"--profile", "--length", "0", "luhn"},
         "",
         "",
         "kelvorn: option --length needs a length from 1 to 48, not \"0\"\n" + usage,
         failed,
         "length 0"},
        {{"--profile", "luhn", "--length", "49"},
         "",
         "",
         "kelvorn: option --length needs a length from 1 to 48, not \"49\"\n" + usage,
         failed,
         "past the longest"},
        {{"--profile", "luhn", "--length"},
         "",
         "",
         "kelvorn: option --length needs a length\n" + usage,
         failed,
         "no value"},
        {{"--profile", "luhn", "2"},
         "",
         "",
         "kelvorn: --profile: extra operand \"2\"\n" + usage,
         failed,
         "two operands"},
        {{"--profile", "--lax", "luhn"},
         "",
         "",
         "kelvorn: --profile takes --all, --length and --csv, not \"--lax\"\n" + usage,
         failed,
         "an option of the other forms"},
    });
}

// --all: a row a scheme, in the registry's order, whose figures are those
// each scheme's own profile prints.
TEST(Tool, ProfilesEverySchemeAsARow)
{
    const Finished table = kelvorn({"--profile", "--all"});
    EXPECT_EQ(table.status, done);
    std::istringstream lines(table.out);
    std::string line;
    // The heading is read and compared on its own, so that the loop below meets only the rows of
    // schemes and its count can be held against the registry.
    std::getline(lines, line);
    EXPECT_EQ(line, "SCHEME        LENGTH  COUNTED        single  adjacent      jump      twin jump-twin  phonetic");
    std::size_t rows = 0;
    while (std::getline(lines, line)) {
        // The row number is also the index into the registry, so a scheme that is missing,
        // repeated or out of order shows up at the first row that differs. The tag is what stands
        // before the first blank of the line.
        EXPECT_EQ(line.substr(0, line.find(' ')), kelvorn::all_schemes[rows++].tag());
    }
    EXPECT_EQ(rows, kelvorn::all_schemes.size());
    // One row in full, to fix the widths of the columns and the cutting of the shares. The line
    // end in front ties the match to the start of a line.
    EXPECT_NE(
        table.out.find("\nLoons             15  exact          100.00     97.77      0.00     93.33     88.88     "
                       "87.50\n"),
        std::string::npos);

    const Finished csv = kelvorn({"--profile", "--all", "--csv"});
    EXPECT_EQ(csv.status, done);
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              "scheme,length,samples,single_detected,single_by_format,single_cases,adjacent_detected,adjacent_by_"
              "format,adjacent_cases,jump_detected,jump_by_format,jump_cases,twin_detected,twin_by_format,twin_"
              "cases,jump-twin_detected,jump-twin_by_format,jump-twin_cases,phonetic_detected,phonetic_by_format,"
              "phonetic_cases");
    // A sample of schemes of different kinds is enough here: two algorithms and two identifiers.
    // No --length is passed, so each is profiled at its own default, which must be the length
    // --all uses for the rows to agree.
    for (const char *name : {"damm", "mod11-x", "isbn-13", "sedol"}) {
        // The scheme's own rows, folded into one: its figures in class order.
        const Finished own = kelvorn({"--profile", "--csv", name});
        std::istringstream own_lines(own.out);
        std::string row;
        // Discards the heading of the scheme's own profile, whose columns are scheme, length,
        // samples, class, detected, by_format, cases and share. The indices used below count in
        // that order.
        std::getline(own_lines, row);
        std::string folded;
        for (std::string field; std::getline(own_lines, row);) {
            std::vector<std::string> fields;
            std::istringstream split(row);
            while (std::getline(split, field, ',')) {
                fields.push_back(field);
            }
            // Stops the test before a short row is indexed, since the folding below reads up to
            // fields[6].
            ASSERT_EQ(fields.size(), 8U) << row;
            // The scheme, the length and the samples are the same in each of its rows, so they are
            // taken once, from the first. Later rows add only their three figures; the class is
            // given by its position and the share is left out. For mod11-x at length 9 the result
            // begins "mod11-x,9,0,920,0,920,810,0,810".
            if (folded.empty()) {
                folded = fields[0] + "," + fields[1] + "," + fields[2];
            }
            folded += "," + fields[4] + "," + fields[5] + "," + fields[6];
        }
        // The line ends on both sides make this a match of a whole row. Without them a row with
        // further columns, or one that merely ends in the same figures, would pass too.
        EXPECT_NE(csv.out.find("\n" + folded + "\n"), std::string::npos) << name;
    }
}

// Fixes the ranking of the statuses and the tool's perseverance. A missing file does not keep the
// others from being read, but the status stays 2, even if another text was refused with 1. A
// failed write outranks a refusal in the same way, and both messages appear, the refusal first. It
// also makes sure that each kind of output notices a failed write, including --help and --list.
TEST(Tool, ExitStatusAndSystemErrors)
{
    Files files;
    const std::string good = files.add("good.txt", "7992739871\n");
    const std::string missing = files.path("missing.txt");
    const std::string unwritable = "kelvorn: cannot write standard output: ";
    // Standard output opened for reading only.
    const std::string read_only = unwritable + std::strerror(EBADF) + "\n";
    std::vector<Case> cases = {
        {{"-f", good, "Loons"}, "", "7992739871\t3\n", "", done, "all is well"},
        {{"-f", missing, "Loons"}, "", "", cannot_read(missing, ENOENT), failed, "no such file"},
        {{"-f", missing, "-f", good, "Loons"},
         "",
         "7992739871\t3\n",
         cannot_read(missing, ENOENT),
         failed,
         "the other files are read"},
        {{"Loons", "-"},
         "1\nx\n",
         "1\t8\nx\trefused\n",
         "kelvorn: Loons: standard input, line 2: \"x\" at position 1 is not a digit\n",
         refused,
         "a refused line"},
        {{"-f", "-", "-f", missing, "Loons"},
         "x\n",
         "x\trefused\n",
         "kelvorn: Loons: standard input, line 1: \"x\" at position 1 is not a digit\n" + cannot_read(missing, ENOENT),
         failed,
         "a read error outranks a refused text"},
        // Every output reports a failed write with its reason.
        {{"--help"}, "", "", read_only, failed, "--help", Out::unwritable},
        {{"--list"}, "", "", read_only, failed, "--list", Out::unwritable},
        {{"--version"}, "", "", read_only, failed, "--version", Out::unwritable},
        {{"Loons", "7992739871"}, "", "", read_only, failed, "a result", Out::unwritable},
        {{"Loons", "-"}, "1\n", "", read_only, failed, "a batch", Out::unwritable},
        {{"Loons", "x"},
         "",
         "",
         "kelvorn: Loons: \"x\" at position 1 is not a digit\n" + read_only,
         failed,
         "a write error outranks a refused text",
         Out::unwritable},
    };
#ifndef _WIN32
    // These rows are added only where the helper for a full device exists. ENOSPC is the reason a
    // write gives when the device has no room, and it must be reported for a single result as well
    // as for a batch.
    const std::string full = unwritable + std::strerror(ENOSPC) + "\n";
    cases.push_back({{"Loons", "123"}, "", "", full, failed, "a full device", Out::full_device});
    cases.push_back(
        {{"--verify", "Loons", "-"}, "79927398713\n", "", full, failed, "a batch to a full device", Out::full_device});
    // A folder opens, and its read fails.
    cases.push_back({{"Loons", "-f", files.path("")}, "", "", cannot_read(files.path(""), EISDIR), failed, "a folder"});
#endif
    expect_cases(cases);
}

// What run_program says when it cannot start a program: the system's reason
// with its number, and the file when a standard stream's cannot be opened.
TEST(Tool, AProgramThatCannotStartSaysWhy)
{
    // Turns the outcome of a start into text: the message of the exception, or "started" when
    // nothing was thrown. The checks below can then treat both alike, and a start that wrongly
    // succeeds fails them with a readable word in place of a missing exception.
    const auto message = [](const auto &start) {
        try {
            start();
        } catch (const std::runtime_error &e) {
            return std::string(e.what());
        }
        return std::string("started");
    };
    const std::string missing = message([] { run_program("no-such-program", {}); });
    EXPECT_EQ(missing.rfind("cannot start ", 0), 0U) << missing;
    EXPECT_NE(missing.find("no-such-program"), std::string::npos) << missing;
    Files files;
    // The folder is not created, so the file cannot be opened either. The separator is written out
    // as "/" and the whole string is compared again in the Windows branch, where the message must
    // repeat the path as it was given.
    const std::string nowhere = files.path("no-such-folder") + "/out.txt";
    const std::string unopened = message([&nowhere] { run_program_onto("kelvorn", {"--version"}, nowhere, false); });
#ifdef _WIN32
    EXPECT_NE(missing.find(": error 2: "), std::string::npos) << missing;  // ERROR_FILE_NOT_FOUND
    EXPECT_EQ(unopened.rfind("cannot open " + nowhere + " for ", 0), 0U) << unopened;
    EXPECT_NE(unopened.find(": error 3: "), std::string::npos) << unopened;  // ERROR_PATH_NOT_FOUND
#else
    // Both failures come down to ENOENT here, a program that does not exist and a folder that does
    // not exist, so one expected text serves for both. The number is formatted from the constant
    // because its value belongs to the system.
    const std::string no_such = ": errno " + std::to_string(ENOENT) + ": " + std::strerror(ENOENT);
    EXPECT_NE(missing.find(no_such), std::string::npos) << missing;
    // The child opens its streams, and posix_spawn says why it could not.
    EXPECT_NE(unopened.find(no_such), std::string::npos) << unopened;
#endif
}

TEST(Tool, ReadsTextsFromFiles)
{
    Files files;
    const std::string first = files.add("first.txt", "7992739871\r\n4111111111111111\n");
    const std::string second = files.add("second.txt", "79927398a1\n12");
    const std::string both = "7992739871\t3\n4111111111111111\t3\n79927398a1\trefused\n12\t5\n";
    // The message names the path as it was passed, followed by the line in that file. The third
    // row replaces the second file by standard input and expects the same output, with only the
    // name in the message changed.
    const std::string why = "kelvorn: Loons: " + second + ", line 1: \"a\" at position 9 is not a digit\n";
    expect_cases({
        {{"-f", first, "-f", second, "Loons"}, "", both, why, refused, "-f, twice, in order"},
        {{"--file", first, "Loons", "--file=" + second}, "", both, why, refused, "--file FILE and --file=FILE"},
        {{"-f" + first, "Loons", "-f", "-"},
         "79927398a1\n12",
         both,
         "kelvorn: Loons: standard input, line 1: \"a\" at position 9 is not a digit\n",
         refused,
         "-fFILE, and - for standard input"},
        {{"Loons", "-f", first, "--verify"},
         "",
         "7992739871\tinvalid\n4111111111111111\tvalid\n",
         "",
         refused,
         "codes"},
        {{"--complete", "-f", first, "luhn"}, "", "79927398713\n41111111111111113\n", "", done, "complete codes"},
        {{"7CHK", "sr", "-f", first}, "", "7992739871\t3\n4111111111111111\t5\n", "", done, "with a mode"},
    });
}

TEST(Tool, BatchWritesEachLineWithItsResult)
{
    // CRLF and LF line ends, a blank line (which keeps its place and is no
    // text), a refused line, and a last line without a line end;
    // --as-export prints the export's -1.
    expect_cases({
        {{"--as-export", "Loons", "-"},
         "7992739871\r\n1234567890123\n\nabc\r\n12",
         "7992739871\t3\n1234567890123\t-1\n\nabc\t0\n12\t5\n",
         "kelvorn: Loons: standard input, line 2: the text has 13 bytes; at most 12 are accepted\n",
         refused,
         "as the exports"},
        {{"Loons", "-"},
         "7992739871\r\n1234567890123\n\nabc\r\n12",
         "7992739871\t3\n1234567890123\t7\n\nabc\trefused\n12\t5\n",
         "kelvorn: Loons: standard input, line 4: \"a\" at position 1 is not a digit\n",
         refused,
         "strictly"},
        {{"--as-export", "M43", "-"},
         "CODE39\nA B\n",
         "CODE39\tCODE39W\nA B\tA BG\n",
         "",
         done,
         "the text the export writes"},
        {{"M43", "-"}, "CODE39\nA B\n", "CODE39\tW\nA B\tG\n", "", done, "the check character"},
        {{"Loons", "-"}, "", "", "", done, "no input, no output"},
        {{"--as-export", "M43", "-"}, "-\n", "-\t--\n", "", done, "without --, - reads standard input"},
        {{"M43", "-"}, "-\n", "-\t-\n", "", done, "the same strictly"},
        {{"--complete", "M16", "-"},
         "A1234B\nA1x\n\nB\n",
         "A12345B\nA1x\trefused\n\n+B\n",
         "kelvorn: M16: standard input, line 2: \"x\" at position 3 is not a Codabar character\n",
         refused,
         "complete codes, and refused lines as they came"},
    });
}

// A refused line is echoed, reported and passed over, and the lines after it are still answered.
TEST(Tool, BatchReportsEachRefusedLineAndGoesOn)
{
    // The suffix s is needed wherever a literal holds a NUL, as a plain literal would become a
    // string that ends there. In "1\0002" the octal escape takes three digits, so the text is 1,
    // NUL, 2. Under --as-export only the 1 is read: Codabar's check for it is 16 - 1 = 15, written
    // "+". Under --lax the NUL counts as 0 and 102 gives 4. The byte 0x1A must not end the input,
    // as it would in a text-mode read on Windows.
    expect_cases({
        {{"--as-export", "M16", "-"},
         "A1x\nA1234B\nb\x1a\n1\0002\n"s,
         "A1x\t-1\nA1234B\tA12345B\nb\x1a\t-1\n1\0002\t+1\n"s,
         "kelvorn: M16: standard input, line 1: \"x\" at position 3 is not a Codabar character\n"
         "kelvorn: M16: standard input, line 3: \"\\x1A\" at position 2 is not a Codabar character\n",
         refused,
         "a host's text ends at its first NUL: the export writes the check of \"1\""},
        {{"M16", "-"},
         "1\0002\n"s,
         "1\0002\trefused\n"s,
         "kelvorn: M16: standard input, line 1: \"\\x00\" at position 2 is not a Codabar character\n",
         refused,
         "strictly, NUL is a byte like any other"},
        {{"--lax", "Loons", "-"}, "1\0002\n"s, "1\0002\t4\n"s, "", done, "--lax: as 102"},
        {{"--as-export", "Loons", "-"}, "1\0002\n"s, "1\0002\t8\n"s, "", done, "--as-export: the export's check of 1"},
        {{"--as-export", "M10W31", "-"}, "1\0002\n"s, "1\0002\t7\n"s, "", done, "and of M10W31"},
    });
}

// The CR that belongs to a line end is dropped from the text and from the echo, and the output
// ends its lines with LF. Any other CR is a byte of the text: "1\r2" is refused strictly and read
// as 102 under --lax, which gives 4, while "12\r\r\n" keeps its first CR and is read as 120, which
// gives 6. A CR at the very end of the input can be judged only once the reader knows that nothing
// follows.
TEST(Tool, LineEnds)
{
    // A CR is a line end only right before an LF or the end of input.
    expect_cases({
        {{"Loons", "-"}, "12\r", "12\t5\n", "", done, "a CR that ends the input is a CRLF cut short"},
        {{"Loons", "-"}, "12\r\n", "12\t5\n", "", done, "CRLF"},
        {{"--lax", "Loons", "-"}, "1\r2\n", "1\r2\t4\n", "", done, "a CR inside a line counts 0, as in 102"},
        {{"--lax", "Loons", "-"}, "12\r\r\n", "12\r\t6\n", "", done, "only the CR before the LF ends: as 120"},
        {{"Loons", "-"},
         "1\r2\n",
         "1\r2\trefused\n",
         "kelvorn: Loons: standard input, line 1: \"\\x0D\" at position 2 is not a digit\n",
         refused,
         "strictly, a CR inside a line is refused"},
        {{"--lax", "Loons", "-"}, "\r", "\n", "", done, "a lone CR: one blank line, even where empty texts are taken"},
        {{"Loons", "-"}, "\r", "\n", "", done, "a blank line strictly"},
    });
}

// A blank line is not a text, so it has no result and leaves the status alone, even where --lax or
// --as-export would accept an empty text. A byte-order mark is dropped at the start of each input,
// from the text and from the echo alike. Anywhere else, or when it is incomplete, its bytes are
// ordinary data and are refused at the first of them.
TEST(Tool, BlankLinesAndByteOrderMarks)
{
    Files files;
    // The literal is split after the mark because a hex escape takes as many hex digits as follow
    // it: written in one piece, \xBF would swallow the digits of the number. Other literals in
    // these tests are split for the same reason.
    const std::string marked = files.add("marked.txt",
                                         "\xEF\xBB\xBF"
                                         "7992739871\r\n12\r\n");
    expect_cases({
        {{"--verify", "luhn", "-"},
         "79927398713\n\n4111111111111111\n",
         "79927398713\tvalid\n\n4111111111111111\tvalid\n",
         "",
         done,
         "a blank line keeps its place and leaves the status alone"},
        {{"luhn", "-"}, "12\r\n\r\n34\r\n", "12\t5\n\n34\t9\n", "", done, "a CR-only line is blank too"},
        {{"luhn", "-"}, "12\n\n", "12\t5\n\n", "", done, "a trailing blank line"},
        {{"--complete", "codabar", "-"}, "\nA1234B\n", "\nA12345B\n", "", done, "--complete"},
        {{"--as-export", "luhn", "-"}, "\n1\n", "\n1\t8\n", "", done, "--as-export"},
        {{"luhn", "-"},
         "x\n\n12\n",
         "x\trefused\n\n12\t5\n",
         "kelvorn: Loons: standard input, line 1: \"x\" at position 1 is not a digit\n",
         refused,
         "a blank line is counted among the lines"},
        {{"luhn", "-f", marked}, "", "7992739871\t3\n12\t5\n", "", done, "a byte-order mark that begins a file"},
        {{"luhn", "-"},
         "\xEF\xBB\xBF"
         "12\n",
         "12\t5\n",
         "",
         done,
         "and standard input"},
        {{"luhn", "-"}, "\xEF\xBB\xBF", "", "", done, "a byte-order mark alone"},
        {{"luhn", "-"}, "\xEF\xBB\xBF\n", "\n", "", done, "before a blank line"},
        {{"luhn", "-"},
         "12\n\xEF\xBB\xBF"
         "12\n",
         "12\t5\n\xEF\xBB\xBF"
         "12\trefused\n",
         "kelvorn: Loons: standard input, line 2: \"\\xEF\" at position 1 is not a digit\n",
         refused,
         "only at the start"},
        {{"luhn", "-"},
         "\xEF\xBB"
         "12\n",
         "\xEF\xBB"
         "12\trefused\n",
         "kelvorn: Loons: standard input, line 1: \"\\xEF\" at position 1 is not a digit\n",
         refused,
         "two bytes of one are no mark"},
        {{"luhn", "-f", marked, "-f", marked},
         "",
         "7992739871\t3\n12\t5\n7992739871\t3\n12\t5\n",
         "",
         done,
         "each file's own"},
    });
}

TEST(Tool, ReadsOneFieldOfEachRecord)
{
    const std::vector<std::string> csv = {"--field", "2", "--delimiter", ","};
    // Takes the first list by value, so that the shared csv arguments can be extended for one row
    // without changing them for the next.
    const auto with = [](std::vector<std::string> args, const std::vector<std::string> &more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    expect_cases({
        {{"--field", "2", "luhn", "-"},
         "a\t7992739871\tz\n",
         "a\t7992739871\tz\t3\n",
         "",
         done,
         "a tab by default; the record, the delimiter and the result"},
        {{"--field=2", "luhn", "-"},
         "\"x\ty\"\t12\n",
         "\"x\ty\"\t12\t5\n",
         "",
         done,
         "--field=N; between tabs too a quoted field holds the delimiter"},
        {with(csv, {"--verify", "luhn", "-"}), "\"Doe, J\",4111111111111111\n", "\"Doe, J\",4111111111111111,valid\n",
         "", done, "a quoted delimiter"},
        {with(csv, {"--verify", "luhn", "-"}), "x,\"4111111111111111\"\n", "x,\"4111111111111111\",valid\n", "", done,
         "the chosen field in quotes"},
        {with(csv, {"--verify", "luhn", "-"}), "\"say \"\"hi\"\"\",79927398713\n",
         "\"say \"\"hi\"\"\",79927398713,valid\n", "", done, "doubled quotes in the field before"},
        {with(csv, {"luhn", "-"}), "x,\"7992\"\"739871\"\n", "x,\"7992\"\"739871\",refused\n",
         "kelvorn: Loons: standard input, line 1: \"\\\"\" at position 5 is not a digit\n", refused,
         "a doubled quote in the chosen field is one quote"},
        {with(csv, {"--verify", "luhn", "-"}), "\"two\nlines\",79927398713\nc,x1\n",
         "\"two\nlines\",79927398713,valid\nc,x1,refused\n",
         "kelvorn: Loons: standard input, line 3: \"x\" at position 1 is not a digit\n", refused,
         "a line break inside quotes; the next record's line is named"},
        {with(csv, {"luhn", "-"}), "x,\"12\r\n34\"\n", "x,\"12\r\n34\",refused\n",
         "kelvorn: Loons: standard input, line 1: \"\\x0D\" at position 3 is not a digit\n", refused,
         "the line break, CR and LF, belongs to the chosen field, and the record's first line is named"},
        {with(csv, {"luhn", "-"}), "a,7992739871\r\nb,12\r\n", "a,7992739871,3\nb,12,5\n", "", done, "CRLF"},
        {with(csv, {"--header", "luhn", "-"}), "name,number\nx,7992739871\n", "name,number,check\nx,7992739871,3\n", "",
         done, "a header, passed with the new column's name"},
        {with(csv, {"--header", "--verify", "luhn", "-"}),
         "\xEF\xBB\xBF"
         "name,code\r\n\r\nx,79927398713\r\n",
         "name,code,verdict\n\nx,79927398713,valid\n", "", done,
         "under --verify, after a byte-order mark, with a blank line"},
        {with(csv, {"--header", "--complete", "luhn", "-"}), "\nname\nx,1\n", "\nname,code\nx,1,18\n", "", done,
         "under --complete; the header is the first line that is not blank"},
        {with(csv, {"luhn", "-"}), "a,1\nb\n\nc,12\n", "a,1,8\nb,refused\n\nc,12,5\n",
         "kelvorn: Loons: standard input, line 2: no field 2; the line has 1\n", refused,
         "a missing field is refused with its line"},
        {{"--field", "2", "luhn", "-"},
         "a,1\n",
         "a,1\trefused\n",
         "kelvorn: Loons: standard input, line 1: no field 2; the line has 1\n",
         refused,
         "a missing field between tabs"},
        {with(csv, {"--lax", "--complete", "luhn", "-"}), "x,\"1,2\"\n", "x,\"1,2\",\"1,24\"\n", "", done,
         "a complete code that holds the delimiter is quoted"},
        {with(csv, {"--as-export", "codabar", "-"}), "x,A1234B\ny,A12x\n", "x,A1234B,A12345B\ny,A12x,-1\n",
         "kelvorn: M16: standard input, line 2: \"x\" at position 4 is not a Codabar character\n", refused,
         "what the export writes"},
    });
}

// The added field is quoted whenever it contains the delimiter, whatever the tool is printing. Odd
// delimiters bring that out: with "c" the heading "check" needs quotes, with "d" the words
// "invalid" and "refused" do. Z3 has the Code 39 values 35+3 = 38, which is the blank, so it is
// quoted when blanks part the fields and left bare when commas do. A5B sums to 38 in Codabar and
// needs 10, the hyphen.
TEST(Tool, QuotesAsCsvWithEveryDelimiter)
{
    // Puts the field and the delimiter in front of a row's own arguments. The delimiter is passed
    // as an argument of its own, so a tab or a blank reaches the tool unchanged.
    const auto fields = [](int field, const std::string &delimiter, std::vector<std::string> more) {
        std::vector<std::string> args = {"--field", std::to_string(field), "--delimiter", delimiter};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    expect_cases({
        {fields(2, ";", {"--verify", "iban", "-"}), "\"Doe; J\";DE89 3704 0044 0532 0130 00\n",
         "\"Doe; J\";DE89 3704 0044 0532 0130 00;valid\n", "", done, "a European file: \";\" inside quotes"},
        {fields(1, ";", {"--verify", "iban", "-"}), "\"DE89 3704 0044 0532 0130 00\";\"a;b\"\"c\"\n",
         "\"DE89 3704 0044 0532 0130 00\";\"a;b\"\"c\";valid\n", "", done,
         "the chosen field quoted, and a doubled quote after it"},
        {fields(2, "\t", {"--verify", "luhn", "-"}), "\"a\tb\"\t\"7992\n739871\"\n",
         "\"a\tb\"\t\"7992\n739871\"\trefused\n",
         "kelvorn: Loons: standard input, line 1: \"\\x0A\" at position 5 is not a digit\n", refused,
         "a tab and a line end inside quotes between tabs"},
        {fields(2, "\t", {"luhn", "-"}), "a\"b\t12\n", "a\"b\t12\t5\n", "", done,
         "a quote inside a field is a byte like any other"},
        {fields(1, " ", {"code39", "-"}), "Z3 k\n", "Z3 k \" \"\n", "", done,
         "a check character that is the delimiter is quoted: Code 39's space"},
        {fields(2, "-", {"codabar", "-"}), "x-A5B\n", "x-A5B-\"-\"\n", "", done, "and Codabar's \"-\""},
        {fields(2, "-", {"--as-export", "codabar", "-"}), "x-A5B\n", "x-A5B-\"A5-B\"\n", "", done,
         "the text the export writes"},
        {fields(2, "-", {"--complete", "codabar", "-"}), "x-A5B\n", "x-A5B-\"A5-B\"\n", "", done, "a complete code"},
        {fields(1, ",", {"code39", "-"}), "Z3\n", "Z3, \n", "", done, "a space is no delimiter here"},
        {fields(1, "c", {"--header", "luhn", "-"}), "n\n1\n", "nc\"check\"\n1c8\n", "", done, "and the header's name"},
        {fields(1, "d", {"--verify", "luhn", "-"}), "19\nx9\n", "19d\"invalid\"\nx9d\"refused\"\n",
         "kelvorn: Loons: standard input, line 2: \"x\" at position 1 is not a digit\n", refused, "and a verdict"},
        {fields(2, "e", {"luhn", "-"}), "1\n", "1e\"refused\"\n",
         "kelvorn: Loons: standard input, line 1: no field 2; the line has 1\n", refused, "a record without the field"},
        {fields(1, "\"", {"luhn", "-"}), "", "",
         "kelvorn: option --delimiter needs one byte, not a line end or a quote, not \"\"\"\n" + usage, failed,
         "a quote opens a quoted field, and cannot part fields"},
    });
}

// Line ends play two parts here. The one that ends a record is written back as LF, whatever it
// was, while those inside quotes are content and must come back byte for byte. In the third row
// the chosen field is 1, CR, LF, 2; under --lax it reads as 1002, whose sum 4+0+0+1 = 5 needs a 5,
// and the complete code is quoted because it contains a line break.
TEST(Tool, KeepsTheLineEndsInsideQuotes)
{
    const auto csv = [](int field, std::vector<std::string> more) {
        std::vector<std::string> args = {"--field", std::to_string(field), "--delimiter", ","};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    expect_cases({
        {csv(3, {"--verify", "card", "-"}), "x,\"ab\r\ncd\",4111111111111111\r\n",
         "x,\"ab\r\ncd\",4111111111111111,valid\n", "", done,
         "a CRLF inside quotes is echoed as it came; the record's own CRLF ends it"},
        {csv(3, {"--verify", "card", "-"}), "x,\"ab\ncd\",4111111111111111\r\ny,\"e\r\n\r\nf\",79927398713\n",
         "x,\"ab\ncd\",4111111111111111,valid\ny,\"e\r\n\r\nf\",79927398713,valid\n", "", done,
         "an LF alone stays an LF; an empty line inside quotes keeps its CRLF"},
        {csv(1, {"--lax", "--complete", "luhn", "-"}), "\"1\r\n2\"\n", "\"1\r\n2\",\"1\r\n25\"\n", "", done,
         "the chosen field holds the CR and the LF, and so does its complete code"},
        {csv(2, {"--header", "luhn", "-"}), "\"na\r\nme\",number\r\nx,12\r\n", "\"na\r\nme\",number,check\nx,12,5\n",
         "", done, "in a header"},
    });
}

// An open quote takes in the rest of the input, line ends included, so the record can only be
// refused, even when the digits would pass. The tool closes the quote in its echo before it adds
// the result; otherwise the result would be read as part of the quoted field. No line end is
// invented inside the quotes, and one that was there is kept.
TEST(Tool, RefusesAQuoteThatIsNotClosed)
{
    const auto csv = [](int field, std::vector<std::string> more) {
        std::vector<std::string> args = {"--field", std::to_string(field), "--delimiter", ","};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const auto open_quote = [](int line, int field) {
        return "kelvorn: card: standard input, line " + std::to_string(line) + ": the quote that opens field " +
               std::to_string(field) + " is not closed\n";
    };
    expect_cases({
        {csv(2, {"--verify", "card", "-"}), "x,\"4111111111111111", "x,\"4111111111111111\",refused\n",
         open_quote(1, 2), refused, "the input ends inside quotes, with no LF: none is added, and the quote is closed"},
        {csv(2, {"--verify", "card", "-"}), "x,\"4111111111111111\n", "x,\"4111111111111111\n\",refused\n",
         open_quote(1, 2), refused, "the LF the input had is kept inside the quotes"},
        {csv(2, {"--verify", "card", "-"}), "x,\"4111111111111111\r", "x,\"4111111111111111\r\",refused\n",
         open_quote(1, 2), refused, "and so is a CR that ends the input"},
        {csv(2, {"--verify", "card", "-"}), "a,4111111111111111\n\"b\nc,4111111111111111\n",
         "a,4111111111111111,valid\n\"b\nc,4111111111111111\n\",refused\n", open_quote(2, 1), refused,
         "in a field before the chosen one; the record's first line is named"},
        {csv(2, {"--verify", "--as-export", "luhn", "-"}), "x,\"1", "x,\"1\",-1\n",
         "kelvorn: Loons: standard input, line 1: the quote that opens field 2 is not closed\n", refused,
         "-1 under --as-export"},
        {csv(2, {"--verify", "card", "-"}), "x,\"4111111111111111\"\n", "x,\"4111111111111111\",valid\n", "", done,
         "a closed quote at the end of a line is no such thing"},
    });
}

// With 70000 bytes the field is longer than one block of the reader, 65536 bytes, so the quoting,
// the running sum and the position must carry over from one block to the next. A second, short
// record follows to show that the state is reset after the long one.
TEST(Tool, ReadsAFieldLongerThanTheBuffer)
{
    const std::string digits(70000, '1');
    const std::string record = "x," + digits + ",y";
    // The expected check comes from the library for the same text. That holds the tool to the
    // library's result for the field alone, without the x and y beside it.
    const Check expected = check(entries::luhn, digits);
    const Finished checked = kelvorn({"--field", "2", "--delimiter", ",", "luhn", "-"}, record + "\n4,12\n");
    EXPECT_EQ(checked.out, record + "," + std::string(expected.text()) + "\n4,12,5\n");
    EXPECT_EQ(checked.status, done);

    const Finished completed = kelvorn({"--field", "2", "--delimiter", ",", "--complete", "luhn", "-"}, record + "\n");
    EXPECT_EQ(completed.out, record + "," + digits + std::string(expected.text()) + "\n");

    // A long line in pieces reports its line end as a whole one does.
    const std::string letters(70000, 'a');
    const Finished quoted = kelvorn({"--field", "2", "--delimiter", ",", "luhn", "-"},
                                    "\"" + letters + "\r\nb\",12\r\n\"" + letters + "\r\n" + letters + "\",34\r\n");
    // Compared inside EXPECT_TRUE and not with EXPECT_EQ, so that a failure prints the short
    // sentence and not hundreds of thousands of letters.
    EXPECT_TRUE(quoted.out == "\"" + letters + "\r\nb\",12,5\n\"" + letters + "\r\n" + letters + "\",34,9\n")
        << "the CRs inside quotes were not kept";
    const Finished open = kelvorn({"--field", "2", "--delimiter", ",", "luhn", "-"}, "x,\"" + digits);
    EXPECT_EQ(open.out, "x,\"" + digits + "\",refused\n");
    EXPECT_EQ(open.err, "kelvorn: Loons: standard input, line 1: the quote that opens field 2 is not closed\n");

    std::string bad = digits;
    // The index counts from 0 and the message from 1, so index 65537 must be reported as position
    // 65538. That lies just past the first block of 65536 bytes, where a count that started again
    // with each block would give 2.
    bad[65537] = 'x';
    const Finished refused_field = kelvorn({"--field", "1", "luhn", "-"}, bad + "\tz\n");
    EXPECT_EQ(refused_field.out, bad + "\tz\trefused\n");
    EXPECT_EQ(refused_field.err, "kelvorn: Loons: standard input, line 1: \"x\" at position 65538 is not a digit\n");
    EXPECT_EQ(refused_field.status, refused);
}

// If the tool read the file it appends to, each result would become a new line to read and the
// file would grow without end. The refusal is a read error with status 2, and it concerns that one
// input only: the other files are still processed. The calls build on one another, since each
// leaves the target as the next one expects it.
TEST(Tool, RefusesToReadItsOwnOutput)
{
    Files files;
    const std::string lines = "7992739871\n12\n";
    const std::string target = files.add("target.txt", lines);
    const std::string other = files.add("other.txt", "1\n");
    // Reads the whole file in binary and takes the CRs out by itself, so one expected text holds
    // on each platform. The extra parentheses around the first iterator are needed: without them
    // the line would declare a function.
    const auto content = [](const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::erase(text, '\r');  // Windows writes text-mode line ends
        return text;
    };
    const std::string same = "kelvorn: " + target + ": input file is output file\n";

    Finished run = run_program_onto("kelvorn", {"-f", target, "luhn"}, target, false);
    EXPECT_EQ(run.err, same);
    EXPECT_EQ(run.status, failed);
    EXPECT_EQ(content(target), lines) << "the file grew";

    // Here the target is standard input as well, as the message shows: it names the stream and not
    // a path. The check therefore has to compare the files themselves and not the names on the
    // command line.
    run = run_program_onto("kelvorn", {"luhn", "-"}, target, true);
    EXPECT_EQ(run.err, "kelvorn: standard input: input file is output file\n");
    EXPECT_EQ(run.status, failed);
    EXPECT_EQ(content(target), lines) << "the file grew";

    run = run_program_onto("kelvorn", {"-f", target, "-f", other, "luhn"}, target, false);
    EXPECT_EQ(run.err, same);
    EXPECT_EQ(run.status, failed);
    EXPECT_EQ(content(target), lines + "1\t8\n") << "the other file is read";

    // The target already ends with the result of the call before, so a second "1\t8" is expected
    // after it. This is the counterpart to the refusals: output that is appended to a file is in
    // order as long as the input is another file.
    run = run_program_onto("kelvorn", {"-f", other, "luhn"}, target, false);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, done);
    EXPECT_EQ(content(target), lines + "1\t8\n1\t8\n") << "another file appends as it should";

#ifndef _WIN32
    // A FIFO read and written at once, which would wait on itself; held open
    // both ways here, so that neither of the tool's opens waits.
    const std::string fifo = files.path("fifo");
    // The mode lets the owner read and write, which both the descriptor opened here and the tool
    // need. The FIFO lies in the test's folder and is removed with it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int held = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    run = run_program_onto("kelvorn", {"-f", fifo, "luhn"}, fifo, false);
    // Must come after the run. The descriptor stands in for the other end of the FIFO, and if it
    // were closed earlier the tool's own open could wait for a partner that does not come.
    close(held);
    EXPECT_EQ(run.err, "kelvorn: " + fifo + ": input file is output file\n");
    EXPECT_EQ(run.status, failed);
#endif
}

// Echoing, counting and computing must not depend on where a block ends. The first block holds
// 65535 ones and the CR, so when the reader sees the CR it does not yet know whether an LF
// follows. A 2 follows, so the CR is data: it is echoed, counted in the length 65535 + 1 + 70000 =
// 135536, and blamed strictly at position 65536.
TEST(Tool, BatchEchoesLongLinesWhole)
{
    // Longer than the reader's blocks, with a CR on the block boundary.
    const std::string long_line = std::string(65535, '1') + "\r" + std::string(70000, '2');
    const Finished as_export = kelvorn({"--as-export", "Loons", "-"}, long_line + "\r\n7992739871\n");
    EXPECT_EQ(as_export.out, long_line + "\t-1\n7992739871\t3\n");
    EXPECT_EQ(as_export.err,
              "kelvorn: Loons: standard input, line 1: the text has 135536 bytes; at most 12 are accepted\n");
    EXPECT_EQ(as_export.status, refused);

    const Finished strict = kelvorn({"Loons", "-"}, long_line + "\r\n7992739871\n");
    EXPECT_EQ(strict.out, long_line + "\trefused\n7992739871\t3\n");
    EXPECT_EQ(strict.err, "kelvorn: Loons: standard input, line 1: \"\\x0D\" at position 65536 is not a digit\n");
    EXPECT_EQ(strict.status, refused);

    // The lax reading counts the CR as 0. The library's check for the same bytes is used as the
    // expectation, so the tool's piecewise computation is held against a computation over the
    // whole text.
    const Check expected = check(entries::luhn, long_line, {.reading = Reading::lax});
    const Finished lax = kelvorn({"--lax", "--complete", "Loons", "-"}, long_line + "\r\n");
    EXPECT_EQ(lax.out, long_line + std::string(expected.text()) + "\n");
    EXPECT_EQ(lax.status, done);

    // The printed forms of such a line, as the library writes them for the
    // same text.
    const std::string grouped = "4111 1111-" + std::string(70000, '1');
    for (const bool formatting : {false, true}) {
        // Twice the length of the text leaves room for the separators that formatting puts in. The
        // library reports through size how much it wrote, and the string is cut to that
        // afterwards.
        std::string printed(2 * grouped.size(), '\0');
        const Scheme card = find("card");
        printed.resize((formatting ? format(card, grouped, printed) : compact(card, grouped, printed)).size);
        // The second line, "1 2", must come out as "12" in both forms: it is too short for a
        // group, and its blank is dropped. It also shows that the grouping starts afresh after the
        // long line.
        const Finished run = kelvorn({formatting ? "--format" : "--compact", "card", "-"}, grouped + "\n1 2\n");
        EXPECT_EQ(run.out, printed + "\n12\n") << formatting;
        EXPECT_EQ(run.err, "") << formatting;
        EXPECT_EQ(run.status, done) << formatting;
    }
}

// Whatever a line's length, the byte a message names is the one to blame,
// where a block of the reader ends (65536 bytes) and a code's check holds
// the last two bytes back.
TEST(Tool, NamesTheRefusedByteAcrossBlocks)
{
    struct Row {
        // Counted from 1, as in the message, so the byte is set at index at - 1 below. The lines
        // are 70001 bytes long, which makes 70000 the place of Codabar's check character and 70001
        // that of the stop character.
        std::size_t at;  // the bad byte's position
        std::vector<std::string> args;
        const char *why;
    };
    const Row rows[] = {
        {65535, {"--verify", "M16", "-"}, "the block's last but one"},
        {65536, {"--verify", "M16", "-"}, "the block's last"},
        {65537, {"--verify", "M16", "-"}, "the next block's first"},
        {65536, {"M16", "-"}, "as data"},
        {65537, {"--complete", "M16", "-"}, "as data, completed"},
        {70000, {"--verify", "M16", "-"}, "the code's last but one: its check character"},
        {70001, {"--verify", "M16", "-"}, "the code's last"},
    };
    for (const Row &row : rows) {
        std::string line(70001, '1');
        line[row.at - 1] = 'x';
        const Finished run = kelvorn(row.args, line + "\n");
        EXPECT_EQ(run.err, "kelvorn: M16: standard input, line 1: \"x\" at position " + std::to_string(row.at) +
                               " is not a Codabar character\n")
            << row.why;
        EXPECT_EQ(run.out, line + "\trefused\n") << row.why;
        EXPECT_EQ(run.status, refused) << row.why;
    }
}

// Measures the peak memory of whole runs. A tool that kept the line would need some 300 MB and
// miss both bounds by far, so the bounds can be generous without losing their point.
TEST(Tool, BatchMemoryDoesNotGrowWithTheLine)
{
    // 300 MB on one line, streamed; the tool keeps no more of it than a
    // message needs.
    const std::string block(1 << 20, '1');
    // The baseline is a line of ten digits through the same helper, so that the cost of starting
    // the program is in both figures. The braces hold a piece, how often it is repeated, and how
    // the input ends.
    const Finished small = run_program_streamed("kelvorn", {"Loons", "-"}, {block.substr(0, 10), 1, "\n"});
    // A peak of 0 would mean that the platform gave no figure. Stopping here says so plainly,
    // where the comparisons below would fail for a reason that is hard to see.
    ASSERT_GT(small.peak_kib, 0U) << "no peak memory reported";
    const auto expect_small = [&](const Finished &large, const char *why) {
        // The figures are in KiB, so this allows 8 MiB above the baseline. It is relative and
        // therefore holds in each build, including those where the program starts out larger.
        EXPECT_LT(large.peak_kib, small.peak_kib + 8 * 1024) << "peak memory grew with the line: " << why;
#if !defined(_WIN32) && !defined(KELVORN_SANITIZED)
        // The fixed bound of 10 MiB is left out on Windows and in sanitized builds, where the
        // runtime itself adds to the memory in use.
        EXPECT_LT(large.peak_kib, 10U * 1024) << why;
#endif
    };

    // 300 pieces of 1048576 bytes are 314572800 bytes. The message needs the full length, so the
    // tool has to count to the end of the line even though the text was already too long at its
    // thirteenth byte.
    const Finished refused_line = run_program_streamed("kelvorn", {"--as-export", "Loons", "-"}, {block, 300, "\n"});
    EXPECT_EQ(refused_line.err,
              "kelvorn: Loons: standard input, line 1: the text has 314572800 bytes; at most 12 are accepted\n");
    EXPECT_EQ(refused_line.status, refused);
    expect_small(refused_line, "refused as the export refuses it");

    const Finished computed = run_program_streamed("kelvorn", {"--verify", "Loons", "-"}, {block, 300, "0\n"});
    EXPECT_EQ(computed.err, "");
    EXPECT_EQ(computed.status, done);  // 157286400 ones doubled and as many not: 471859200, so the check is 0
    expect_small(computed, "verified");

    // Codabar is the harder case for completing a stream: the check goes in front of the last
    // character, so the tool may print a byte only once it knows that another one follows.
    const Finished completed = run_program_streamed("kelvorn", {"--complete", "M16", "-"}, {block, 300, "\n"});
    EXPECT_EQ(completed.err, "");
    EXPECT_EQ(completed.status, done);
    expect_small(completed, "completed");
}

// Through pipes that stay open, as from a terminal or `tail -f`: each line's
// result must come while the tool waits for the next line. The guard only
// turns a tool that never answers into a failure instead of a hang.
TEST(Tool, AnswersEachLineWhileTheInputStaysOpen)
{
    constexpr std::chrono::seconds guard{120};
    struct Exchange {
        std::vector<std::string> args;
        // An empty answer marks a write after which nothing can be expected yet, such as the first
        // two bytes of a byte-order mark. The second line of the records example does get an
        // answer: the echo of an open record comes at once, and its verdict follows when the
        // record ends.
        std::vector<std::pair<std::string, std::string>> lines;  // written, then the lines awaited
        int status;
        const char *why;
    };
    const std::vector<Exchange> exchanges = {
        {{"--verify", "-f", "-", "luhn"},
         {{"79927398713\n", "79927398713\tvalid\n"}, {"12\n", "12\tinvalid\n"}},
         refused,
         "a line at a time"},
        {{"--complete", "luhn", "-"},
         {{"7992739871\r\n", "79927398713\n"}, {"x\n", "x\trefused\n"}},
         refused,
         "a CRLF line, and a refused one"},
        {{"--field", "2", "--delimiter", ",", "--verify", "luhn", "-"},
         {{"a,79927398713\n", "a,79927398713,valid\n"}, {"\"b\n", "\"b\n"}, {"c\",12\n", "c\",12,invalid\n"}},
         refused,
         "records, one across two lines"},
        {{"--verify", "luhn", "-"},
         {{"\xEF\xBB", ""},
          {"\xBF"
           "79927398713\n",
           "79927398713\tvalid\n"}},
         done,
         "a byte-order mark in two writes"},
    };
    for (const Exchange &exchange : exchanges) {
        SCOPED_TRACE(exchange.why);
        Dialogue tool("kelvorn", exchange.args);
        for (const auto &[said, answer] : exchange.lines) {
            tool.say(said);
            if (answer.empty()) {
                continue;
            }
            std::string answered;
            // Collects lines until there are as many bytes as expected and then compares them. An
            // answer that is too short keeps waiting until the guard runs out; one that is too
            // long or different ends the loop and fails the comparison.
            while (answered.size() < answer.size()) {
                const std::optional<std::string> line = tool.next_line(guard);
                // Ends the test at the first line that does not come. Going on would wait out the
                // guard again for each line after it.
                ASSERT_TRUE(line.has_value()) << "no answer to " << said << " while the input was open";
                answered += *line;
            }
            EXPECT_EQ(answered, answer);
        }
        const std::optional<Dialogue::End> end = tool.finish(guard);
        ASSERT_TRUE(end.has_value()) << "the tool did not end with its input";
        // What the tool prints after its input has ended must be nothing, because each answer has
        // already been read. Output held back until the end would show up here.
        EXPECT_EQ(end->rest, "");
        EXPECT_EQ(end->status, exchange.status);
    }
}

// One line that is not valid is enough for status 1, though the others are answered as usual.
// Invalid lines leave standard error empty, and refused ones are reported there with their line.
// In "A BG" the blank is part of the data: 10+38+11 = 59 is 16 modulo 43, the letter G.
TEST(Tool, BatchVerifies)
{
    expect_cases({
        {{"--verify", "9CHK", "-", "dr"},
         "123456\r\n123453\n",
         "123456\tvalid\n123453\tinvalid\n",
         "",
         refused,
         "12345 mod 9 = 6"},
        {{"--verify", "M43", "-"}, "CODE39W\nA BG\n", "CODE39W\tvalid\nA BG\tvalid\n", "", done, "all valid"},
        {{"--verify", "Loons", "-"},
         "79927398713\n7992739871a\n",
         "79927398713\tvalid\n7992739871a\trefused\n",
         "kelvorn: Loons: standard input, line 2: \"a\" at position 11 is not a digit\n",
         refused,
         "a refused line prints refused, not -1"},
    });
}

TEST(Tool, BatchStreamsAMillionLines)
{
    constexpr std::size_t lines = 1'000'000;
    std::string input;
    for (std::size_t i = 0; i < lines; ++i) {
        // Each thousandth line, starting with the first, is the text with the known check 3, so
        // the output can be spot-checked without computing a million results here. The other
        // numbers stay small: 999999 x 7919 = 7918992081 has ten digits, so they fall below the
        // modulus and are distinct texts.
        input += i % 1000 == 0 ? "7992739871" : std::to_string(i * 7919 % 1'000'000'000'000);
        input += '\n';
    }
    const Finished run = kelvorn({"Loons", "-"}, input);
    EXPECT_EQ(run.status, done);

    std::size_t count = 0;
    std::size_t start_of_line = 0;
    // Steps through the output by its line ends and stops when none is left. A last line without
    // an end would not be counted, and the total below would then be one short.
    for (std::size_t end; (end = run.out.find('\n', start_of_line)) != std::string::npos; start_of_line = end + 1) {
        const std::string line = run.out.substr(start_of_line, end - start_of_line);
        // The text, a tab and one digit.
        ASSERT_GE(line.size(), 3U);
        // The assertion on the length just above makes this index valid. ASSERT is used inside the
        // loop so that a fault common to all lines is reported once and not a million times.
        ASSERT_EQ(line[line.size() - 2], '\t') << line;
        if (count % 1000 == 0) {
            ASSERT_EQ(line, "7992739871\t3");
        }
        ++count;
    }
    // Together with the checks on each line this shows that no line was lost, doubled or split
    // anywhere in the stream.
    EXPECT_EQ(count, lines);
}

}  // namespace
}  // namespace kelvorn::test
