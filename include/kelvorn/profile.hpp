// Which errors each scheme detects: for each class of error people make
// when they copy or type a code, how many of its cases the scheme's own
// verify() catches, at a given length of data.
//
//   #include <kelvorn/profile.hpp>
//   const kelvorn::Profile luhn = kelvorn::profile(kelvorn::find("luhn"));
//   luhn[kelvorn::ErrorClass::adjacent].detected;  // of .cases
//
// A case is a valid code changed by one error, each character before and
// after it one that its position takes (the check's own characters at the
// check's position), and the code changed. A changed code that breaks the
// identifier's format (a prefix, or the digits a SEDOL that begins with a
// digit must have) is detected, and counted as such too.
//
// A scheme whose engine says that detection depends only on the positions
// and characters an error touches is counted exactly: every position, every
// pair of characters, around one datum. The others are counted over
// profile_samples random data, the same for every caller (one generator,
// one seed), so every face of the library gives the same figures.
//
// Its own header, apart from kelvorn.hpp: few callers need it. The profile
// is counted in the library kelvorn::cpp; nothing allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kelvorn.hpp"

namespace kelvorn {

// The classes of error, each with the characters at one or two positions.
enum class ErrorClass : std::uint8_t {
    single,     // one character for another: a -> b, the check included
    adjacent,   // ab -> ba
    jump,       // abc -> cba
    twin,       // aa -> bb
    jump_twin,  // aca -> bcb
    phonetic,   // 1a <-> a0, a from 2 to 9 ("fifteen" for "fifty")
};

inline constexpr std::size_t error_class_count = 6;

inline constexpr std::array<ErrorClass, error_class_count> error_classes = {
    ErrorClass::single, ErrorClass::adjacent,  ErrorClass::jump,
    ErrorClass::twin,   ErrorClass::jump_twin, ErrorClass::phonetic,
};

// A class's name as the tool, kelvorn_ext and Python spell it.
constexpr std::string_view name_of(ErrorClass error) noexcept
{
    switch (error) {
    case ErrorClass::single:
        return "single";
    case ErrorClass::adjacent:
        return "adjacent";
    case ErrorClass::jump:
        return "jump";
    case ErrorClass::twin:
        return "twin";
    case ErrorClass::jump_twin:
        return "jump-twin";
    case ErrorClass::phonetic:
        return "phonetic";
    }
    return {};
}

// One class's cases and how many of them the scheme detects.
struct Tally {
    std::uint64_t detected = 0;  // those refused for their format included
    std::uint64_t cases = 0;
    std::uint64_t by_format = 0;  // detected because the code broke its format

    friend constexpr bool operator==(const Tally &, const Tally &) = default;
};

// The random data a scheme that is not counted exactly is counted over.
inline constexpr std::uint32_t profile_samples = 2000;

// The longest data a profile takes.
inline constexpr std::size_t longest_profile = 48;

struct Profile {
    Refusal refusal = Refusal::none;  // unknown_scheme, too_long, or the scheme's refusal of data that long
    std::size_t length = 0;           // of the data
    std::uint32_t samples = 0;        // the random data counted over; 0 when counted exactly
    std::array<Tally, error_class_count> tallies{};

    [[nodiscard]] constexpr explicit operator bool() const noexcept { return refusal == Refusal::none; }
    [[nodiscard]] constexpr const Tally &operator[](ErrorClass error) const noexcept
    {
        return tallies[static_cast<std::size_t>(error)];
    }
};

// The length of data a scheme usually carries, and its profile's unless
// told otherwise: 15 for a card number's, 12 for a GTIN-13's. 0 for an
// unknown scheme.
[[nodiscard]] std::size_t typical_length(Scheme scheme) noexcept;

// Whether a scheme's profile is counted exactly, not over random data.
[[nodiscard]] bool counted_exactly(Scheme scheme) noexcept;

// The profile of a scheme over data of `length` characters (0: its
// typical length). Compiled in the library kelvorn::cpp.
[[nodiscard]] Profile profile(Scheme scheme, std::size_t length = 0) noexcept;

}  // namespace kelvorn
