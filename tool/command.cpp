/*
 * Turns the tool's arguments into one Command value, or into the message that says why the command
 * line is wrong. parse hands the whole line to parse_profile when --profile stands before any
 * "--"; otherwise it walks the arguments once, sorting them into operands, files and one chosen
 * flag per group. Only after that walk does it judge combinations and give the operands their
 * roles: an optional action word, the scheme, a text when no file was named, then a mode. Texts
 * are not read or judged here. The refusals leave through refuse, and the first problem found ends
 * the parse.
 */
#include "command.hpp"

#include <kelvorn/profile.hpp>

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace kelvorn::tool {

// A const at namespace scope has internal linkage unless an earlier declaration says extern. The
// declarations in the included header give this text and help_text external linkage, so that other
// files can use them.
const std::string_view usage_text =
    "usage: kelvorn [ACTION] [OPTION]... SCHEME TEXT [MODE]\n"
    "       kelvorn [ACTION] [OPTION]... -f FILE [-f FILE]... SCHEME [MODE]\n"
    "       kelvorn --list | --help | --version\n"
    "       kelvorn --profile [--length N] [--csv] SCHEME | --all\n";

// The manual page (tool/kelvorn.1) and docs/tool.md say the same; a test
// holds the three together.
const std::string_view help_text =
    "\n"
    "  kelvorn verify card \"4111 1111 1111 1111\"    valid\n"
    "  kelvorn check isbn 0-8044-2957             X\n"
    "\n"
    "ACTION is what is done with TEXT under SCHEME: check (when none is given)\n"
    "prints its check character, a check digit or for M16 and M43 a Codabar or\n"
    "Code 39 character; verify judges TEXT as a complete code; complete,\n"
    "compact and format print it as the options of those names do.\n"
    "\n"
    "  SCHEME  a tag, export name, alias or ordinal that --list shows, in any case\n"
    "  TEXT    the data, or under --verify the complete code; \"-\" reads texts\n"
    "          from standard input, as -f - does; a text that begins with \"-\"\n"
    "          goes after \"--\"\n"
    "  MODE    \"dr\" (the remainder) or \"sr\" (its complement), for 7CHK,\n"
    "          7CHKtavex and 9CHK, which need it, and no other scheme\n"
    "\n"
    "  --complete       print the complete code: TEXT with its check character\n"
    "                   in its place\n"
    "  --verify         TEXT is a complete code; print \"valid\" or \"invalid\"\n"
    "  --compact        print an identifier without its separators, in upper\n"
    "                   case (nothing is judged)\n"
    "  --format         print an identifier in its usual printed form: card\n"
    "                   numbers and IBANs in groups of four, an ISSN as\n"
    "                   NNNN-NNNN\n"
    "  --lax            count a byte that is not a digit as 0, and take an empty\n"
    "                   text, as the exports do\n"
    "  --as-export      read as the export does, with its length limit, and\n"
    "                   print what it gives: the digit, the text that M16 and\n"
    "                   M43 write, or -1\n"
    "  -f, --file FILE  read texts from FILE, one a line, \"-\" for standard\n"
    "                   input; may be given more than once\n"
    "  --field N        read each line of a file as fields, and take field N\n"
    "                   (from 1) as the text; print the line, the delimiter\n"
    "                   and the result\n"
    "  --delimiter C    the byte between fields: a tab unless given; read and\n"
    "                   written as CSV with any delimiter, with quoted fields,\n"
    "                   doubled quotes and line breaks inside quotes\n"
    "  --header         under --field, pass the first record of each file\n"
    "                   through, with the new column's name\n"
    "  --list           list the schemes: tag, number, mode, length limits\n"
    "                   (an identifier's: the lengths of its complete code),\n"
    "                   aliases and what each computes: the twelve with an\n"
    "                   export, the algorithms without one, the identifiers\n"
    "  --profile        print which errors SCHEME detects: for each class of\n"
    "                   error (single, adjacent and jump transpositions, twin,\n"
    "                   jump twin, phonetic) the cases detected, those of them\n"
    "                   that break the format, the cases, and the share\n"
    "  --all            under --profile, every scheme at its typical length: a\n"
    "                   row each, a column of shares for each class\n"
    "  --length N       under --profile, data of N characters (1 to 48) in\n"
    "                   place of the scheme's typical length\n"
    "  --csv            under --profile, print CSV for a spreadsheet\n"
    "  -h, --help       print this help\n"
    "  --version        print the version\n"
    "\n"
    "Digits are read strictly unless --lax or --as-export says otherwise: a\n"
    "byte other than 0 to 9 in a digit scheme, and an empty text, are refused.\n"
    "A text may be of any length; WM11 takes at most 11 digits.\n"
    "\n"
    "A profile counts each case through the library's own verification:\n"
    "exactly, over every position and character, where the scheme's errors\n"
    "depend on nothing else, and otherwise over the same random data every\n"
    "time. A share is cut, not rounded: 100.00 means every case was caught.\n"
    "\n"
    "Each line of a file (LF or CRLF ends it) is printed with a tab and its\n"
    "result; under --complete, --compact and --format a line prints only its\n"
    "result, the complete code or the identifier's form. An empty line prints\n"
    "an empty line and leaves the exit status alone. A refused text prints\n"
    "\"refused\" in place of its result (-1 under --as-export), and the reason\n"
    "goes to standard error. A UTF-8 byte-order mark that begins a file is\n"
    "skipped; a file that is standard output too is not read. What is done\n"
    "is written out whenever the tool would wait for more input, so that\n"
    "each line typed, or piped from tail -f, gets its result at once.\n"
    "\n"
    "Exit status: 0 when all is well, 1 when a text was refused or a code was\n"
    "invalid, 2 on a usage, read or write error.\n";

namespace {

// The value of a group is its index in the array chosen in parse, which has four places. A new
// group needs a further place there, or the at() that stores a flag throws.
enum class Group : std::uint8_t { form, reading, information, columns };

// The actions, as a first operand: each the same as its option.
struct Action {
    // Written without dashes, and compared with the first operand exactly, in lower case.
    std::string_view word;
    Form form;
};

// The size is deduced from the list, so a new action needs only its own entry here, plus an entry
// in flags if it is to have an option as well.
constexpr std::array actions = {
    Action{"check", Form::check},     Action{"verify", Form::verify}, Action{"complete", Form::complete},
    Action{"compact", Form::compact}, Action{"format", Form::format},
};

// The options that take no argument, each setting one value of its group.
struct Flag {
    std::string_view name;
    // Tells which enum the value was cast from, so it decides the type that parse casts back to.
    // It also decides which flags exclude each other.
    Group group;
    // Two flags of one group with the same value are spellings of one choice, as --help and -h
    // are, and do not conflict. For --header only the presence of the flag counts, not the number.
    int value;
};

constexpr std::array flags = {
    Flag{"--complete", Group::form, static_cast<int>(Form::complete)},
    Flag{"--verify", Group::form, static_cast<int>(Form::verify)},
    Flag{"--compact", Group::form, static_cast<int>(Form::compact)},
    Flag{"--format", Group::form, static_cast<int>(Form::format)},
    Flag{"--lax", Group::reading, static_cast<int>(Reading::lax)},
    Flag{"--as-export", Group::reading, static_cast<int>(Reading::as_export)},
    Flag{"--header", Group::columns, 1},
    Flag{"--list", Group::information, static_cast<int>(Information::list)},
    Flag{"--help", Group::information, static_cast<int>(Information::help)},
    Flag{"-h", Group::information, static_cast<int>(Information::help)},
    Flag{"--version", Group::information, static_cast<int>(Information::version)},
};

// The text goes in as it is: quotes inside it are not escaped, so the result is for messages only.
std::string quoted(std::string_view text) { return '"' + std::string(text) + '"'; }

// The empty optional is what marks a failure. A successful parse returns a command with an empty
// problem.
Parsed refuse(std::string problem) { return {std::nullopt, std::move(problem)}; }

// The options that take a value: NAME VALUE or NAME=VALUE, and for -f also
// -fVALUE.
struct Valued {
    std::string_view name;
    // Empty when there is no short form. That has to be tested before any prefix comparison,
    // because every argument starts with an empty string.
    std::string_view short_name;
    std::string_view needs;  // what the value is, for a message
};

constexpr Valued file_option{"--file", "-f", "a file"};
constexpr Valued field_option{"--field", "", "a field number"};
constexpr Valued delimiter_option{"--delimiter", "", "a delimiter"};
// Pointers rather than copies, since parse tells the options apart by address. An option added
// here needs its own branch in parse, or it falls into the last one, which treats the value as a
// delimiter.
constexpr std::array valued_options = {&file_option, &field_option, &delimiter_option};

// The option `args[at]` is and its value; `at` moves past a separate value.
// No option when the argument is none of them, or when its value is missing
// (then `problem` says so).
std::optional<std::pair<const Valued *, std::string_view>> valued(std::span<char *const> args, std::size_t &at,
                                                                  std::string &problem)
{
    const std::string_view arg = args[at];
    for (const Valued *option : valued_options) {
        // The size is compared first so that the byte after the name exists. For "--field=3" the
        // name has 7 bytes, byte 7 is "=", and the value is what follows from byte 8. "--field="
        // gives an empty value, which the caller has to judge.
        if (arg.size() > option->name.size() && arg.starts_with(option->name) && arg[option->name.size()] == '=') {
            return std::pair{option, arg.substr(option->name.size() + 1)};
        }
        if (arg == option->name || (!option->short_name.empty() && arg == option->short_name)) {
            if (at + 1 == args.size()) {
                problem = "option " + std::string(arg) + " needs " + std::string(option->needs);
                return std::nullopt;
            }
            // Moves the caller's index onto the value, so that the caller's own step then passes
            // it. The value is taken whatever it looks like, which is what lets "-f -" and
            // "--delimiter -" work.
            return std::pair{option, std::string_view(args[++at])};
        }
        // Reached only when the argument is longer than the short name, as equality was handled
        // above. "-fdata.txt" gives "data.txt".
        if (!option->short_name.empty() && arg.starts_with(option->short_name)) {
            return std::pair{option, arg.substr(option->short_name.size())};
        }
    }
    // Leaves the problem empty, and by that the caller knows the argument may still be a plain
    // flag.
    return std::nullopt;
}

// A field number: 1 or more, in decimal.
std::optional<std::size_t> field_number(std::string_view text)
{
    // The limit, 16777216, also guards the arithmetic: a number is checked against it before each
    // further digit, so the product stays below 167772170 and cannot overflow even 32 bits.
    constexpr std::size_t most = std::size_t{1} << 24;
    std::size_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || number > most) {
            return std::nullopt;
        }
        number = 10 * number + static_cast<std::size_t>(c - '0');
    }
    // An empty text leaves 0 and is refused here like "0". Leading zeros are accepted, so "007" is
    // 7. The upper bound is needed again because the loop does not check the number after its last
    // digit: "16777217" gets this far.
    return number >= 1 && number <= most ? std::optional(number) : std::nullopt;
}

