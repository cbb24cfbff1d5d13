// The twelve schemes as the tool presents them, in the order of the export
// list. Each entry is made from the scheme's own description, and its
// function runs the scheme through the library's boundary: one call gives
// the value, or the reason of a refusal.
#pragma once

#include <array>
#include <string_view>

#include "interface/boundary.hpp"
#include "schemes/barcode.hpp"
#include "schemes/decimal_remainder.hpp"
#include "schemes/modulus10.hpp"
#include "schemes/modulus11.hpp"

namespace kelvorn::tool {

inline constexpr std::string_view export_prefix = "check_digit_";

struct Scheme {
    std::string_view tag;
    std::size_t limit;
    Takes takes;
    CheckPlace check_place;
    std::string_view character_set;  // named in messages; empty for digit schemes
    std::string_view computes;
    // `mode` is used by schemes that take a mode, `out` by those that write.
    Answer (*answer)(const char *text, const char *mode, char *out);
};

template <const auto &scheme>
Answer call(const char *text, [[maybe_unused]] const char *mode, [[maybe_unused]] char *out)
{
    if constexpr (scheme.takes == Takes::text) {
        return kelvorn::answer(scheme, text);
    } else if constexpr (scheme.takes == Takes::mode) {
        return kelvorn::answer(scheme, text, mode);
    } else {
        return kelvorn::answer(scheme, text, out);
    }
}

template <const auto &scheme>
constexpr Scheme entry(std::string_view computes)
{
    if constexpr (scheme.takes == Takes::output) {
        return {scheme.tag, scheme.limit, scheme.takes, scheme.place, scheme.name, computes, call<scheme>};
    } else {
        return {scheme.tag, scheme.limit, scheme.takes, CheckPlace::last, "", computes, call<scheme>};
    }
}

inline constexpr std::array<Scheme, 12> schemes = {{
    entry<schemes::mod7>(R"(the number mod 7 ("dr"), or 7 minus it ("sr"))"),
    entry<schemes::mod7_first11>(R"(the first eleven characters as a number mod 7 ("dr"), or 7 minus it ("sr"))"),
    entry<schemes::mod9>(R"(the number mod 9 ("dr"), or 9 minus it ("sr"))"),
    entry<schemes::luhn>("Luhn check digit"),
    entry<schemes::mod10_weights21>("modulus 10, weights 2-1, products added whole"),
    entry<schemes::mod10_weights31>("modulus 10, weights 3-1 (EAN/UPC)"),
    entry<schemes::mod11_weights2to7>("modulus 11, weights 2 to 7 repeating"),
    entry<schemes::mod11_weights_rising>("modulus 11, weights 1 to 12 by position"),
    entry<schemes::wm11>("modulus 11, two weight tables"),
    entry<schemes::weights12>("weights 1-2, digit sums, the sum mod 10"),
    entry<schemes::codabar>("Codabar text with its modulus 16 check character"),
    entry<schemes::code39>("Code 39 text with its modulus 43 check character"),
}};

}  // namespace kelvorn::tool
