// kelvorn: check characters from the command line, for one text or for every
// line of files. The command line becomes one Command, which then runs; each
// text goes through the C++ core as it is read, and comes to one Outcome.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <kelvorn/kelvorn.hpp>
#include <kelvorn/version.hpp>

#include "command.hpp"
#include "evaluation.hpp"
#include "fields.hpp"
#include "line_reader.hpp"
#include "profile.hpp"
#include "same_file.hpp"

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

    // Writes what is buffered, before the tool may wait for more input.
    void flush() { drain(); }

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
// in its place. Where that is in front of the last character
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

    void finish(std::string_view check)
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
        : command_(command), scheme_(command.scheme), info_(scheme_.info()), out_(out), judge_(scheme_, command),
          // Each of these prints a text in place of the one read.
          completing_(command.form == Form::complete || command.form == Form::compact || command.form == Form::format),
          // The export of M16 and M43 writes the text with its check character.
          export_writes_(command.reading == Reading::as_export && command.form == Form::check &&
                         info_.kind == Kind::characters),
          // The printed forms are written from the whole text, however long.
          printing_(command.form == Form::compact || command.form == Form::format),
          // A text the export accepts is short; one byte more shows it is not.
          keep_(printing_        ? SIZE_MAX
                : export_writes_ ? info_.export_limit + 1
                                 : 0)
    {
    }

    // One text of the command line: its result alone on a line.
    Status run_text(std::string_view text)
    {
        const Outcome outcome = judge_(text);
        if (completing_ && !outcome.refused()) {
            put_code(text, outcome);
        } else {
            put_result(outcome, text);
        }
        out_.put('\n');
        const Status status = conclude(outcome);
        hint(text, outcome);
        return status;
    }

    // Every line of a file, or of standard input ("-"), each printed with
    // its result, or under --complete, --compact and --format as that
    // result alone; under --field, every record with its result.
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
        Status status = failed;
        // What is written to it would be read again, without end.
        if (is_standard_output(in)) {
            put_error("kelvorn: " + shown_name + ": input file is output file\n");
        } else {
            // The results so far go out before a read that may wait: one
            // who types a line, or a pipe that follows a log, sees each
            // line's result as it comes.
            LineReader reader(in, [this] { out_.flush(); });
            status = command_.field == 0 ? run_lines(reader, shown_name) : run_records(reader, shown_name);
            if (reader.error() != 0) {
                report_system("cannot read " + shown_name, reader.error());
                status = failed;
            }
        }
        if (!standard_input) {
            static_cast<void>(std::fclose(in));
        }
        return status;
    }

