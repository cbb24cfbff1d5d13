// The fields of a record, read as its lines arrive, in pieces of any size:
// the chosen field's text is handed on, without its quotes, and nothing is
// held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelvorn::tool {

// Fields split at a delimiter byte, read as CSV (RFC 4180) has them,
// whatever the delimiter: spreadsheets quote the same way with ";" or a tab.
// A field that begins with a quote ends at the next lone quote, and may
// hold the delimiter and line ends; two quotes inside it stand for one. A
// quote elsewhere is a byte like any other.
class Fields {
public:
    Fields(std::size_t chosen, char delimiter) : chosen_(chosen), delimiter_(delimiter) {}

    // A new record begins.
    void start()
    {
        number_ = 1;
        state_ = State::field_start;
    }

    // Reads a piece of the record, calling `take` with the pieces of the
    // chosen field's text.
    template <typename Take>
    void feed(std::string_view piece, Take &&take)
    {
        while (!piece.empty()) {
            const bool chosen = number_ == chosen_;
            switch (state_) {
            case State::field_start:
                if (piece.front() == '"') {
                    state_ = State::quoted;
                    piece.remove_prefix(1);
                    continue;
                }
                state_ = State::unquoted;
                continue;
            case State::unquoted: {
                const std::size_t end = piece.find(delimiter_);
                if (chosen) {
                    take(piece.substr(0, end));
                }
                if (end == std::string_view::npos) {
                    return;
                }
                ++number_;
                state_ = State::field_start;
                piece.remove_prefix(end + 1);
                continue;
            }
            case State::quoted: {
                const std::size_t quote = piece.find('"');
                if (chosen) {
                    take(piece.substr(0, quote));
                }
                if (quote == std::string_view::npos) {
                    return;
                }
                state_ = State::quote;
                piece.remove_prefix(quote + 1);
                continue;
            }
            case State::quote:
                if (piece.front() == '"') {
                    if (chosen) {
                        take(piece.substr(0, 1));
                    }
                    state_ = State::quoted;
                    piece.remove_prefix(1);
                    continue;
                }
                // The quotes have closed; anything before the delimiter
                // still belongs to the field.
                state_ = State::unquoted;
                continue;
            }
        }
    }

    // Whether a quoted field is open: a line end then belongs to it, and
    // the record goes on; at the end of the input, its quote is not closed.
    [[nodiscard]] bool in_quotes() const { return state_ == State::quoted; }

    // The fields the record has, once it has ended.
    [[nodiscard]] std::size_t count() const { return number_; }

private:
    enum class State : std::uint8_t {
        field_start,
        unquoted,
        quoted,
        quote,  // a quote inside quotes: the end of them, or the first of two
    };

    std::size_t chosen_;
    char delimiter_;
    std::size_t number_ = 1;
    State state_ = State::field_start;
};

}  // namespace kelvorn::tool
