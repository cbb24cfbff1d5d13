// kelvorn: check characters from the command line, for one text or for every
// line of files. The command line becomes one Command, which then runs; each
// text goes through the C++ core as it is read, and comes to one Outcome.

#include <algorithm>
#include <array>
#include <cerrno>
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

#include <kelvorn/kelvorn.hpp>
#include <kelvorn/version.hpp>

#include "command.hpp"
#include "evaluation.hpp"
#include "line_reader.hpp"

#ifdef __MINGW32__
// Arguments reach the tool as typed: "*" or "?" in a text is no file pattern.
int _dowildcard = 0;  // NOLINT: the MinGW runtime's own switch
#endif

namespace kelvorn::tool {
namespace {

// A read or write error outranks a refused text, which outranks success.
enum Status : int { done = 0, refused = 1, failed = 2 };

void put_error(std::string_view text) { static_cast<void>(std::fwrite(text.data(), 1, text.size(), stderr)); }

void report_system(std::string_view what, int error)
{
    put_error("kelvorn: " + std::string(what) + ": " + std::strerror(error) + "\n");
}

// Standard output through a buffer of its own. The first failed write is
// kept with the system's reason, and nothing is written after it.
class Output {
public:
    explicit Output(std::FILE *stream) : stream_(stream), buffer_(std::size_t{1} << 16)
    {
        // Unbuffered below this buffer, so that a failed write shows at once,
        // with its errno.
        static_cast<void>(std::setvbuf(stream_, nullptr, _IONBF, 0));
    }

    void put(std::string_view bytes)
    {
        if (bytes.size() > buffer_.size() - used_) {
            drain();
            if (bytes.size() > buffer_.size()) {
                send(bytes);
                return;
            }
        }
        std::copy(bytes.begin(), bytes.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_));
        used_ += bytes.size();
    }

    void put(char c) { put(std::string_view(&c, 1)); }

    // Writes what is buffered; the error number of the first failed write,
    // or 0.
    int finish()
    {
        drain();
        if (error_ == 0 && std::fflush(stream_) != 0) {
            error_ = errno;
        }
        return error_;
    }

    [[nodiscard]] bool failed() const { return error_ != 0; }

private:
    void drain()
    {
        send({buffer_.data(), used_});
        used_ = 0;
    }

    void send(std::string_view bytes)
    {
        if (error_ != 0 || bytes.empty()) {
            return;
        }
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
            error_ = errno != 0 ? errno : EIO;
        }
    }

    std::FILE *stream_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    int error_ = 0;
};

// A complete code written as its data arrives: the data, then the check
// character in its place. Where that is in front of the last character
// (Codabar), the last byte so far is held back until the text ends.
class CodeWriter {
public:
    CodeWriter(Output &out, CheckPlace place) : out_(&out), holds_(place == CheckPlace::before_last) {}

    void put(std::string_view piece)
    {
        if (!holds_ || piece.empty()) {
            out_->put(piece);
            return;
        }
        release();
        out_->put(piece.substr(0, piece.size() - 1));
        held_ = piece.back();
        holding_ = true;
    }

    void finish(char check)
    {
        out_->put(check);
        release();
    }

    // Writes the byte held back, for a text that gets no code.
    void release()
    {
        if (holding_) {
            out_->put(held_);
            holding_ = false;
        }
    }

private:
    Output *out_;
    bool holds_;
    bool holding_ = false;
    char held_ = '\0';
};

class Runner {
public:
    Runner(const Command &command, Output &out)
        : command_(command), scheme_(command.scheme), info_(scheme_.info()), out_(out),
          // The export of M16 and M43 writes the text with its check character.
          export_writes_(command.reading == Reading::as_export && command.form == Form::check &&
                         info_.kind == Kind::characters)
    {
    }

    // One text of the command line: its result alone on a line.
    Status run_text(std::string_view text)
    {
        Evaluation evaluation(scheme_, command_);
        evaluation.feed(text);
        const Outcome outcome = evaluation.finish();
        if (command_.form == Form::complete && !outcome.refused()) {
            CodeWriter code(out_, info_.place);
            code.put(text);
            code.finish(outcome.check);
        } else {
            put_result(outcome, text);
        }
        out_.put('\n');
        return conclude(outcome);
    }

    // Every line of a file, or of standard input ("-"), each printed with
    // its result, or under --complete as its complete code.
    Status run_file(std::string_view name)
    {
        const bool standard_input = name == "-";
        const std::string shown_name = standard_input ? "standard input" : std::string(name);
        std::FILE *in = stdin;
        if (standard_input) {
#ifdef _WIN32
            _setmode(_fileno(stdin), _O_BINARY);  // a byte 0x1A is a character, not the end
#endif
        } else {
            in = std::fopen(std::string(name).c_str(), "rb");
            if (in == nullptr) {
                report_system("cannot read " + shown_name, errno);
                return failed;
            }
        }
        const Status status = run_lines(in, shown_name);
        if (!standard_input) {
            static_cast<void>(std::fclose(in));
        }
        return status;
    }

private:
    Status run_lines(std::FILE *in, const std::string &name)
    {
        LineReader reader(in);
        const bool completing = command_.form == Form::complete;
        // A text the export accepts is short; one byte more shows it is not.
        const std::size_t keep = export_writes_ ? info_.export_limit + 1 : 0;
        std::string kept;
        Status status = done;
        for (std::uint64_t number = 1; !out_.failed(); ++number) {
            Evaluation evaluation(scheme_, command_);
            CodeWriter code(out_, info_.place);
            kept.clear();
            bool begun = false;
            const bool more = reader.next([&](std::string_view piece) {
                begun = true;
                evaluation.feed(piece);
                if (completing) {
                    code.put(piece);
                } else {
                    out_.put(piece);
                }
                if (kept.size() < keep) {
                    kept.append(piece.substr(0, keep - kept.size()));
                }
            });
            if (!more) {
                if (begun) {
                    out_.put('\n');  // a line cut short by a failed read
                }
                break;
            }
            const Outcome outcome = evaluation.finish();
            if (completing && !outcome.refused()) {
                code.finish(outcome.check);
            } else {
                code.release();
                out_.put('\t');
                put_result(outcome, kept);
            }
            out_.put('\n');
            status = std::max(status, conclude(outcome, name, number));
        }
        if (reader.error() != 0) {
            report_system("cannot read " + name, reader.error());
            status = failed;
        }
        return status;
    }