private:
    Status run_lines(LineReader &reader, const std::string &name)
    {
        std::string kept;
        Status status = done;
        for (std::uint64_t number = 1; !out_.failed(); ++number) {
            // Only a line too long to come whole goes through a Stream.
            std::optional<Evaluation> evaluation;
            CodeWriter code(out_, info_.place);
            kept.clear();
            std::string_view line;
            const Line got = reader.next(line, [&](std::string_view piece) {
                if (printing_) {
                    kept.append(piece);
                    return;
                }
                if (!evaluation) {
                    evaluation.emplace(scheme_, command_);
                }
                evaluation->feed(piece);
                if (completing_) {
                    code.put(piece);
                } else {
                    out_.put(piece);
                }
                if (kept.size() < keep_) {
                    kept.append(piece.substr(0, keep_ - kept.size()));
                }
            });
            if (got == Line::none) {
                if (evaluation) {
                    out_.put('\n');  // a line cut short by a failed read
                }
                break;
            }
            if (got == Line::whole && line.empty()) {
                out_.put('\n');  // a blank line keeps its place, and is no text
                continue;
            }
            Outcome outcome;
            if (got == Line::whole) {
                outcome = judge_(line);
                if (!(completing_ && !outcome.refused())) {
                    out_.put(line);
                }
            } else {
                outcome = printing_ ? judge_(kept) : evaluation->finish();
                line = kept;
            }
            if (completing_ && !outcome.refused() && outcome.written) {
                out_.put(outcome.code);
            } else if (completing_ && !outcome.refused()) {
                if (got == Line::whole) {
                    code.put(line);
                }
                code.finish(outcome.check);
            } else {
                code.release();
                out_.put('\t');
                put_result(outcome, line);
            }
            out_.put('\n');
            status = std::max(status, conclude(outcome, name, number));
        }
        return status;
    }

    // Records of fields, each echoed as it came with the delimiter and the
    // result after it. A record is a line, or more under CSV when a quoted
    // field holds a line end.
    Status run_records(LineReader &reader, const std::string &name)
    {
        Fields fields(command_.field, command_.delimiter);
        bool header = command_.header;
        Status status = done;
        std::uint64_t number = 0;  // lines read so far
        const auto hold = [&](std::string_view piece) { hold_text(piece); };
        while (!out_.failed()) {
            fields.start();
            held_.clear();
            long_text_.reset();
            const std::uint64_t first_line = number + 1;
            bool any = false;  // whether the record has begun
            bool blank = false;
            const auto echo = [&](std::string_view piece) {
                out_.put(piece);
                fields.feed(piece, hold);
            };
            Line got = Line::none;
            for (;;) {
                std::string_view line;
                got = reader.next(line, [&](std::string_view piece) {
                    any = true;
                    echo(piece);
                });
                if (got == Line::none) {
                    break;
                }
                ++number;
                if (got == Line::whole) {
                    if (line.empty() && !any) {
                        blank = true;
                        break;
                    }
                    echo(line);
                }
                any = true;
                if (!fields.in_quotes()) {
                    break;
                }
                // Inside quotes the line end is the field's, byte for byte,
                // a CR included; the record goes on, unless the input ended.
                echo(text_of(reader.end()));
            }
            if (blank) {
                out_.put('\n');
                continue;
            }
            if (!any) {
                break;
            }
            if (reader.error() != 0) {
                out_.put('\n');  // a record cut short by a failed read
                break;
            }
            if (fields.in_quotes()) {
                // The input ended inside quotes. The quote is closed in the
                // output, so that its line is well-formed CSV holding every
                // byte of the fields, and the record is refused.
                out_.put('"');
                out_.put(command_.delimiter);
                put_cell(refused_text());
                out_.put('\n');
                put_error("kelvorn: " + std::string(info_.tag) + ": " + name + ", line " + std::to_string(first_line) +
                          ": the quote that opens field " + std::to_string(fields.count()) + " is not closed\n");
                header = false;
                status = std::max(status, refused);
                continue;
            }
            out_.put(command_.delimiter);
            if (header) {
                header = false;
                put_cell(completing_ ? "code" : command_.form == Form::verify ? "verdict" : "check");
                out_.put('\n');
                continue;
            }
            if (fields.count() < command_.field) {
                put_cell("refused");
                out_.put('\n');
                put_error("kelvorn: " + std::string(info_.tag) + ": " + name + ", line " + std::to_string(first_line) +
                          ": no field " + std::to_string(command_.field) + "; the line has " +
                          std::to_string(fields.count()) + "\n");
                status = std::max(status, refused);
                continue;
            }
            const Outcome outcome = long_text_ ? long_text_->finish() : judge_(held_);
            if (completing_ && !outcome.refused() && outcome.written) {
                put_cell(outcome.code);
            } else if (completing_ && !outcome.refused()) {
                put_cell(code_of(held_, outcome.check));
            } else {
                put_cell(result_of(outcome, held_));
            }
            out_.put('\n');
            status = std::max(status, conclude(outcome, name, first_line));
        }
        return status;
    }

    // A piece of the chosen field's text: held while it fits the reader's
    // buffer, since its result comes after the record; past that, fed to a
    // Stream. A complete code is written whole, so all of it is held.
    void hold_text(std::string_view piece)
    {
        if (!long_text_ && (completing_ || held_.size() + piece.size() <= LineReader::buffer_size)) {
            held_.append(piece);
            return;
        }
        if (!long_text_) {
            long_text_.emplace(scheme_, command_);
            long_text_->feed(held_);
        }
        long_text_->feed(piece);
    }

    // A field of the output, quoted as CSV when it holds the delimiter, a
    // quote or a line end: a check character may be the delimiter itself
    // (Code 39's space, Codabar's "-"), and the record must still split
    // into its fields.
    void put_cell(std::string_view cell)
    {
        const std::array<char, 4> special = {command_.delimiter, '"', '\r', '\n'};
        if (cell.find_first_of(std::string_view(special.data(), special.size())) == std::string_view::npos) {
            out_.put(cell);
            return;
        }
        out_.put('"');
        for (const char c : cell) {
            out_.put(c);
            if (c == '"') {
                out_.put(c);
            }
        }
        out_.put('"');
    }

    void put_code(std::string_view data, const Outcome &outcome)
    {
        if (outcome.written) {
            out_.put(outcome.code);
            return;
        }
        out_.put(code_of(data, outcome.check));
    }

    // The complete code of data at hand whole: the check in its place.
    [[nodiscard]] std::string code_of(std::string_view data, std::string_view check) const
    {
        const std::size_t at = check_index(info_.place, data.size() + check.size(), check.size());
        return std::string(data.substr(0, at)).append(check).append(data.substr(at));
    }

    // What a refused text prints in place of its result.
    [[nodiscard]] std::string_view refused_text() const
    {
        return command_.reading == Reading::as_export ? "-1" : "refused";
    }

    // What takes the place of a text's result; `data` is the text, or as
    // much of it as was kept. In a record it is a cell, quoted when it
    // must be.
    [[nodiscard]] std::string result_of(const Outcome &outcome, std::string_view data) const
    {
        if (outcome.refused()) {
            return std::string(refused_text());
        }
        if (command_.form == Form::verify) {
            return outcome.valid ? "valid" : "invalid";
        }
        if (export_writes_) {
            return code_of(data.substr(0, data.find('\0')), outcome.check);  // the export's text ends at its first NUL
        }
        return outcome.check;
    }

    void put_result(const Outcome &outcome, std::string_view data) { out_.put(result_of(outcome, data)); }

    // A word on standard error where the text given is likely not what was
    // meant: a file's name, or a complete code given for its check.
    void hint(std::string_view text, const Outcome &outcome)
    {
        const std::string given(text);
        if (outcome.refused() || (command_.form == Form::verify && !outcome.valid)) {
            if (std::FILE *file = std::fopen(given.c_str(), "rb")) {
                static_cast<void>(std::fclose(file));
                put_error("kelvorn: hint: \"" + given + "\" is a file; -f " + given + " reads its lines\n");
            }
            return;
        }
        if (command_.form == Form::check && !command_.form_given && info_.identifier && judge_.is_valid_code(text)) {
            const std::string tag(info_.tag);
            put_error("kelvorn: " + tag + ": hint: " + given + " is a valid code as it stands; kelvorn verify " + tag +
                      " checks a code\n");
        }
    }

    // Says why a text was refused, naming the file and line it came from,
    // if any; the status it leaves.
    Status conclude(const Outcome &outcome, std::string_view file = {}, std::uint64_t line = 0)
    {
        if (outcome.refused()) {
            const std::string where = file.empty() ? "" : std::string(file) + ", line " + std::to_string(line) + ": ";
            put_error("kelvorn: " + std::string(info_.tag) + ": " + where + outcome.message + "\n");
            return refused;
        }
        return command_.form == Form::verify && !outcome.valid ? refused : done;
    }

    const Command &command_;
    Scheme scheme_;
    const SchemeInfo &info_;
    Output &out_;
    Judge judge_;
    bool completing_;
    bool export_writes_;
    bool printing_;
    std::size_t keep_;
    // Under --field, the chosen field's text, or its first bytes once it
    // goes through a Stream.
    std::string held_;
    std::optional<Evaluation> long_text_;
};

