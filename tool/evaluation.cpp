#include "evaluation.hpp"

#include <cstring>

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

}  // namespace kelvorn::tool
