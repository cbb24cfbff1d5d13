// The twelve schemes as the tool presents them. Each entry calls the
// library's export for the result and the core's function of the same scheme
// for the reason of a refusal, so the tool states no rule of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "kelvorn.h"
#include "schemes/schemes.hpp"

namespace kelvorn::tool {

enum class Takes : std::uint8_t { text, text_and_mode, text_and_output };

// Where a complete text carries its check character, for --verify.
enum class CheckPlace : std::uint8_t { last, before_last };

// Calls a scheme function of any of the three argument shapes alike.
template <auto function>
auto call(const char *text, const char *mode, char *out)
{
    if constexpr (std::is_invocable_v<decltype(function), const char *>) {
        static_cast<void>(mode);
        static_cast<void>(out);
        return function(text);
    } else if constexpr (std::is_invocable_v<decltype(function), const char *, const char *>) {
        static_cast<void>(out);
        return function(text, mode);
    } else {
        static_cast<void>(mode);
        return function(text, out);
    }
}

struct Scheme {
    std::string_view tag;
    std::string_view export_name;
    int ordinal;
    std::size_t limit;
    Takes takes;
    CheckPlace check_place;
    std::string_view character_set;  // named in messages; empty for digit schemes
    std::string_view computes;
    std::int32_t (*library)(const char *text, const char *mode, char *out);
    Answer (*core)(const char *text, const char *mode, char *out);
};

inline constexpr std::array<Scheme, 12> schemes = {{
    {"7CHK", "check_digit_7CHK", 1, text_limit, Takes::text_and_mode, CheckPlace::last, "",
     "the number mod 7 (\"dr\"), or 7 minus it (\"sr\")", call<check_digit_7CHK>, call<mod7_remainder>},
    {"7CHKtavex", "check_digit_7CHKtavex", 2, text_limit, Takes::text_and_mode, CheckPlace::last, "",
     "the first eleven characters as a number mod 7 (\"dr\"), or 7 minus it (\"sr\")", call<check_digit_7CHKtavex>,
     call<mod7_remainder_first11>},
    {"9CHK", "check_digit_9CHK", 3, text_limit, Takes::text_and_mode, CheckPlace::last, "",
     "the number mod 9 (\"dr\"), or 9 minus it (\"sr\")", call<check_digit_9CHK>, call<mod9_remainder>},
    {"Loons", "check_digit_Loons", 4, text_limit, Takes::text, CheckPlace::last, "", "Luhn check digit",
     call<check_digit_Loons>, call<luhn>},
    {"M10W21", "check_digit_M10W21", 5, text_limit, Takes::text, CheckPlace::last, "",
     "modulus 10, weights 2-1, products added whole", call<check_digit_M10W21>, call<mod10_weights21>},
    {"M10W31", "check_digit_M10W31", 6, text_limit, Takes::text, CheckPlace::last, "",
     "modulus 10, weights 3-1 (EAN/UPC)", call<check_digit_M10W31>, call<mod10_weights31>},
    {"M11W2_7", "check_digit_M11W2_7", 7, text_limit, Takes::text, CheckPlace::last, "",
     "modulus 11, weights 2 to 7 repeating", call<check_digit_M11W2_7>, call<mod11_weights2to7>},
    {"M11W1_0", "check_digit_M11W1_0", 8, text_limit, Takes::text, CheckPlace::last, "",
     "modulus 11, weights 1 to 12 by position", call<check_digit_M11W1_0>, call<mod11_weights_rising>},
    {"WM11", "check_digit_WM11", 9, wm11_limit, Takes::text, CheckPlace::last, "", "modulus 11, two weight tables",
     call<check_digit_WM11>, call<wm11>},
    {"W12", "check_digit_W12", 10, text_limit, Takes::text, CheckPlace::last, "",
     "weights 1-2, digit sums, the sum mod 10", call<check_digit_W12>, call<weights12>},
    {"M16", "check_digit_M16", 11, barcode_limit, Takes::text_and_output, CheckPlace::before_last, "Codabar",
     "Codabar text with its modulus 16 check character", call<check_digit_M16>, call<codabar_mod16>},
    {"M43", "check_digit_M43", 12, barcode_limit, Takes::text_and_output, CheckPlace::last, "Code 39",
     "Code 39 text with its modulus 43 check character", call<check_digit_M43>, call<code39_mod43>},
}};

}  // namespace kelvorn::tool
