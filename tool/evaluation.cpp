#include "evaluation.hpp"

#include <cstring>
#include <utility>

namespace kelvorn::tool {

Evaluation::Evaluation(Scheme scheme, const Command &command)
    : stream_(scheme, {command.mode, command.reading}, command.form == Form::verify ? Fed::code : Fed::data),
      verifying_(command.form == Form::verify), as_export_(command.reading == Reading::as_export)
{
}

void Evaluation::feed(std::string_view piece)
{
    if (piece.empty()) {
        return;
    }
    const std::uint64_t start = stream_.bytes_fed();
    stream_.feed(piece);
    if (as_export_ && nul_ == 0) {
        if (const void *nul = std::memchr(piece.data(), '\0', piece.size()); nul != nullptr) {
            nul_ = start + static_cast<std::uint64_t>(static_cast<const char *>(nul) - piece.data()) + 1;
        }
    }
    if (const std::uint64_t refused = stream_.refused_byte(); refused != 0 && refused != noted_position_) {
        if (const auto byte = byte_at(refused, piece, start)) {
            noted_position_ = refused;
            noted_byte_ = *byte;
        }
    }
    const auto last = [&](std::size_t back) { return static_cast<unsigned char>(piece[piece.size() - back]); };
    tail_ = {piece.size() >= 2 ? last(2) : tail_[1], last(1)};
}

std::optional<unsigned char> Evaluation::byte_at(std::uint64_t position, std::string_view piece,
                                                 std::uint64_t start) const
{
    if (position > start && position - start <= piece.size()) {
        return static_cast<unsigned char>(piece[position - start - 1]);
    }
    if (position >= 1 && position <= start && start - position < tail_.size()) {
        return tail_[1 - (start - position)];
    }
    return std::nullopt;
}

Outcome Evaluation::finish() const
{
    Outcome outcome;
    outcome.length = stream_.bytes_fed();
    if (verifying_) {
        const Verdict verdict = stream_.verify();
        outcome.refusal = verdict.refusal;
        outcome.position = verdict.position;
        outcome.valid = verdict.valid;
    } else {
        const Check check = stream_.check();
        outcome.refusal = check.refusal;
        outcome.position = check.position;
        outcome.check = check.character;
    }
    if (outcome.position != 0) {
        outcome.byte = outcome.position == noted_position_ ? noted_byte_
                                                           : byte_at(outcome.position, {}, outcome.length).value_or(0);
    }
    // A host hands the export a C text, which ends at its first NUL: no
    // export can be given this one.
    if (as_export_ && nul_ != 0) {
        return {Refusal::none, true, nul_, 0, outcome.length};
    }
    return outcome;
}

namespace {

// The scheme at index `at` of the registry, bound at compile time.
template <std::size_t at>
Check check_whole(std::string_view text, const Options &options)
{
    return check(*std::get<at>(registry), text, options);
}

// A valid code shows itself by its data's check: the data accepted as it
// stands, and the check character the one computed. Any other code is left
// to the core's verify, which finds the refusal and its position.
template <std::size_t at>
Verdict verify_whole(std::string_view code, const Options &options, std::string &scratch)
{
    const auto &entry = *std::get<at>(registry);
    if (code.size() >= 2) {
        const std::size_t index = check_index(place_of(entry.data), code.size());
        std::string_view data = code.substr(0, index);
        if (index + 1 != code.size()) {
            scratch.assign(data);
            scratch.append(code.substr(index + 1));
            data = scratch;
        }
        if (const Check result = check(entry, data, options); result && result.character == code[index]) {
            return {Refusal::none, 0, true};
        }
    }
    return verify(entry, code, options);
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

constexpr auto checks = whole_checks(std::make_index_sequence<scheme_count>{});
constexpr auto verifies = whole_verifies(std::make_index_sequence<scheme_count>{});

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
    const std::string at = " at position " + std::to_string(outcome.position);
    if (outcome.holds_nul) {
        return "the " + noun + " holds a NUL byte" + at;
    }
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
        return '"' + shown(outcome.byte) + '"' + at + " is not a " + std::string(scheme.character_set) + " character";
    default:
        break;
    }
    return std::string(describe(outcome.refusal));
}

Judge::Judge(Scheme scheme, const Command &command)
    : scheme_(scheme), command_(&command), options_{command.mode, command.reading}, checks_(checks.at(scheme.index())),
      verifies_(verifies.at(scheme.index()))
{
}

Outcome Judge::operator()(std::string_view text)
{
    if (command_->reading == Reading::as_export) {
        Evaluation evaluation(scheme_, *command_);
        evaluation.feed(text);
        return evaluation.finish();
    }
    Outcome outcome;
    outcome.length = text.size();
    if (command_->form == Form::verify) {
        const Verdict verdict = verifies_(text, options_, scratch_);
        outcome.refusal = verdict.refusal;
        outcome.position = verdict.position;
        outcome.valid = verdict.valid;
    } else {
        const Check result = checks_(text, options_);
        outcome.refusal = result.refusal;
        outcome.position = result.position;
        outcome.check = result.character;
    }
    if (outcome.position != 0 && outcome.position <= text.size()) {
        outcome.byte = static_cast<unsigned char>(text[outcome.position - 1]);
    }
    return outcome;
}

}  // namespace kelvorn::tool
