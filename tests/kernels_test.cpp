// The data-parallel kernels against the scalar engines they stand in for:
// every engine that has kernels, over random digits at every alignment and
// every length up to a few blocks, at lengths around every block boundary,
// with a refused byte at every position of a block, and read laxly with
// bytes that are no digit (those next to the digits among them). The sums
// are compared modulo the divisor, and so are the check values.
//
// Built twice: as it is, and with KELVORN_SCALAR_ONLY, where the engines'
// runs are the scalar loop alone and the kernels are not compiled.

#include <gtest/gtest.h>

#include <kelvorn/kelvorn.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kelvorn::test {
namespace {

using detail::DecimalRemainder;
using detail::RisingWeights;
using detail::WeightsFromRight;

// A state as its remainders: what the check values depend on.
template <std::size_t period>
std::vector<std::uint32_t> residues(const WeightsFromRight<period> &engine,
                                    const typename WeightsFromRight<period>::State &state)
{
    const auto divisor = static_cast<std::uint32_t>(engine.finish.divisor);
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < period; ++i) {
        out.push_back(state.digits[i] % divisor);
        // Only a folding scheme weighs its large digits.
        out.push_back(engine.fold == detail::Fold::digit_sum ? state.large[i] % divisor : 0);
    }
    return out;
}

std::vector<std::uint32_t> residues(const RisingWeights &engine, const RisingWeights::State &state)
{
    const auto divisor = static_cast<std::uint32_t>(engine.finish.divisor);
    return {state.running % divisor, state.sum % divisor};
}

std::vector<std::uint32_t> residues(const DecimalRemainder & /*engine*/, const DecimalRemainder::State &state)
{
    return {state.row};
}

// One engine with kernels, by name for messages.
template <typename E>
struct Case {
    const char *name;
    const E &engine;
};

// Runs `each(case)` for every engine that has kernels.
template <typename Each>
void for_each_engine(Each each)
{
    each(Case<WeightsFromRight<2>>{"luhn", detail::engines::luhn});
    each(Case<WeightsFromRight<2>>{"weights 2-1", detail::engines::mod10_weights21});
    each(Case<WeightsFromRight<2>>{"weights 3-1", detail::engines::mod10_weights31});
    each(Case<WeightsFromRight<2>>{"weights 1-2", detail::engines::weights12});
    each(Case<WeightsFromRight<6>>{"weights 2-7", detail::engines::mod11_weights2to7});
    each(Case<RisingWeights>{"rising weights", detail::engines::mod11_weights_rising});
    each(Case<DecimalRemainder>{"mod 7", detail::engines::mod7});
    each(Case<DecimalRemainder>{"mod 9", detail::engines::mod9});
}

// The digits from the start, one byte at a time.
std::size_t plain_leading_digits(std::string_view text)
{
    std::size_t count = 0;
    while (count < text.size() && text[count] >= '0' && text[count] <= '9') {
        ++count;
    }
    return count;
}

// The engine's run (kernels and scalar loop) and its scalar loop alone agree
// on `text`, added after `before` (which the scalar loop adds for both):
// laxly all of it, strictly its digits up to the first byte that is none.
template <typename E>
void agree(const Case<E> &c, std::string_view before, std::string_view text, const std::string &context)
{
    const E &engine = c.engine;
    typename E::State start{};
    engine.add_text_scalar(start, 0, before);
    const std::uint64_t index = before.size();

    typename E::State run = start;
    typename E::State scalar = start;
    engine.add_text(run, index, text);
    engine.add_text_scalar(scalar, index, text);
    ASSERT_EQ(residues(engine, run), residues(engine, scalar)) << c.name << " laxly, " << context;
    const std::uint64_t length = index + text.size();
    for (const detail::Mode mode : {detail::Mode::remainder, detail::Mode::complement}) {
        ASSERT_EQ(engine.check_value(run, length, mode), engine.check_value(scalar, length, mode))
            << c.name << " laxly, " << context;
    }

    const std::size_t digits = plain_leading_digits(text);
    ASSERT_EQ(detail::leading_digits(text), digits) << context;
    typename E::State strict = start;
    typename E::State strict_scalar = start;
    ASSERT_EQ(engine.add_digits(strict, index, text), digits) << c.name << " strictly, " << context;
    engine.add_text_scalar(strict_scalar, index, text.substr(0, digits));
    ASSERT_EQ(residues(engine, strict), residues(engine, strict_scalar)) << c.name << " strictly, " << context;
}

std::string random_digits(std::mt19937 &random, std::size_t size)
{
    std::string text(size, '0');
    for (char &c : text) {
        c = static_cast<char>('0' + random() % 10);
    }
    return text;
}

// Every alignment of the data in memory, 0 to 63, for every length from 0
// to 300.
TEST(Kernels, AgreeAtEveryAlignmentAndShortLength)
{
    std::mt19937 random(31);
    const std::string digits = random_digits(random, 64 + 300);
    for_each_engine([&](const auto &c) {
        for (std::size_t alignment = 0; alignment < 64; ++alignment) {
            for (std::size_t length = 0; length <= 300; ++length) {
                agree(c, {}, std::string_view(digits).substr(alignment, length),
                      "alignment " + std::to_string(alignment) + ", length " + std::to_string(length));
            }
        }
    });
}

