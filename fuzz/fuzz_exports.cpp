// Drives every export with arbitrary bytes. Every text, mode and output
// buffer lives in a heap block of exactly its size, so AddressSanitizer
// catches any read or write past it; results and output texts are checked
// against the plain model.
//
// Input layout: byte 0 picks the export and the variant, the rest is the text
// and, after the first 0x00 byte, the mode text.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "model/model.hpp"
#include "support/exports.hpp"

namespace {

using kelvorn::test::all_exports;

// A heap block holding exactly `bytes`, with or without a NUL after them.
std::unique_ptr<char[]> exact(const std::string &bytes, bool terminated)
{
    auto block = std::make_unique<char[]>(bytes.size() + (terminated ? 1 : 0));
    std::memcpy(block.get(), bytes.data(), bytes.size());
    if (terminated) {
        block[bytes.size()] = '\0';
    }
    return block;
}

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t index = data[0] % all_exports.size();
    const bool unterminated = (data[0] / all_exports.size()) % 2 == 1;
    const std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::size_t nul = rest.find('\0');
    const std::string text = rest.substr(0, nul);
    const std::string mode = nul == std::string::npos ? "dr" : rest.substr(nul + 1, rest.find('\0', nul + 1) - nul - 1);

    const kelvorn::test::Export &e = all_exports[index];

    // An unterminated text is only defined when it runs past the limit.
    if (unterminated && text.size() > e.limit) {
        const auto block = exact(text, false);
        char out[1] = {'x'};
        require((e.writes != nullptr ? e.writes(block.get(), out) : e.call(block.get())) == -1 && out[0] == 'x');
        return 0;
    }

    const kelvorn::model::Outcome expected = kelvorn::model::compute(e.ordinal, text, mode);
    const auto input = exact(text, true);
    if (e.moded != nullptr) {
        const auto mode_text = exact(mode, true);
        require(e.moded(input.get(), mode_text.get()) == expected.result);
    } else if (e.digits != nullptr) {
        require(e.digits(input.get()) == expected.result);
    } else {
        const std::string canaries(text.size() + 2, '\x5A');
        const auto out = exact(canaries, false);
        require(e.writes(input.get(), out.get()) == expected.result);
        const std::string written(out.get(), text.size() + 2);
        require(written == (expected.result == 0 ? expected.output + '\0' : canaries));

        // In place, in a block of exactly n + 2 bytes.
        const auto in_place = exact(text + '\0' + '\x5A', false);
        require(e.writes(in_place.get(), in_place.get()) == expected.result);
        require(std::string(in_place.get(), text.size() + 2) ==
                (expected.result == 0 ? expected.output + '\0' : text + '\0' + '\x5A'));
    }
    return 0;
}
