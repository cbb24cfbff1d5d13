// The published and tricky cases every face is held to, read from
// tests/cases/*.tsv (a file a scheme), which every face's tests read: the
// C++ API, kelvorn_ext (natively, in the emulator and under Wine), the tool
// and Python (python/tests/cases.py). A new scheme adds rows, not code.
//
// One case a line, its fields split at tabs; a line that begins with "#" is
// a comment. In a text, "\t" is a tab, "\\" a backslash and "\xHH" the byte
// HH. The first field says what the line holds, the second names the scheme
// (a tag or an alias, as a user writes it):
//   example  SCHEME DATA CHECK CODE [MODE]
//                                         data, its check, the complete code,
//                                         under MODE for a scheme that takes
//                                         one
//   refused  SCHEME code|data TEXT REASON POSITION
//                                         refused as a code (verify) or as
//                                         data (check), the reason's name and
//                                         the place of the byte to blame
//   printed  SCHEME TEXT COMPACTED FORMATTED
//   message  SCHEME code|data TEXT REASON POSITION SENTENCE ERROR
//                                         what each face says: REASON
//                                         "invalid" for a code whose check is
//                                         wrong, the library's sentence, and
//                                         the Python exception's class
#pragma once

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cases_data.hpp"

namespace kelvorn::test {

struct AlgorithmRow {
    std::string_view scheme;
    std::string_view data;
    std::string_view check;
    std::string_view code;
    std::string_view mode;  // empty for a scheme that takes none
};

struct AlgorithmRefusal {
    std::string_view scheme;
    std::string_view text;
    bool code;
    std::string_view reason;
    int position;
};

struct PrintedRow {
    std::string_view scheme;
    std::string_view text;
    std::string_view compacted;
    std::string_view formatted;
};

// A refusal's reason, or empty for a code that is not valid.
struct FaceMessage {
    std::string_view scheme;
    std::string_view text;
    bool code;
    std::string_view reason;
    int position;
    std::string_view message;
    std::string_view error;
};

namespace cases {

struct Table {
    std::vector<AlgorithmRow> examples;
    std::vector<AlgorithmRefusal> refusals;
    std::vector<PrintedRow> printed;
    std::vector<FaceMessage> messages;
    std::deque<std::string> texts;  // what the views point into: a deque's elements stay put
};

inline std::string unescaped(std::string_view field)
{
    std::string bytes;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            bytes.push_back(field[i]);
            continue;
        }
        const char next = field[++i];
        if (next == 't') {
            bytes.push_back('\t');
        } else if (next == 'x' && i + 2 < field.size()) {
            bytes.push_back(static_cast<char>(std::stoi(std::string(field.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            bytes.push_back(next);
        }
    }
    return bytes;
}

inline void read_into(Table &table)
{
    const auto kept = [&table](std::string_view field) -> std::string_view {
        return table.texts.emplace_back(unescaped(field));
    };
    for (const std::string_view file : case_files) {
        std::size_t start = 0;
        while (start < file.size()) {
            std::size_t end = file.find('\n', start);
            end = end == std::string_view::npos ? file.size() : end;
            const std::string_view line = file.substr(start, end - start);
            start = end + 1;
            if (line.empty() || line.front() == '#') {
                continue;
            }
            std::vector<std::string_view> fields;
            for (std::size_t from = 0;;) {
                const std::size_t tab = line.find('\t', from);
                fields.push_back(line.substr(from, tab == std::string_view::npos ? tab : tab - from));
                if (tab == std::string_view::npos) {
                    break;
                }
                from = tab + 1;
            }
            const std::string_view kind = fields[0];
            const auto wants = [&](std::size_t count, std::size_t optional = 0) {
                if (fields.size() < count || fields.size() > count + optional) {
                    throw std::runtime_error("a case of " + std::to_string(fields.size()) +
                                             " fields: " + std::string(line));
                }
            };
            if (kind == "example") {
                wants(5, 1);
                table.examples.push_back({kept(fields[1]), kept(fields[2]), kept(fields[3]), kept(fields[4]),
                                          fields.size() > 5 ? kept(fields[5]) : std::string_view()});
            } else if (kind == "refused") {
                wants(6);
                table.refusals.push_back({kept(fields[1]), kept(fields[3]), fields[2] == "code", kept(fields[4]),
                                          std::stoi(std::string(fields[5]))});
            } else if (kind == "printed") {
                wants(5);
                table.printed.push_back({kept(fields[1]), kept(fields[2]), kept(fields[3]), kept(fields[4])});
            } else if (kind == "message") {
                wants(8);
                table.messages.push_back({kept(fields[1]), kept(fields[3]), fields[2] == "code",
                                          fields[4] == "invalid" ? std::string_view() : kept(fields[4]),
                                          std::stoi(std::string(fields[5])), kept(fields[6]), kept(fields[7])});
            } else {
                throw std::runtime_error("a case of no known kind: " + std::string(line));
            }
        }
    }
}

// Read once, in place: the views point into its texts.
inline const Table &table()
{
    static Table read_once;
    static const bool read = (read_into(read_once), true);
    static_cast<void>(read);
    return read_once;
}

}  // namespace cases

inline const std::vector<AlgorithmRow> &algorithm_rows = cases::table().examples;
inline const std::vector<AlgorithmRefusal> &algorithm_refusals = cases::table().refusals;
inline const std::vector<PrintedRow> &printed_rows = cases::table().printed;
inline const std::vector<FaceMessage> &face_messages = cases::table().messages;

}  // namespace kelvorn::test