std::string padded(std::string text, std::size_t width)
{
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

// A limit on the data's length; for an identifier, the lengths of its
// complete code, which is what a user counts: "8-19", "10,13".
std::string length_of(const SchemeInfo &scheme)
{
    if (scheme.identifier) {
        const detail::Lengths lengths = detail::code_lengths(find(scheme.tag));
        if (lengths.count == 0) {
            return std::to_string(lengths.shortest) + "-" + std::to_string(lengths.longest);
        }
        std::string listed;
        for (std::size_t i = 0; i < lengths.count; ++i) {
            listed.append(i == 0 ? "" : ",").append(std::to_string(lengths.list.at(i)));
        }
        return listed;
    }
    return scheme.data_limit == any_length ? "any" : std::to_string(scheme.data_limit);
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
// that a script can split at blanks (all but the last have none): those
// with an export, then, after a blank line and a heading of their own, the
// algorithms without one.
void list_schemes(Output &out)
{
    std::size_t tag_width = 10;  // "IDENTIFIER"
    std::size_t aliases_width = 7;
    std::size_t length_width = 6;  // "LENGTH"
    for (const SchemeInfo &scheme : catalogue) {
        tag_width = std::max(tag_width, scheme.tag.size());
        aliases_width = std::max(aliases_width, aliases_of(scheme).size());
        length_width = std::max(length_width, length_of(scheme).size());
    }
    const auto row = [&](std::string tag, const std::string &ordinal, std::string mode, std::string length,
                         std::string export_limit, std::string aliases, std::string_view computes) {
        const std::string ordinal_right(std::max<std::size_t>(3, ordinal.size()) - ordinal.size(), ' ');
        out.put(padded(std::move(tag), tag_width + 1) + ordinal_right + ordinal + "  " + padded(std::move(mode), 7) +
                padded(std::move(length), length_width + 2) + padded(std::move(export_limit), 8) +
                padded(std::move(aliases), aliases_width + 2));
        out.put(computes);
        out.put('\n');
    };
    enum class Group : std::uint8_t { exported, algorithm, identifier };
    const auto group_of = [](const SchemeInfo &scheme) {
        return scheme.exported() ? Group::exported : scheme.identifier ? Group::identifier : Group::algorithm;
    };
    for (const auto &[group, heading] : {std::pair{Group::exported, "TAG"}, std::pair{Group::algorithm, "ALGORITHM"},
                                         std::pair{Group::identifier, "IDENTIFIER"}}) {
        if (group != Group::exported) {
            out.put('\n');
        }
        row(heading, "NO.", "MODE", "LENGTH", "EXPORT", "ALIASES", "COMPUTES");
        for (const SchemeInfo &scheme : catalogue) {
            if (group_of(scheme) != group) {
                continue;
            }
            row(std::string(scheme.tag), std::to_string(scheme.ordinal),
                scheme.kind == Kind::digits_with_mode ? "dr/sr" : "-", length_of(scheme),
                scheme.exported() ? std::to_string(scheme.export_limit) : "-", aliases_of(scheme), scheme.description);
        }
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
    case Information::profile: {
        std::string report;
        std::string problem;
        if (!profile_report(command, report, problem)) {
            put_error("kelvorn: " + problem + "\n");
            return refused;
        }
        out.put(report);
        return done;
    }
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
