// What a command line asks the tool to do, as one value, parsed before
// anything runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <kelvorn/kelvorn.hpp>

namespace kelvorn::tool {

// What is printed for each text.
enum class Form : std::uint8_t {
    check,     // the check character (under --as-export: what the export gives)
    complete,  // the complete code
    verify,    // "valid" or "invalid" for a complete code
    compact,   // an identifier without separators, in upper case
    format,    // an identifier in its usual printed form
};

// The options that print something and run nothing else.
enum class Information : std::uint8_t { none, list, help, version, profile };

// Where texts come from: one text of the command line, or lines of files.
struct Source {
    bool is_file;
    std::string_view name;  // the text, or the file's name; "-" is standard input
};

struct Command {
    Information information = Information::none;
    Form form = Form::check;
    bool form_given = false;  // by an action word or its option, not by default
    Reading reading = Reading::strict;
    Scheme scheme;
    std::string_view mode;
    std::vector<Source> sources;
    // Under --field, each line of a file is a record of fields, and the text
    // is one of them.
    std::size_t field = 0;  // from 1; 0 for the whole line
    char delimiter = '\t';
    bool header = false;  // the first record of each file names the fields
    // Under --profile: every scheme, or `scheme` at `length` characters of
    // data (0: its typical length); CSV or a table.
    bool profile_all = false;
    std::size_t length = 0;
    bool csv = false;
};

// A command, or why the command line is wrong (a usage error).
struct Parsed {
    std::optional<Command> command;
    std::string problem;
};

[[nodiscard]] Parsed parse(std::span<char *const> args);

extern const std::string_view usage_text;
extern const std::string_view help_text;

}  // namespace kelvorn::tool
