// Data-parallel sums over long runs of digits: sixteen bytes at a time with
// SSE2, which every x86-64 processor has, so no choice is made at run time
// (that would need global state). The scalar engines stay the definition;
// these give the same sums faster, and the engines use them for the whole
// blocks of a run outside constant expressions, finishing the rest
// themselves.
//
// Each kernel reads the digit value of every byte (b - '0', kept when it is
// at most 9) and tests it in the same pass. Reading laxly, a byte that is no
// digit counts 0, as in the exports; reading strictly, a kernel stops in
// front of the block that holds the first such byte, and the scalar engine
// finds it exactly.
//
// KELVORN_SCALAR_ONLY (the CMake option of that name) leaves them out; so do
// builds for other processors and 32-bit x86, whose DLL keeps the scalar
// code. KELVORN_KERNELS says which it is.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if !defined(KELVORN_SCALAR_ONLY) && ((defined(__SSE2__) && defined(__x86_64__)) || defined(_M_X64))
#define KELVORN_KERNELS 1
#include <emmintrin.h>
#else
#define KELVORN_KERNELS 0
#endif

namespace kelvorn::detail::kernels {

// Digit sums by class, the index from the start of the run modulo the
// period, and (where a scheme folds) each class's count of digits of 5 or
// more; over `size` bytes from the start.
template <std::size_t period>
struct ClassSums {
    std::array<std::uint64_t, period> digits{};
    std::array<std::uint64_t, period> large{};
    std::size_t size = 0;
};

// The running sum of the digit values and the sum of the running sums after
// every byte: each digit weighed by its position from the end of the `size`
// bytes summed.
struct RisingSums {
    std::uint32_t running = 0;
    std::uint32_t sum = 0;
    std::size_t size = 0;
};

// The least multiple of both 16 and the period.
constexpr std::size_t multiple_of_16_and(std::size_t period)
{
    std::size_t size = 16;
    while (size % period != 0) {
        size += 16;
    }
    return size;
}

// A run shorter than this goes to the scalar loop: a class kernel's unit,
// below, is at least this long, and the others gain nothing over so few
// blocks.
inline constexpr std::size_t shortest_run = 48;

// The whole units a class kernel reads at once: a multiple of both 16 and
// the period, so that every byte of a unit stays in its class, and at least
// shortest_run bytes, so that the digit test's branch is taken once for
// three blocks.
template <std::size_t period>
inline constexpr std::size_t block_of = multiple_of_16_and(period);
template <std::size_t period>
inline constexpr std::size_t unit_of = block_of<period> *((shortest_run + block_of<period> - 1) / block_of<period>);

#if KELVORN_KERNELS

// Digit values of 16 bytes, each 0 where the byte is no digit, and the
// bytes' digit test, all ones where they are digits.
struct Digits {
    __m128i values;
    __m128i digit;
};

inline Digits digits_of(const char *at) noexcept
{
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    const __m128i value = _mm_sub_epi8(raw, _mm_set1_epi8('0'));
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(value, _mm_set1_epi8(9)), value);
    return {_mm_and_si128(value, digit), digit};
}

// How many bytes from the start are digits: exactly where the first block
// holds another, else the whole blocks, which leaves the tail to the caller.
inline std::size_t leading_digits(std::string_view text) noexcept
{
    std::size_t at = 0;
    for (; at + 16 <= text.size(); at += 16) {
        const auto digits = static_cast<unsigned>(_mm_movemask_epi8(digits_of(text.data() + at).digit));
        if (digits != 0xFFFF) {
            return at + static_cast<std::size_t>(std::countr_zero(~digits));
        }
    }
    return at;
}

// Byte sums take 28 units (28 * 9 < 256) before they are widened to 16
// bits, which take 256 such rounds (256 * 252 < 65536) before they are
// added into the 64-bit class sums.
inline constexpr std::size_t units_in_bytes = 28;
inline constexpr std::size_t rounds_in_words = 256;

// Vectors in plain arrays: std::array drops their alignment attribute.
template <std::size_t vectors>
struct Vectors {
    __m128i at[vectors];  // NOLINT(*-avoid-c-arrays)
};

template <std::size_t vectors>
struct WideSums {
    Vectors<vectors> low;   // lanes 0 to 7 of each vector, 16 bits each
    Vectors<vectors> high;  // lanes 8 to 15
};

template <std::size_t vectors>
inline void widen(WideSums<vectors> &wide, const Vectors<vectors> &bytes) noexcept
{
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t k = 0; k < vectors; ++k) {
        wide.low.at[k] = _mm_add_epi16(wide.low.at[k], _mm_unpacklo_epi8(bytes.at[k], zero));
        wide.high.at[k] = _mm_add_epi16(wide.high.at[k], _mm_unpackhi_epi8(bytes.at[k], zero));
    }
}

// Each lane into the class of its offset in the unit.
template <std::size_t period, std::size_t vectors>
inline void spill(std::array<std::uint64_t, period> &classes, const WideSums<vectors> &wide) noexcept
{
    for (std::size_t k = 0; k < vectors; ++k) {
        alignas(16) std::array<std::uint16_t, 16> lanes;
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes.data()), wide.low.at[k]);
        _mm_store_si128(reinterpret_cast<__m128i *>(lanes.data() + 8), wide.high.at[k]);
        for (std::size_t lane = 0; lane < 16; ++lane) {
            classes[(16 * k + lane) % period] += lanes[lane];
        }
    }
}

