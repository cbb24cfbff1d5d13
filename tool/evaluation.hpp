// One text through the core: fed in pieces as it is read, with what a
// message about it needs kept on the way, never the text itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <kelvorn/kelvorn.hpp>

#include "command.hpp"

namespace kelvorn::tool {

// What one text, or code, comes to.
struct Outcome {
    Refusal refusal = Refusal::none;
    std::uint64_t position = 0;  // of the byte to blame, from 1; 0 when no byte is
    unsigned char byte = 0;      // that byte
    std::uint64_t length = 0;    // of the text, in bytes
    std::string check;           // the check's characters, unless verifying
    std::string code;            // the text to print in place of the one read, when `written`
    bool written = false;        // an identifier's code, or a compacted or formatted text
    bool valid = false;          // under --verify
    std::string message;         // why it was refused, in the library's words

    [[nodiscard]] bool refused() const { return refusal != Refusal::none; }
};

// A text fed in pieces, as it is read.
class Evaluation {
public:
    Evaluation(Scheme scheme, const Command &command);

    void feed(std::string_view piece) { stream_.feed(piece); }
    [[nodiscard]] Outcome finish() const;

private:
    Stream stream_;
    Scheme scheme_;
    Options options_;
    bool verifying_;
    Form form_;
};

// A text at hand whole, through the core's one-call path: each text costs
// one call and no Stream.
class Judge {
public:
    Judge(Scheme scheme, const Command &command);

    [[nodiscard]] Outcome operator()(std::string_view text);

    // Whether the text is a valid complete code, read as the command reads.
    [[nodiscard]] bool is_valid_code(std::string_view text) const { return verify(scheme_, text, options_).valid; }

private:
    Scheme scheme_;
    const Command *command_;
    Options options_;
};

}  // namespace kelvorn::tool
