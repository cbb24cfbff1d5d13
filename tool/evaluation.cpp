/*
 * Turns one text and a command's form into an Outcome, by two routes. Evaluation feeds a Stream
 * piece by piece and reads the result once at the end; Judge takes a whole text and calls the core
 * directly. Both copy refusal, position and byte across, and add a message only when the text was
 * refused, so a code that is merely invalid has none.
 */
#include "evaluation.hpp"

#include <utility>

namespace kelvorn::tool {

// The stream is initialised before options_, in member order, so its options are built from the
// command and not from that member.
Evaluation::Evaluation(Scheme scheme, const Command &command)
    : stream_(scheme, {command.mode, command.reading}, command.form == Form::verify ? Fed::code : Fed::data),
      scheme_(scheme), options_{command.mode, command.reading}, verifying_(command.form == Form::verify),
      form_(command.form)
{
}

Outcome Evaluation::finish() const
{
    Outcome outcome;
    outcome.length = stream_.bytes_fed();
    if (form_ == Form::compact || form_ == Form::format) {
        outcome.refusal = Refusal::too_long;  // a line longer than the reader holds is no identifier
    } else if (verifying_) {
        const Verdict verdict = stream_.verify();
        outcome.refusal = verdict.refusal;
        outcome.position = verdict.position;
        outcome.byte = verdict.byte;
        outcome.valid = verdict.valid;
    } else {
        const Check check = stream_.check();
        outcome.refusal = check.refusal;
        outcome.position = check.position;
        outcome.byte = check.byte;
        outcome.check = check.text();
    }
    if (outcome.refused()) {
        // Only the length of so long a text is known, not its bytes.
        outcome.message = detail::explain_text(scheme_, outcome.refusal, outcome.position, outcome.byte, {},
                                               outcome.length, options_, verifying_ ? Fed::code : Fed::data)
                              .view();
    }
    return outcome;
}

// Keeps the command's address, not a copy, so the command must outlive the Judge.
Judge::Judge(Scheme scheme, const Command &command)
    : scheme_(scheme), command_(&command), options_{command.mode, command.reading}
{
}

Outcome Judge::operator()(std::string_view text)
{
    Outcome outcome;
    outcome.length = text.size();
    if (command_->form == Form::compact || command_->form == Form::format) {
        // Room for the output before it is cut to the size written: 16 bytes of text get 16 + 4 +
        // 1 = 21, and an empty text still gets 1.
        outcome.code.resize(text.size() + text.size() / 4 + 1);
        const Completion written = command_->form == Form::compact ? compact(scheme_, text, outcome.code)
                                                                   : format(scheme_, text, outcome.code);
        outcome.code.resize(written.size);
        // Tells the caller to print the code as it stands; refusal stays none on this path, so
        // these forms are never refused here.
        outcome.written = true;
        return outcome;
    }
    if (command_->form == Form::verify) {
        const Verdict verdict = verify(scheme_, text, options_);
        outcome.refusal = verdict.refusal;
        outcome.position = verdict.position;
        outcome.byte = verdict.byte;
        outcome.valid = verdict.valid;
        if (outcome.refused()) {
            outcome.message = explain(scheme_, text, verdict, options_).view();
        }
    } else {
        const Check result = check(scheme_, text, options_);
        outcome.refusal = result.refusal;
        outcome.position = result.position;
        outcome.byte = result.byte;
        outcome.check = result.text();
        if (outcome.refused()) {
            outcome.message = explain(scheme_, text, result, options_).view();
        }
        // An identifier's code is its data compacted, with the check in its
        // place; the core writes it.
        if (result && command_->form == Form::complete && scheme_.info().identifier) {
            outcome.code.resize(text.size() + 2);
            // The inner call fills the two-bytes-longer buffer first, then the resize trims it to
            // what was written.
            outcome.code.resize(complete(scheme_, text, outcome.code, options_).size);
            outcome.written = true;
        }
    }
    return outcome;
}

}  // namespace kelvorn::tool
