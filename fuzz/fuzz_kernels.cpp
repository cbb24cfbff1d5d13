// Drives the engines that have kernels with arbitrary bytes and compares
// their runs (kernels for whole blocks, then the scalar loop) with the
// scalar loop alone: the sums modulo the divisor and the check values,
// read laxly, and strictly up to the first byte that is no digit.
//
// Input layout: byte 0 picks the engine, byte 1 how many digits of data come
// before the run (which moves the classes it starts in) and how far the run
// stands from a 16-byte boundary; the rest is the run. Short inputs are
// repeated to a few kilobytes now and then, so that runs reach the kernels'
// larger sums.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "kelvorn/kelvorn.hpp"

namespace {

using namespace kelvorn;

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

template <std::size_t period>
bool same_sums(const detail::WeightsFromRight<period> &engine,
               const typename detail::WeightsFromRight<period>::State &a,
               const typename detail::WeightsFromRight<period>::State &b)
{
    const auto divisor = static_cast<std::uint32_t>(engine.finish.divisor);
    bool same = true;
    for (std::size_t i = 0; i < period; ++i) {
        same = same && a.digits[i] % divisor == b.digits[i] % divisor;
        if (engine.fold == detail::Fold::digit_sum) {
            same = same && a.large[i] % divisor == b.large[i] % divisor;
        }
    }
    return same;
}

bool same_sums(const detail::RisingWeights &engine, const detail::RisingWeights::State &a,
               const detail::RisingWeights::State &b)
{
    const auto divisor = static_cast<std::uint32_t>(engine.finish.divisor);
    return a.running % divisor == b.running % divisor && a.sum % divisor == b.sum % divisor;
}

bool same_sums(const detail::DecimalRemainder & /*engine*/, const detail::DecimalRemainder::State &a,
               const detail::DecimalRemainder::State &b)
{
    return a.row == b.row;
}

template <typename E>
void compare(const E &engine, std::size_t before, std::string_view text)
{
    typename E::State start{};
    const std::string digits(before, '7');
    engine.add_text_scalar(start, 0, digits);

    typename E::State run = start;
    typename E::State scalar = start;
    engine.add_text(run, before, text);
    engine.add_text_scalar(scalar, before, text);
    require(same_sums(engine, run, scalar));
    for (const detail::Mode mode : {detail::Mode::remainder, detail::Mode::complement}) {
        require(engine.check_value(run, before + text.size(), mode) ==
                engine.check_value(scalar, before + text.size(), mode));
    }

    std::size_t leading = 0;
    while (leading < text.size() && text[leading] >= '0' && text[leading] <= '9') {
        ++leading;
    }
    require(detail::leading_digits(text) == leading);
    typename E::State strict = start;
    typename E::State strict_scalar = start;
    require(engine.add_digits(strict, before, text) == leading);
    engine.add_text_scalar(strict_scalar, before, text.substr(0, leading));
    require(same_sums(engine, strict, strict_scalar));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    std::string text(reinterpret_cast<const char *>(data + 2), size - 2);
    if ((data[1] & 0x80) != 0 && !text.empty()) {
        while (text.size() < 4000) {
            text += text;
        }
    }
    const std::size_t before = data[1] % 7;
    const std::size_t offset = (data[1] / 7) % 16;
    // The run at the end of a heap block of its own, `offset` bytes past
    // the block's 16-byte alignment, so that AddressSanitizer sees any read
    // past it.
    auto block = std::make_unique<char[]>(offset + text.size());
    std::memcpy(block.get() + offset, text.data(), text.size());
    const std::string_view run(block.get() + offset, text.size());
    switch (data[0] % 8) {
    case 0:
        compare(detail::engines::luhn, before, run);
        break;
    case 1:
        compare(detail::engines::mod10_weights21, before, run);
        break;
    case 2:
        compare(detail::engines::mod10_weights31, before, run);
        break;
    case 3:
        compare(detail::engines::weights12, before, run);
        break;
    case 4:
        compare(detail::engines::mod11_weights2to7, before, run);
        break;
    case 5:
        compare(detail::engines::mod11_weights_rising, before, run);
        break;
    case 6:
        compare(detail::engines::mod7, before, run);
        break;
    default:
        compare(detail::engines::mod9, before, run);
        break;
    }
    return 0;
}
