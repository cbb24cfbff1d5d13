// Drives kelvorn_ext with arbitrary bytes: every scheme, reading and mode,
// data of any length, output buffers of the right size and too small. The
// data, the mode, the buffer and the batch arrays each live in a heap block
// of exactly their size, so AddressSanitizer catches any access past a given
// length or size; results, positions and output are checked against the C++
// API the library is built on.
//
// Input layout: byte 0 picks the scheme, byte 1 the reading, the mode and how
// much room the buffer lacks; the rest is the data.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kelvorn/kelvorn.hpp"
#include "kelvorn_ext.h"

namespace {

using namespace kelvorn;

std::unique_ptr<char[]> exact(const std::string &bytes)
{
    auto block = std::make_unique<char[]>(bytes.size());
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

std::int32_t expected_check(const Scheme &scheme, const Check &check)
{
    if (!check) {
        return -static_cast<std::int32_t>(check.refusal);
    }
    return scheme.info().kind == Kind::characters ? static_cast<unsigned char>(check.characters[0]) : check.value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const Scheme scheme = all_schemes[data[0] % scheme_count];
    const auto reading = static_cast<std::int32_t>(data[1] % 3);
    static const char *const modes[] = {nullptr, "dr", "sr", "d"};
    const char *mode = modes[(data[1] / 3) % 4];
    const std::size_t lacking = (data[1] / 12) % 3;  // bytes short of length + 2
    const std::string text(reinterpret_cast<const char *>(data + 2), size - 2);
    const auto length = static_cast<std::int32_t>(text.size());
    const Options options{mode != nullptr ? mode : "", static_cast<Reading>(reading)};
    const std::int32_t number = scheme.ordinal();

    const auto block = exact(text);
    std::unique_ptr<char[]> mode_block;
    if (mode != nullptr) {
        mode_block = exact(std::string(mode) + '\0');
    }
    std::int32_t position = -1;

    const Check check = kelvorn::check(scheme, text, options);
    const std::int32_t checked = kelvorn_check(number, block.get(), length, mode_block.get(), reading, &position);
    require(checked == expected_check(scheme, check) && position == static_cast<std::int32_t>(check.position));

    const Verdict verdict = kelvorn::verify(scheme, text, options);
    const std::int32_t verified = kelvorn_verify(number, block.get(), length, mode_block.get(), reading, &position);
    require(verified == (verdict.refusal == Refusal::none ? std::int32_t{verdict.valid}
                                                          : -static_cast<std::int32_t>(verdict.refusal)));
    require(position == static_cast<std::int32_t>(verdict.position));

    // The buffer: the core's code and a NUL serve exactly; fewer bytes are
    // no room, and untouched. (The code is not always the text and one
    // character: two check digits, an identifier compacted, the export's
    // text cut at a NUL.)
    std::string code(text.size() + 3, '\0');
    const Completion done = kelvorn::complete(scheme, text, code, options);
    code.resize(done.size);
    const std::string canaries((done ? code.size() + 1 : text.size() + 3) - lacking, '\x5A');
    const auto out = exact(canaries);
    const std::int32_t completed = kelvorn_complete(number, block.get(), length, mode_block.get(), reading, out.get(),
                                                    static_cast<std::int32_t>(canaries.size()), &position);
    const std::string written(out.get(), canaries.size());
    if (!check) {
        require(!done && completed == checked && written == canaries);
    } else if (lacking > 0) {
        require(completed == KELVORN_NO_ROOM && written == canaries);
    } else {
        require(done && completed == static_cast<std::int32_t>(code.size()) && written == code + '\0');
    }

    // The data cut into pieces at its NUL bytes, as a batch.
    std::vector<std::int32_t> lengths;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\0') {
            lengths.push_back(static_cast<std::int32_t>(i - start));
            start = i;
        }
    }
    const auto count = static_cast<std::int32_t>(lengths.size());
    const auto length_block = exact(std::string(reinterpret_cast<const char *>(lengths.data()), 4 * lengths.size()));
    const auto results = exact(std::string(4 * lengths.size(), '\0'));
    require(kelvorn_check_many(number, block.get(), reinterpret_cast<const std::int32_t *>(length_block.get()), count,
                               mode_block.get(), reading, reinterpret_cast<std::int32_t *>(results.get())) == count);
    start = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        std::int32_t result;
        std::memcpy(&result, results.get() + 4 * i, 4);
        const std::string piece = text.substr(start, static_cast<std::size_t>(lengths[i]));
        require(result == expected_check(scheme, kelvorn::check(scheme, piece, options)));
        start += piece.size();
    }

    // The one-byte batch forms: the data as texts joined by its NULs, and as
    // slots of a width the data picks, each text ending at its first NUL.
    const auto verdict_of = [&](std::string_view code) {
        const Verdict v = kelvorn::verify(scheme, code, options);
        return v.refusal == Refusal::none ? std::int32_t{v.valid} : -static_cast<std::int32_t>(v.refusal);
    };
    std::vector<std::string_view> joined;
    for (std::size_t from = 0;;) {
        const std::size_t nul = text.find('\0', from);
        joined.push_back(std::string_view(text).substr(from, nul == std::string::npos ? nul : nul - from));
        if (nul == std::string::npos) {
            break;
        }
        from = nul + 1;
    }
    const auto joined_count = static_cast<std::int32_t>(joined.size());
    auto bytes = exact(std::string(joined.size(), '\x5A'));
    auto *signed_bytes = reinterpret_cast<std::int8_t *>(bytes.get());
    require(kelvorn_check_joined(number, block.get(), length, joined_count, mode_block.get(), reading, signed_bytes) ==
            joined_count);
    for (std::size_t i = 0; i < joined.size(); ++i) {
        require(signed_bytes[i] == expected_check(scheme, kelvorn::check(scheme, joined[i], options)));
    }
    require(kelvorn_verify_joined(number, block.get(), length, joined_count, mode_block.get(), reading, signed_bytes) ==
            joined_count);
    for (std::size_t i = 0; i < joined.size(); ++i) {
        require(signed_bytes[i] == verdict_of(joined[i]));
    }
    const std::size_t width = text.empty() ? 1 : 1 + static_cast<unsigned char>(text[0]) % 24;
    const std::size_t slots = text.size() / width;
    bytes = exact(std::string(slots, '\x5A'));
    signed_bytes = reinterpret_cast<std::int8_t *>(bytes.get());
    const auto slot_text = [&](std::size_t i) {
        const std::string_view slot = std::string_view(text).substr(i * width, width);
        return slot.substr(0, slot.find('\0'));
    };
    const auto slot_block = exact(text.substr(0, slots * width));
    require(kelvorn_check_fixed(number, slot_block.get(), static_cast<std::int32_t>(width),
                                static_cast<std::int32_t>(slots), mode_block.get(), reading,
                                signed_bytes) == static_cast<std::int32_t>(slots));
    for (std::size_t i = 0; i < slots; ++i) {
        require(signed_bytes[i] == expected_check(scheme, kelvorn::check(scheme, slot_text(i), options)));
    }
    require(kelvorn_verify_fixed(number, slot_block.get(), static_cast<std::int32_t>(width),
                                 static_cast<std::int32_t>(slots), mode_block.get(), reading,
                                 signed_bytes) == static_cast<std::int32_t>(slots));
    for (std::size_t i = 0; i < slots; ++i) {
        require(signed_bytes[i] == verdict_of(slot_text(i)));
    }
    return 0;
}