// kelvorn --profile [--length N] [--csv] SCHEME, or --profile --all [--csv].
Parsed parse_profile(std::span<char *const> args)
{
    Command command;
    command.information = Information::profile;
    std::vector<std::string_view> operands;
    bool length_given = false;
    // Counts by index because --length may take the argument after it. The options may stand in
    // any order, also before --profile itself.
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string_view arg = args[at];
        if (arg == "--profile") {
            continue;
        }
        if (arg == "--all") {
            command.profile_all = true;
        } else if (arg == "--csv") {
            command.csv = true;
        } else if (arg == "--length" || arg.starts_with("--length=")) {
            std::string_view value;
            if (arg == "--length") {
                if (at + 1 == args.size()) {
                    return refuse("option --length needs a length");
                }
                value = args[++at];
            } else {
                value = arg.substr(std::string_view("--length=").size());
            }
            const auto number = field_number(value);
            // field_number has already refused 0, signs and anything that is not a digit, so only
            // the upper bound is left to test.
            if (!number || *number > longest_profile) {
                return refuse("option --length needs a length from 1 to " + std::to_string(longest_profile) + ", not " +
                              quoted(value));
            }
            command.length = *number;
            // Noted rather than judged here, because --all may still follow. Both orders then get
            // the same refusal after the loop.
            length_given = true;
        } else if (arg.size() >= 2 && arg[0] == '-') {
            // The options of the ordinary command line end up here too, since a profile reads no
            // texts. So does "--", which has no meaning under --profile.
            return refuse("--profile takes --all, --length and --csv, not " + quoted(arg));
        } else {
            operands.push_back(arg);
        }
    }
    if (command.profile_all) {
        if (!operands.empty()) {
            return refuse("--all and the scheme " + quoted(operands[0]) + " exclude each other");
        }
        if (length_given) {
            return refuse("--all profiles each scheme at its typical length; --length needs one scheme");
        }
        return {command, {}};
    }
    if (operands.empty()) {
        return refuse("--profile needs a scheme, or --all");
    }
    if (operands.size() > 1) {
        return refuse("--profile: extra operand " + quoted(operands[1]));
    }
    // The length stays 0 when none was given, which stands for the scheme's typical length.
    command.scheme = find(operands[0]);
    if (!command.scheme) {
        return refuse("unknown scheme " + quoted(operands[0]) + "; kelvorn --list shows them");
    }
    return {command, {}};
}

}  // namespace

