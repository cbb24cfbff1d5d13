/*
 * Brings one text to an Outcome by either of two routes, and words its refusal. Evaluation passes
 * pieces to a Stream and reads the result once, in finish(), for text that does not come whole;
 * Judge takes a whole text and makes one call through a function pointer picked for the scheme.
 * The pointers come from two tables built at compile time and indexed by the scheme. explain()
 * works from the finished Outcome, so the byte, position and length it may quote have to be stored
 * there.
 */
#include "evaluation.hpp"

#include <utility>

namespace kelvorn::tool {

// The stream has to know before the first feed() whether the pieces end in data or hold a check
// character too, so that is settled here from the form.
Evaluation::Evaluation(Scheme scheme, const Command &command)
    : stream_(scheme, {command.mode, command.reading}, command.form == Form::verify ? Fed::code : Fed::data),
      verifying_(command.form == Form::verify), form_(command.form)
{
}

Outcome Evaluation::finish() const
{
    Outcome outcome;
    outcome.length = stream_.bytes_fed();
    // For these two forms the stream's own result is not consulted. Only run_lines gets here with
    // them: run_records holds the whole field and gives it to a Judge.
    if (form_ == Form::compact || form_ == Form::format) {
        outcome.refusal = Refusal::too_long;  // a line longer than the reader holds is no identifier
        return outcome;
    }
    if (verifying_) {
        const Verdict verdict = stream_.verify();
        outcome.refusal = verdict.refusal;
        outcome.position = verdict.position;
        outcome.byte = verdict.byte;
        outcome.valid = verdict.valid;
    } else {
        // `written` stays false: when completing, run_lines has already put the pieces out through
        // CodeWriter and needs only the check to end the code.
        const Check check = stream_.check();
        outcome.refusal = check.refusal;
        outcome.position = check.position;
        outcome.byte = check.byte;
        outcome.check = check.text();
    }
    return outcome;
}

namespace {

// The scheme at index `at` of the registry, bound at compile time.
template <std::size_t at>
Check check_whole(std::string_view text, const Options &options)
{
    return check(entry_at<at>(), text, options);
}

template <std::size_t at>
Verdict verify_whole(std::string_view code, const Options &options)
{
    return verify(entry_at<at>(), code, options);
}

template <std::size_t... at>
constexpr std::array<Judge::Checks, scheme_count> whole_checks(std::index_sequence<at...> /*indices*/)
{
    return {&check_whole<at>...};
}

template <std::size_t... at>
constexpr std::array<Judge::Verifies, scheme_count> whole_verifies(std::index_sequence<at...> /*indices*/)
{
    return {&verify_whole<at>...};
}

// The index sequence counts up from 0, so slot n holds the function bound to registry entry n.
// Judge relies on this when it looks up scheme.index().
constexpr auto checks = whole_checks(std::make_index_sequence<scheme_count>{});
constexpr auto verifies = whole_verifies(std::make_index_sequence<scheme_count>{});

// A byte as it can stand between quotes in a message: a line feed, 10, gives 10 / 16 = 0 and 10 %
// 16 = 10, so \x0A. The backslash is escaped as well, so that a typed \x0A reads differently.
std::string shown(unsigned char byte)
{
    const auto c = static_cast<char>(byte);
    if (c == '"' || c == '\\') {
        return {'\\', c};
    }
    if (byte >= 0x20 && byte < 0x7F) {
        return {c};
    }
    constexpr std::string_view hex = "0123456789ABCDEF";
    return {'\\', 'x', hex[byte / 16], hex[byte % 16]};
}

}  // namespace

std::string explain(const Outcome &outcome, const SchemeInfo &scheme, const Command &command)
{
    const bool verifying = command.form == Form::verify;
    const std::string noun = verifying ? "code" : "text";
    // Built for every refusal but used only where a byte is to blame; elsewhere the position may
    // be 0.
    const std::string at = " at position " + std::to_string(outcome.position);
    switch (outcome.refusal) {
    case Refusal::too_long: {
        // A code holds its check character as well as the data.
        const std::uint64_t limit =
            (command.reading == Reading::as_export ? scheme.export_limit : scheme.data_limit) + (verifying ? 1 : 0);
        return "the " + noun + " has " + std::to_string(outcome.length) + " bytes; at most " + std::to_string(limit) +
               " are accepted";
    }
    case Refusal::not_a_digit:
        return '"' + shown(outcome.byte) + '"' + at + " is not a digit";
    case Refusal::empty:
        return "the " + noun + " is empty";
    case Refusal::not_in_set:
        if (scheme.character_set.empty()) {
            return '"' + shown(outcome.byte) + '"' + at + " is not a character the scheme takes there";
        }
        return '"' + shown(outcome.byte) + '"' + at + " is not a " + std::string(scheme.character_set) + " character";
    default:
        break;
    }
    return std::string(describe(outcome.refusal));
}

// Keeps a pointer to the command, which must therefore outlive the Judge.
Judge::Judge(Scheme scheme, const Command &command)
    : scheme_(scheme), command_(&command), options_{command.mode, command.reading}, checks_(checks.at(scheme.index())),
      verifies_(verifies.at(scheme.index()))
{
}

Outcome Judge::operator()(std::string_view text)
{
    Outcome outcome;
    outcome.length = text.size();
    if (command_->form == Form::compact || command_->form == Form::format) {
        outcome.code.resize(text.size() + text.size() / 4 + 1);
        const Completion written = command_->form == Form::compact ? compact(scheme_, text, outcome.code)
                                                                   : format(scheme_, text, outcome.code);
        outcome.code.resize(written.size);
        outcome.written = true;
        return outcome;
    }
    if (command_->form == Form::verify) {
        const Verdict verdict = verifies_(text, options_);
        outcome.refusal = verdict.refusal;
        outcome.position = verdict.position;
        outcome.byte = verdict.byte;
        outcome.valid = verdict.valid;
    } else {
        const Check result = checks_(text, options_);
        outcome.refusal = result.refusal;
        outcome.position = result.position;
        outcome.byte = result.byte;
        outcome.check = result.text();
        // An identifier's code is its data compacted, with the check in its
        // place; the core writes it.
        if (result && command_->form == Form::complete && scheme_.info().identifier) {
            outcome.code.resize(text.size() + 2);
            // The call runs first and fills the buffer at its full size; the resize then cuts it
            // to the size reported. Other schemes leave `written` false, and the caller joins data
            // and check itself.
            outcome.code.resize(complete(scheme_, text, outcome.code, options_).size);
            outcome.written = true;
        }
    }
    return outcome;
}

}  // namespace kelvorn::tool
