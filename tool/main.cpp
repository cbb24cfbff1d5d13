// kelvorn: check digits from the command line, for one text or a stream of
// them. Each text is one call through the library's boundary, which gives
// the result or says why the text was refused.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "catalog.hpp"
#include "kelvorn/version.hpp"

#ifdef __MINGW32__
// Arguments reach the tool as typed: "*" or "?" in a text is no file pattern.
int _dowildcard = 0;  // NOLINT: the MinGW runtime's own switch
#endif

namespace kelvorn::tool {
namespace {

enum Status : int { done = 0, refused = 1, usage_error = 2 };

constexpr std::string_view usage_text =
    "usage: kelvorn [--verify] SCHEME TEXT [MODE]\n"
    "       kelvorn --list | --help | --version\n";

constexpr std::string_view help_text =
    "\n"
    "Prints the check digit of TEXT under SCHEME, or for M16 and M43 the text\n"
    "with its check character. With --verify, TEXT is a complete code (the data\n"
    "and its check digit, or a text as M16 and M43 write it), and kelvorn prints\n"
    "\"valid\" or \"invalid\".\n"
    "\n"
    "  SCHEME  a tag that --list shows, in any case, or the export's name\n"
    "  TEXT    the text; \"-\" reads texts from standard input, one a line, and\n"
    "          prints each with a tab and its result (after \"--\", \"-\" is the\n"
    "          text of one hyphen: kelvorn -- M43 -)\n"
    "  MODE    \"dr\" (the remainder) or \"sr\" (its complement), for 7CHK,\n"
    "          7CHKtavex and 9CHK, which need it, and no other scheme\n"
    "\n"
    "Exit status: 0 when every text had a result (and every code was valid),\n"
    "1 when a text was refused (or a code was invalid), 2 on a usage error.\n";

// Write errors show in the stream's error flag, checked once at the end.
void put(std::FILE *stream, std::string_view text)
{
    static_cast<void>(std::fwrite(text.data(), 1, text.size(), stream));
}

int usage(std::string_view problem)
{
    put(stderr, "kelvorn: ");
    put(stderr, problem);
    put(stderr, "\n");
    put(stderr, usage_text);
    return usage_error;
}

constexpr bool same_ignoring_case(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// A tag, or the export's name: the tag after the export prefix.
const Scheme *find_scheme(std::string_view name)
{
    if (name.size() > export_prefix.size() && same_ignoring_case(name.substr(0, export_prefix.size()), export_prefix)) {
        name.remove_prefix(export_prefix.size());
    }
    for (const Scheme &scheme : schemes) {
        if (same_ignoring_case(name, scheme.tag)) {
            return &scheme;
        }
    }
    return nullptr;
}

void list_schemes()
{
    int ordinal = 1;
    for (const Scheme &scheme : schemes) {
        std::printf("%-10.*s %2d  up to %2zu bytes  %.*s\n", static_cast<int>(scheme.tag.size()), scheme.tag.data(),
                    ordinal++, scheme.limit, static_cast<int>(scheme.computes.size()), scheme.computes.data());
    }
}

// Why a text got no result, in the terms of the text the user gave.
struct Refused {
    Refusal refusal;
    std::size_t length;    // of the user's text
    std::size_t position;  // 1-based, of the refused character in it
    char character;
};

std::string shown(char c)
{
    if (c == '"' || c == '\\') {
        return {'\\', c};
    }
    if (c >= 0x20 && c < 0x7F) {
        return {c};
    }
    constexpr std::string_view hex = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    return {'\\', 'x', hex[byte / 16], hex[byte % 16]};
}

// Names the rule a text broke. A code under --verify holds one character
// more than the data the library sees, and the limit counts that one too.
std::string explain(const Scheme &scheme, const Refused &why, bool verifying)
{
    const std::string noun = verifying ? "code" : "text";
    const std::size_t limit = scheme.limit + (verifying ? 1 : 0);
    switch (why.refusal) {
    case Refusal::too_long:
        return "the " + noun + " has " + std::to_string(why.length) + " bytes; at most " + std::to_string(limit) +
               " are accepted";
    case Refusal::bad_mode:
        return R"(the mode must be "dr" or "sr")";
    case Refusal::not_in_set:
        return '"' + shown(why.character) + "\" at position " + std::to_string(why.position) + " is not a " +
               std::string(scheme.character_set) + " character";
    default:  // the tool never passes a null pointer
        break;
    }
    return "the library refused the text";
}

// The character a refusal points at; none if the position is outside the text.
char character_at(std::string_view text, std::size_t position)
{
    return position > 0 && position <= text.size() ? text[position - 1] : '\0';
}

struct Result {
    std::optional<std::string> text;  // the check digit or output text; none when refused
    Answer why;
};

Result compute(const Scheme &scheme, const std::string &text, const char *mode)
{
    // The output-buffer rule: room for the text, its check character and a NUL.
    std::string out(text.size() + 2, '\0');
    const Answer answer = scheme.answer(text.c_str(), mode, out.data());
    if (answer.value == -1) {
        return {std::nullopt, answer};
    }
    if (scheme.takes == Takes::output) {
        out.erase(out.find('\0'));
        return {out, answer};
    }
    return {std::to_string(answer.value), answer};
}

// What one text (or code, under --verify) comes to: the result to print, or
// why there is none.
struct Outcome {
    std::string result;
    std::optional<Refused> refused;
    bool invalid = false;
};

// `length` is the text's own length: a batch line is kept only as far as a
// refusal for its length needs.
Outcome evaluate(const Scheme &scheme, std::string_view text, std::size_t length, const char *mode)
{
    const std::string data(text);
    const Result result = compute(scheme, data, mode);
    if (!result.text) {
        const std::size_t at = result.why.position;
        return {"-1", Refused{result.why.refusal, length, at, character_at(text, at)}};
    }
    return {*result.text, std::nullopt};
}

// A complete code is valid when its data part, run through the scheme, gives
// the code back.
Outcome verify(const Scheme &scheme, std::string_view code, std::size_t length, const char *mode)
{
    if (code.empty()) {
        return {"invalid", std::nullopt, true};
    }
    // The data is the code without its check character.
    const std::size_t check = check_index(scheme.check_place, code.size());
    std::string data(code);
    data.erase(check, 1);
    const Result result = compute(scheme, data, mode);
    if (!result.text) {
        // A position in the data, as a position in the code.
        std::size_t at = result.why.position;
        if (at > check) {
            ++at;
        }
        return {"-1", Refused{result.why.refusal, length, at, character_at(code, at)}};
    }
    const std::string expected = scheme.takes == Takes::output ? *result.text : data + *result.text;
    const bool valid = expected == code;
    return {valid ? "valid" : "invalid", std::nullopt, !valid};
}

void report(const Scheme &scheme, std::string_view where, std::string_view message)
{
    put(stderr, "kelvorn: ");
    put(stderr, scheme.tag);
    put(stderr, ": ");
    put(stderr, where);
    put(stderr, message);
    put(stderr, "\n");
}

// A line of standard input: its length, where its first NUL byte is, and
// its first bytes, as many as a result or a refusal can need.
struct Line {
    std::string kept;
    std::size_t length = 0;
    std::size_t nul = std::string::npos;
};

// Standard input in blocks, split at LF. A CR before the LF is dropped, so
// files with Windows line ends read the same, and so is a CR that ends the
// input: a CRLF line end cut short. Memory stays bounded whatever the length
// of a line: its bytes are handed on as they arrive, and only `keep` of them
// are kept.
class LineReader {
public:
    LineReader(std::FILE *in, std::size_t keep) : in_(in), keep_(keep), block_(1 << 16) {}

    // Reads the next line into `line`, calling `echo` with its bytes in
    // order. False when the input has ended.
    template <typename Echo>
    bool next(Line &line, Echo &&echo)
    {
        line.kept.clear();
        line.length = 0;
        line.nul = std::string::npos;
        const auto take = [&](const char *bytes, std::size_t size) {
            if (size == 0) {
                return;
            }
            echo(std::string_view(bytes, size));
            if (line.nul == std::string::npos) {
                if (const void *nul = std::memchr(bytes, '\0', size); nul != nullptr) {
                    line.nul = line.length + static_cast<std::size_t>(static_cast<const char *>(nul) - bytes);
                }
            }
            line.kept.append(bytes, std::min(size, keep_ - line.kept.size()));
            line.length += size;
        };
        bool any = false;
        bool cr_pending = false;  // a CR at the end of a block: a line end only if LF or the end follows
        for (;;) {
            if (begin_ == end_) {
                begin_ = 0;
                end_ = std::fread(block_.data(), 1, block_.size(), in_);
                if (end_ == 0) {
                    return any;
                }
            }
            any = true;
            const char *start = block_.data() + begin_;
            const auto *lf = static_cast<const char *>(std::memchr(start, '\n', end_ - begin_));
            const char *stop = lf != nullptr ? lf : block_.data() + end_;
            auto size = static_cast<std::size_t>(stop - start);
            if (size > 0 && cr_pending) {
                take("\r", 1);  // the CR was inside the line
                cr_pending = false;
            }
            if (size > 0 && start[size - 1] == '\r') {
                --size;  // held back until what follows it is known
                cr_pending = true;
            }
            take(start, size);
            if (lf == nullptr) {
                begin_ = end_;
                continue;
            }
            begin_ += static_cast<std::size_t>(lf - start) + 1;
            return true;
        }
    }

    [[nodiscard]] bool failed() const { return std::ferror(in_) != 0; }

private:
    std::FILE *in_;
    std::size_t keep_;
    std::vector<char> block_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

int run_batch(const Scheme &scheme, bool verifying, const char *mode)
{
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);  // a byte 0x1A is a character, not the end
#endif
    static std::array<char, 1 << 16> out_buffer;
    static_cast<void>(std::setvbuf(stdout, out_buffer.data(), _IOFBF, out_buffer.size()));

    // A text one byte over the limit is refused whatever follows, and a code
    // under --verify holds its check character as well.
    LineReader reader(stdin, scheme.limit + 2);
    Line line;
    std::string output;
    int status = done;
    const auto echo = [](std::string_view bytes) { put(stdout, bytes); };
    for (std::size_t number = 1; reader.next(line, echo); ++number) {
        const std::string where = "line " + std::to_string(number) + ": ";
        Outcome outcome;
        if (line.nul != std::string::npos) {
            // A C text ends at its first NUL, so no export can be given this line.
            outcome.result = "-1";
            report(scheme, where, "the text holds a NUL byte at position " + std::to_string(line.nul + 1));
            status = refused;
        } else {
            outcome = verifying ? verify(scheme, line.kept, line.length, mode)
                                : evaluate(scheme, line.kept, line.length, mode);
            if (outcome.refused) {
                report(scheme, where, explain(scheme, *outcome.refused, verifying));
            }
            if (outcome.refused || outcome.invalid) {
                status = refused;
            }
        }
        output.assign(1, '\t').append(outcome.result).append(1, '\n');
        put(stdout, output);
    }
    if (reader.failed()) {
        put(stderr, "kelvorn: cannot read standard input\n");
        status = refused;
    }
    return status;
}

int run_one(const Scheme &scheme, bool verifying, std::string_view text, const char *mode)
{
    const Outcome outcome =
        verifying ? verify(scheme, text, text.size(), mode) : evaluate(scheme, text, text.size(), mode);
    if (outcome.refused) {
        report(scheme, "", explain(scheme, *outcome.refused, verifying));
        return refused;
    }
    put(stdout, outcome.result);
    put(stdout, "\n");
    return outcome.invalid ? refused : done;
}

// What the command line asks for, or the status it ends with at once.
int dispatch(std::span<char *const> args)
{
    bool verifying = false;
    bool dash_is_text = false;
    std::size_t next = 0;
    // Options come before the scheme; after it every argument is positional,
    // so a text may start with "-".
    for (; next < args.size() && args[next][0] == '-' && args[next][1] != '\0'; ++next) {
        const std::string_view option = args[next];
        if (option == "--") {
            dash_is_text = true;
            ++next;
            break;
        }
        if (option == "--help" || option == "-h") {
            put(stdout, usage_text);
            put(stdout, help_text);
            return done;
        }
        if (option == "--version") {
            put(stdout, "kelvorn ");
            put(stdout, version);
            put(stdout, "\n");
            return done;
        }
        if (option == "--list") {
            list_schemes();
            return done;
        }
        if (option != "--verify") {
            return usage("unknown option \"" + std::string(option) + "\"");
        }
        verifying = true;
    }
    const auto positional = args.subspan(next);
    if (positional.empty()) {
        return usage("missing the scheme");
    }
    const Scheme *scheme = find_scheme(positional[0]);
    if (scheme == nullptr) {
        return usage("unknown scheme \"" + std::string(positional[0]) + "\"; kelvorn --list shows them");
    }
    const std::string tag(scheme->tag);
    if (positional.size() < 2) {
        return usage(tag + ": missing the " + (verifying ? "code" : "text"));
    }
    const bool takes_mode = scheme->takes == Takes::mode;
    if (takes_mode && positional.size() < 3) {
        return usage(tag + R"(: missing the mode, "dr" or "sr")");
    }
    if (!takes_mode && positional.size() > 2) {
        return usage(tag + ": takes no mode");
    }
    if (positional.size() > 3) {
        return usage(tag + ": too many arguments");
    }
    const char *mode = takes_mode ? positional[2] : nullptr;
    // The same mode holds for every text, so a wrong one is the command
    // line's fault, found before any text is read.
    if (takes_mode && !read_mode(mode)) {
        return usage(tag + R"(: the mode must be "dr" or "sr")");
    }

    const std::string_view text = positional[1];
    return text == "-" && !dash_is_text ? run_batch(*scheme, verifying, mode) : run_one(*scheme, verifying, text, mode);
}

int run(std::span<char *const> args)
{
    const int status = dispatch(args);
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        put(stderr, "kelvorn: cannot write standard output\n");
        return refused;
    }
    return status;
}

}  // namespace
}  // namespace kelvorn::tool

int main(int argc, char **argv)
{
    return kelvorn::tool::run(std::span<char *const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
}