// Around every boundary of a block (16 bytes) and of a unit (48) up to
// 4,096 bytes, and beyond: where the byte sums widen (28 units) and the
// word sums spill (28 * 256 units), where the rising sums' pieces end (112
// blocks) and their chunks (16,384 bytes); each after data of several
// lengths, which moves the classes the run starts in.
TEST(Kernels, AgreeAroundBlockBoundaries)
{
    std::mt19937 random(32);
    const std::string digits = random_digits(random, 3 * 16384 + 100);
    std::vector<std::size_t> lengths;
    for (std::size_t boundary = 16; boundary <= 4096; boundary += 16) {
        for (std::size_t near = boundary - 2; near <= boundary + 2; ++near) {
            lengths.push_back(near);
        }
    }
    for (const std::size_t boundary : {28 * 48, 112 * 16, 16384, 2 * 16384, 3 * 16384}) {
        for (std::size_t near = boundary - 17; near <= boundary + 17; ++near) {
            lengths.push_back(near);
        }
    }
    lengths.push_back(28 * 256 * 48 + 5);           // word sums spilled once
    std::string nines(28 * 256 * 48 * 2 + 7, '9');  // the largest sums the lanes hold
    for_each_engine([&](const auto &c) {
        for (const std::size_t before : {0, 1, 5}) {
            for (const std::size_t length : lengths) {
                const std::string_view text = length + before <= digits.size()
                                                  ? std::string_view(digits).substr(before, length)
                                                  : std::string_view(nines).substr(0, length);
                agree(c, std::string_view(digits).substr(0, before), text,
                      std::to_string(before) + " before, length " + std::to_string(length));
            }
        }
        agree(c, {}, nines, "all nines");
    });
}

// A byte that is no digit at every position of the first units: the strict
// run stops right in front of it, the lax one counts it 0. The bytes next
// to the digits ('/' and ':') and those with the top bit are among them.
TEST(Kernels, StopAtARefusedByteAnywhereInABlock)
{
    std::mt19937 random(33);
    const std::string digits = random_digits(random, 400);
    for_each_engine([&](const auto &c) {
        for (const char stranger : {'/', ':', 'x', '\0', '\x80', '\xb9', '\xff', ' '}) {
            for (std::size_t at = 0; at < 3 * 48 + 1; ++at) {
                std::string text = digits;
                text[at] = stranger;
                agree(c, {}, text,
                      "stranger " + std::to_string(static_cast<unsigned char>(stranger)) + " at " + std::to_string(at));
            }
        }
    });
}

// Laxly, long data with bytes that are no digit here and there.
TEST(Kernels, AgreeLaxlyOnMixedBytes)
{
    std::mt19937 random(34);
    for_each_engine([&](const auto &c) {
        for (int round = 0; round < 40; ++round) {
            std::string text = random_digits(random, 1 + random() % 5000);
            for (std::size_t i = 0; i < text.size(); ++i) {
                if (random() % 23 == 0) {
                    text[i] = static_cast<char>(random() % 256);
                }
            }
            agree(c, {}, text, "round " + std::to_string(round));
        }
    });
}

#if KELVORN_KERNELS
// The kernels themselves: the class sums and the rising sums against a
// plain loop over the same bytes.
TEST(Kernels, ClassAndRisingSumsAgainstAPlainLoop)
{
    std::mt19937 random(35);
    for (int round = 0; round < 200; ++round) {
        std::string text = random_digits(random, random() % 20000);
        if (round % 2 == 1 && !text.empty()) {
            text[random() % text.size()] = 'x';
        }
        const std::size_t digits = plain_leading_digits(text);
        // Whole units up to the one with the refused byte.
        const auto by_two = detail::kernels::class_sums<2, true, true>(text);
        const auto by_six = detail::kernels::class_sums<6, true, true>(text);
        ASSERT_EQ(by_two.size, digits / detail::kernels::unit_of<2> * detail::kernels::unit_of<2>) << round;
        ASSERT_EQ(by_six.size, digits / detail::kernels::unit_of<6> * detail::kernels::unit_of<6>) << round;
        const auto plain = [&text](std::size_t period, std::size_t size) {
            std::array<std::vector<std::uint64_t>, 2> sums{std::vector<std::uint64_t>(period),
                                                           std::vector<std::uint64_t>(period)};
            for (std::size_t i = 0; i < size; ++i) {
                const unsigned value = static_cast<unsigned char>(text[i]) - '0';
                sums[0][i % period] += value;
                sums[1][i % period] += value >= 5 ? 1 : 0;
            }
            return sums;
        };
        const auto vector_of = [](const auto &array) { return std::vector<std::uint64_t>(array.begin(), array.end()); };
        ASSERT_EQ(vector_of(by_two.digits), plain(2, by_two.size)[0]) << round;
        ASSERT_EQ(vector_of(by_two.large), plain(2, by_two.size)[1]) << round;
        ASSERT_EQ(vector_of(by_six.digits), plain(6, by_six.size)[0]) << round;
        ASSERT_EQ(vector_of(by_six.large), plain(6, by_six.size)[1]) << round;

        // Whole blocks up to the refused one, or up to the chunk's end.
        const auto rising = detail::kernels::rising_sums<true>(text);
        ASSERT_EQ(rising.size, std::min(digits, detail::kernels::rising_limit) / 16 * 16) << round;
        std::uint32_t running = 0;
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < rising.size; ++i) {
            running += static_cast<std::uint32_t>(text[i] - '0');
            sum += running;
        }
        ASSERT_EQ(rising.running, running) << round;
        ASSERT_EQ(rising.sum, sum) << round;
    }
}
#endif

}  // namespace
}  // namespace kelvorn::test