// The command keeps views into the arguments for its texts, file names and mode, so the strings
// behind args must outlive it.
Parsed parse(std::span<char *const> args)
{
    // A first pass, because --profile changes how all the other arguments are read. It stops at
    // "--", after which "--profile" is plain data.
    for (const char *arg : args) {
        const std::string_view word = arg;
        if (word == "--") {
            break;
        }
        if (word == "--profile") {
            return parse_profile(args);
        }
    }
    Command command;
    std::vector<std::string_view> operands;
    bool options_ended = false;
    // The starting value means that no "--" was seen. It cannot be mistaken for a real index,
    // because "--" is itself an argument and so there are always fewer operands than arguments.
    std::size_t literal_from = args.size();  // operands from this index on came after "--"
    std::vector<std::string_view> files;
    std::array<const Flag *, 4> chosen{};  // by group, the flag given
    // Needed because the default delimiter is a tab: the value alone would not show whether
    // --delimiter was given.
    bool delimiter_given = false;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string_view arg = args[at];
        // A lone "-" and an empty argument count as operands. A text such as "-5" is taken for an
        // option unless "--" came before it.
        if (options_ended || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            literal_from = operands.size();
            continue;
        }
        std::string problem;
        // May move the index past a separate value. An empty result has two meanings, told apart
        // below by whether the problem was filled in.
        if (const auto option = valued(args, at, problem)) {
            const std::string_view value = option->second;
            if (option->first == &file_option) {
                files.push_back(value);
            } else if (option->first == &field_option) {
                const auto number = field_number(value);
                if (!number) {
                    return refuse("option --field needs a field number from 1, not " + quoted(value));
                }
                // Never 0, so 0 can go on meaning that no --field was given. A repeated --field
                // replaces the earlier number, while repeated files add up.
                command.field = *number;
            } else {
                // A quote opens a quoted field, so it cannot also part them.
                if (value.size() != 1 || value[0] == '\n' || value[0] == '\r' || value[0] == '"') {
                    // The size is tested first, so an empty value is refused before its first byte
                    // is looked at. It counts bytes: a character that takes several in UTF-8 is
                    // refused, and so is a backslash followed by "t".
                    return refuse("option --delimiter needs one byte, not a line end or a quote, not " + quoted(value));
                }
                command.delimiter = value[0];
                delimiter_given = true;
            }
            continue;
        }
        if (!problem.empty()) {
            return refuse(problem);
        }
        const Flag *flag = nullptr;
        for (const Flag &candidate : flags) {
            if (candidate.name == arg) {
                flag = &candidate;
            }
        }
        if (flag == nullptr) {
            return refuse("unknown option " + quoted(arg));
        }
        // A reference into the array, so that the assignment below records the flag for its group.
        const Flag *&same_group = chosen.at(static_cast<std::size_t>(flag->group));
        // Two information options are one argument too many, said below.
        if (same_group != nullptr && same_group->value != flag->value && flag->group != Group::information) {
            // "--complete --verify" is refused, while "--lax --lax" passes because the values are
            // equal.
            return refuse(std::string(same_group->name) + " and " + std::string(flag->name) + " exclude each other");
        }
        if (same_group == nullptr) {
            same_group = flag;
        }
    }

    // Judged before any operand is looked at, so "--list" needs no scheme. "--list --help" is
    // refused in the name of --list, the first one given.
    if (const Flag *information = chosen[static_cast<std::size_t>(Group::information)]) {
        if (args.size() != 1) {
            return refuse(std::string(information->name) + " takes no other argument");
        }
        command.information = static_cast<Information>(information->value);
        return {command, {}};
    }
    // An action word before the scheme (no scheme has such a name).
    const Action *action = nullptr;
    // A word that came after "--" is not an action: literal_from is 0 when "--" preceded all
    // operands. A single operand is left to be looked up as a scheme.
    if (literal_from > 0 && operands.size() > 1) {
        for (const Action &candidate : actions) {
            if (candidate.word == operands[0]) {
                action = &candidate;
            }
        }
    }
    if (action != nullptr) {
        operands.erase(operands.begin());
        // Removing the action shifts the operands down by one, and the index has to follow. In
        // "verify card -- -" it goes from 2 to 1, so the "-" now at index 1 still counts as
        // literal text. Without the step it would be read as standard input. The value for no "--"
        // stays as it is.
        literal_from = literal_from == args.size() ? literal_from : literal_from - 1;
        command.form = action->form;
        command.form_given = true;
    }
    if (const Flag *form = chosen[static_cast<std::size_t>(Group::form)]) {
        // Naming the same form twice, as in "verify --verify", is allowed.
        if (action != nullptr && action->form != static_cast<Form>(form->value)) {
            return refuse(std::string(action->word) + " and " + std::string(form->name) + " exclude each other");
        }
        command.form = static_cast<Form>(form->value);
        command.form_given = true;
    }
    if (const Flag *reading = chosen[static_cast<std::size_t>(Group::reading)]) {
        command.reading = static_cast<Reading>(reading->value);
    }
    command.header = chosen[static_cast<std::size_t>(Group::columns)] != nullptr;
    // Both settings only make sense for records of fields, so they are refused rather than
    // ignored. This waits until after the loop because --field may come later than either.
    if (command.field == 0 && (command.header || delimiter_given)) {
        return refuse(std::string(command.header ? "--header" : "--delimiter") + " needs --field");
    }

    if (operands.empty()) {
        return refuse("missing the scheme");
    }
    command.scheme = find(operands[0]);
    if (!command.scheme) {
        return refuse("unknown scheme " + quoted(operands[0]) + "; kelvorn --list shows them");
    }
    const std::string tag(command.scheme.tag());
    // The other readings follow the export's behaviour, so a scheme without one is refused here,
    // before any text is read.
    if (!command.scheme.info().exported() && command.reading != Reading::strict) {
        return refuse(tag + ": has no export, so it is read strictly only; drop --lax or --as-export");
    }
    // The first operand not yet used. Index 0 was the scheme; index 1 is the text, or with -f
    // already the mode.
    std::size_t next = 1;
    if (files.empty()) {
        if (operands.size() <= next) {
            return refuse(tag + ": missing the " + (command.form == Form::verify ? "code" : "text"));
        }
        const std::string_view text = operands[next];
        // Without "--" before it, "-" is standard input.
        const bool is_file = text == "-" && next < literal_from;
        // A text given on the command line is not split into fields. A "-" that stands for
        // standard input passes, as its lines can be.
        if (!is_file && command.field != 0) {
            return refuse(tag + ": --field reads the lines of files; give -f FILE, or - for standard input");
        }
        command.sources.push_back({is_file, text});
        ++next;
    }
    // Adds nothing when the text came from the operands, since that branch runs only without
    // files. The sources keep the order of the command line.
    for (const std::string_view file : files) {
        command.sources.push_back({true, file});
    }
    const bool takes_mode = command.scheme.info().kind == Kind::digits_with_mode;
    if (takes_mode) {
        if (operands.size() <= next) {
            return refuse(tag + R"(: missing the mode, "dr" or "sr")");
        }
        command.mode = operands[next++];
    }
    // For a scheme without a mode, "card 4111 dr" ends here, and the message adds that no mode is
    // taken. With -f the hint is left out, because the extra operand may as well be a text.
    if (operands.size() > next) {
        return refuse(tag + ": extra operand " + quoted(operands[next]) +
                      (takes_mode || !files.empty() ? "" : "; the scheme takes no mode"));
    }
    // The same mode holds for every text, so a wrong one is the command
    // line's fault, found before any text is read.
    if (takes_mode && check(command.scheme, {}, {command.mode, Reading::lax}).refusal == Refusal::bad_mode) {
        // The trial call has no data. It reads laxly because that reading accepts an empty text,
        // and it looks for the refusal of the mode alone, so the library remains the judge of
        // which modes exist.
        return refuse(tag + R"(: the mode must be "dr" or "sr")");
    }
    return {command, {}};
}

}  // namespace kelvorn::tool