    // What takes the place of a text's result; `data` is the text, or as
    // much of it as was kept.
    void put_result(const Outcome &outcome, std::string_view data)
    {
        if (outcome.refused()) {
            out_.put(command_.reading == Reading::as_export ? "-1" : "refused");
        } else if (command_.form == Form::verify) {
            out_.put(outcome.valid ? "valid" : "invalid");
        } else if (export_writes_) {
            CodeWriter code(out_, info_.place);
            code.put(data.substr(0, data.find('\0')));  // the export's text ends at its first NUL
            code.finish(outcome.check);
        } else {
            out_.put(outcome.check);
        }
    }

    // Says why a text was refused, naming the file and line it came from,
    // if any; the status it leaves.
    Status conclude(const Outcome &outcome, std::string_view file = {}, std::uint64_t line = 0)
    {
        if (outcome.refused()) {
            const std::string where = file.empty() ? "" : std::string(file) + ", line " + std::to_string(line) + ": ";
            put_error("kelvorn: " + std::string(info_.tag) + ": " + where + explain(outcome, info_, command_) + "\n");
            return refused;
        }
        return command_.form == Form::verify && !outcome.valid ? refused : done;
    }

    const Command &command_;
    Scheme scheme_;
    const SchemeInfo &info_;
    Output &out_;
    bool export_writes_;
};

std::string padded(std::string text, std::size_t width)
{
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

std::string aliases_of(const SchemeInfo &scheme)
{
    std::string joined;
    for (const std::string_view alias : scheme.aliases) {
        if (!alias.empty()) {
            joined.append(joined.empty() ? "" : ",").append(alias);
        }
    }
    return joined.empty() ? "-" : joined;
}

// The schemes from the registry, one a line under a heading, in columns
// that a script can split at blanks (all but the last have none).
void list_schemes(Output &out)
{
    std::size_t tag_width = 3;
    std::size_t aliases_width = 7;
    for (const SchemeInfo &scheme : catalogue) {
        tag_width = std::max(tag_width, scheme.tag.size());
        aliases_width = std::max(aliases_width, aliases_of(scheme).size());
    }
    const auto row = [&](std::string tag, const std::string &ordinal, std::string mode, std::string length,
                         std::string export_limit, std::string aliases, std::string_view computes) {
        const std::string ordinal_right(std::max<std::size_t>(3, ordinal.size()) - ordinal.size(), ' ');
        out.put(padded(std::move(tag), tag_width + 1) + ordinal_right + ordinal + "  " + padded(std::move(mode), 7) +
                padded(std::move(length), 8) + padded(std::move(export_limit), 8) +
                padded(std::move(aliases), aliases_width + 2));
        out.put(computes);
        out.put('\n');
    };
    row("TAG", "NO.", "MODE", "LENGTH", "EXPORT", "ALIASES", "COMPUTES");
    for (const SchemeInfo &scheme : catalogue) {
        row(std::string(scheme.tag), std::to_string(scheme.ordinal), scheme.kind == Kind::digits_with_mode ? "dr/sr" : "-",
            scheme.data_limit == any_length ? "any" : std::to_string(scheme.data_limit),
            std::to_string(scheme.export_limit), aliases_of(scheme), scheme.description);
    }
}

Status execute(const Command &command, Output &out)
{
    switch (command.information) {
    case Information::list:
        list_schemes(out);
        return done;
    case Information::help:
        out.put(usage_text);
        out.put(help_text);
        return done;
    case Information::version:
        out.put("kelvorn ");
        out.put(version);
        out.put('\n');
        return done;
    case Information::none:
        break;
    }
    Runner runner(command, out);
    Status status = done;
    for (const Source &source : command.sources) {
        if (out.failed()) {
            break;
        }
        status = std::max(status, source.is_file ? runner.run_file(source.name) : runner.run_text(source.name));
    }
    return status;
}

int run(std::span<char *const> args)
{
    const Parsed parsed = parse(args);
    if (!parsed.command) {
        put_error("kelvorn: " + parsed.problem + "\n");
        put_error(usage_text);
        return failed;
    }
    Output out(stdout);
    const Status status = execute(*parsed.command, out);
    if (const int error = out.finish(); error != 0) {
        report_system("cannot write standard output", error);
        return failed;
    }
    return status;
}

}  // namespace
}  // namespace kelvorn::tool

int main(int argc, char **argv)
{
    return kelvorn::tool::run(std::span<char *const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
}