// The class sums of the whole units of `text`; strictly, of those before
// the first unit that holds a byte other than a digit.
template <std::size_t period, bool count_large, bool strict>
inline ClassSums<period> class_sums(std::string_view text) noexcept
{
    constexpr std::size_t unit = unit_of<period>;
    constexpr std::size_t vectors = unit / 16;
    ClassSums<period> sums;
    const char *const data = text.data();
    const std::size_t units = text.size() / unit;
    std::size_t done = 0;
    bool refused = false;
    while (done < units && !refused) {
        WideSums<vectors> wide{};
        WideSums<vectors> wide_large{};
        for (std::size_t round = 0; round < rounds_in_words && done < units && !refused; ++round) {
            Vectors<vectors> bytes{};
            Vectors<vectors> large{};
            const std::size_t end = done + units_in_bytes < units ? done + units_in_bytes : units;
            for (; done < end; ++done) {
                Vectors<vectors> values;
                if constexpr (strict) {
                    // Strictly a unit is taken whole or not at all, so one
                    // test of the largest b - '0' over it does: no byte
                    // needs its value masked.
                    __m128i largest = _mm_setzero_si128();
                    for (std::size_t k = 0; k < vectors; ++k) {
                        const __m128i raw =
                            _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + unit * done + 16 * k));
                        values.at[k] = _mm_sub_epi8(raw, _mm_set1_epi8('0'));
                        largest = _mm_max_epu8(largest, values.at[k]);
                    }
                    const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(largest, _mm_set1_epi8(9)), largest);
                    if (_mm_movemask_epi8(digits) != 0xFFFF) {
                        refused = true;
                        break;
                    }
                } else {
                    for (std::size_t k = 0; k < vectors; ++k) {
                        values.at[k] = digits_of(data + unit * done + 16 * k).values;
                    }
                }
                for (std::size_t k = 0; k < vectors; ++k) {
                    bytes.at[k] = _mm_add_epi8(bytes.at[k], values.at[k]);
                    if constexpr (count_large) {
                        // All ones, -1, for a digit of 5 or more.
                        large.at[k] = _mm_sub_epi8(large.at[k], _mm_cmpgt_epi8(values.at[k], _mm_set1_epi8(4)));
                    }
                }
            }
            widen(wide, bytes);
            if constexpr (count_large) {
                widen(wide_large, large);
            }
        }
        spill(sums.digits, wide);
        if constexpr (count_large) {
            spill(sums.large, wide_large);
        }
    }
    sums.size = done * unit;
    return sums;
}

// The rising sums of the whole 16-byte blocks of `text`, at most
// rising_limit bytes; strictly, of those before the first block that holds
// a byte other than a digit.
//
// Each lane keeps its digit sum and the sum of those after every block, in
// 16 bits: the lane at offset l of block b weighs 16 (B - 1 - b) + (16 - l)
// from the end of B blocks, which the end works out from the two.
inline constexpr std::size_t rising_blocks = 112;  // 9 * 112 * 113 / 2 < 65536
inline constexpr std::size_t rising_limit = 16384;

template <bool strict>
inline RisingSums rising_sums(std::string_view text) noexcept
{
    RisingSums sums;
    const std::size_t size = text.size() < rising_limit ? text.size() : rising_limit;
    const std::size_t blocks = size / 16;
    const __m128i zero = _mm_setzero_si128();
    std::size_t done = 0;
    bool refused = false;
    while (done < blocks && !refused) {
        __m128i low = zero;
        __m128i high = zero;
        __m128i low_running = zero;
        __m128i high_running = zero;
        const std::size_t start = done;
        const std::size_t end = done + rising_blocks < blocks ? done + rising_blocks : blocks;
        for (; done < end; ++done) {
            const Digits read = digits_of(text.data() + 16 * done);
            if constexpr (strict) {
                if (_mm_movemask_epi8(read.digit) != 0xFFFF) {
                    refused = true;
                    break;
                }
            }
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(read.values, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(read.values, zero));
            low_running = _mm_add_epi16(low_running, low);
            high_running = _mm_add_epi16(high_running, high);
        }
        alignas(16) std::array<std::uint16_t, 16> lane_sum;
        alignas(16) std::array<std::uint16_t, 16> lane_running;
        _mm_store_si128(reinterpret_cast<__m128i *>(lane_sum.data()), low);
        _mm_store_si128(reinterpret_cast<__m128i *>(lane_sum.data() + 8), high);
        _mm_store_si128(reinterpret_cast<__m128i *>(lane_running.data()), low_running);
        _mm_store_si128(reinterpret_cast<__m128i *>(lane_running.data() + 8), high_running);
        std::uint32_t piece_sum = 0;
        std::uint32_t piece_weighted = 0;
        for (std::uint32_t lane = 0; lane < 16; ++lane) {
            piece_sum += lane_sum[lane];
            piece_weighted += 16 * (std::uint32_t{lane_running[lane]} - lane_sum[lane]) + (16 - lane) * lane_sum[lane];
        }
        // The piece after what came before: every byte of it adds the
        // running sum so far once more.
        sums.sum += sums.running * static_cast<std::uint32_t>(16 * (done - start)) + piece_weighted;
        sums.running += piece_sum;
    }
    sums.size = 16 * done;
    return sums;
}

#endif

}  // namespace kelvorn::detail::kernels
