// The identifiers' formats and the algorithms they run, as data: lengths,
// what each run of positions takes, prefixes, separators, grouping and
// country tables (countries.hpp).
#pragma once

#include "../family/identifier.hpp"
#include "../family/letters_as_digits.hpp"
#include "../family/weights_from_left.hpp"
#include "algorithms.hpp"
#include "countries.hpp"
#include "modulus10.hpp"

namespace kelvorn::detail::engines {

inline constexpr ValueTable cusip_values = index_values("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ*@#");

// CUSIP: weights 1-2 from the left over eight characters, * @ # worth 36 to
// 38, each product replaced by the sum of its digits.
inline constexpr WeightsFromLeft<2> cusip_weights = {false, {1, 2}, Fold::digit_sum, cusip_values};
// SEDOL: weights 1 3 1 7 3 9 from the left, letters worth 10 to 35.
inline constexpr WeightsFromLeft<6> sedol_weights = {false, {1, 3, 1, 7, 3, 9}, Fold::none, alphanumeric_values};
// US routing numbers: weights 3 7 1 from the left; the check digit's is 1.
inline constexpr WeightsFromLeft<3> aba_weights = {true, {3, 7, 1}, Fold::none, digit_value_table};
// Container numbers (ISO 6346): weights 1, 2, 4, ... 512 from the left,
// letters worth 10 to 38 passing over the multiples of 11, the sum's
// remainder modulo 11 the check digit, 10 written 0.
inline constexpr ValueTable iso6346_values = value_table(digits_and_letters, [](std::size_t index) {
    auto value = static_cast<unsigned>(index);
    for (unsigned multiple = 11; index >= 10 && multiple <= value; multiple += 11) {
        ++value;
    }
    return value;
});
inline constexpr WeightsFromLeft<10> iso6346_weights = {false,
                                                        {1, 2, 4, 8, 16, 32, 64, 128, 256, 512},
                                                        Fold::none,
                                                        iso6346_values,
                                                        finish_rule(Finish::Kind::remainder_or_zero, 11)};
// VINs: letters as the digits they are transliterated to (I, O and Q have
// none), weights 8 to 2, 10, then 9 to 2 over the sixteen characters
// around the check, the sum's remainder modulo 11 the check, 10 written X.
inline constexpr std::string_view vin_characters = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";
inline constexpr std::string_view vin_transliterated = "012345678912345678123457923456789";
inline constexpr ValueTable vin_values = value_table(
    vin_characters, [](std::size_t index) { return static_cast<unsigned>(vin_transliterated[index] - '0'); });
inline constexpr WeightsFromLeft<16, Kind::characters> vin_weights = {
    false,      {8, 7, 6, 5, 4, 3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}, Fold::none,
    vin_values, finish_rule(Finish::Kind::remainder, 11),          "0123456789X"};
// ISIN: Luhn over the digits, each letter written as two.
inline constexpr LettersAsDigits<WeightsFromRight<2>> isin_luhn = {luhn, alphanumeric_values};

// Lengths are of the complete code.
template <typename Algorithm>
constexpr Identifier<Algorithm> digits_of(const Algorithm &algorithm, std::array<std::uint8_t, 4> lengths,
                                          std::array<std::string_view, 2> prefixes = {},
                                          std::string_view separators = blanks_and_hyphens)
{
    std::uint8_t shortest = 255;
    std::uint8_t longest = 0;
    for (const std::uint8_t length : lengths) {
        if (length != 0) {
            shortest = std::min(shortest, length);
            longest = std::max(longest, length);
        }
    }
    return {algorithm,  lengths, shortest, longest, {},    prefixes, CheckPlace::last,
            separators, 0,       ' ',      false,   false, nullptr,  0};
}

inline constexpr Identifier<WeightsFromRight<2>> card = {
    luhn, {}, 8, 19, {}, {}, CheckPlace::last, blanks_and_hyphens, 4, ' ', false, false, nullptr, 0};
inline constexpr auto imei = digits_of(luhn, {15});
inline constexpr auto gtin = digits_of(mod10_weights31, {8, 12, 13, 14});
inline constexpr auto gtin8 = digits_of(mod10_weights31, {8});
inline constexpr auto gtin12 = digits_of(mod10_weights31, {12});
inline constexpr auto gtin13 = digits_of(mod10_weights31, {13});
inline constexpr auto gtin14 = digits_of(mod10_weights31, {14});
inline constexpr auto sscc = digits_of(mod10_weights31, {18});
inline constexpr auto gln = digits_of(mod10_weights31, {13});
inline constexpr auto isbn10 = digits_of(mod11_x, {10});
inline constexpr auto isbn13 = digits_of(mod10_weights31, {13}, {"978", "979"});
inline constexpr EitherIdentifier<Identifier<WeightsFromTwo>, Identifier<WeightsFromRight<2>>> isbn = {isbn10, isbn13};
inline constexpr Identifier<WeightsFromTwo> issn = {
    mod11_x, {8}, 8, 8, {}, {}, CheckPlace::last, blanks_and_hyphens, 4, '-', false, false, nullptr, 0};
inline constexpr auto ismn = digits_of(mod10_weights31, {13}, {"9790"}, blanks_hyphens_and_dots);
inline constexpr auto aba = digits_of(aba_weights, {9});
inline constexpr Identifier<DecimalModulo97> lei = {iso7064_mod97_10,
                                                    {20},
                                                    20,
                                                    20,
                                                    {{{0, 18, Takes::alphanumeric}}},
                                                    {},
                                                    CheckPlace::last,
                                                    blanks_and_hyphens,
                                                    0,
                                                    ' ',
                                                    false,
                                                    false,
                                                    nullptr,
                                                    0};
inline constexpr Identifier<LettersAsDigits<WeightsFromRight<2>>> isin = {
    isin_luhn,
    {12},
    12,
    12,
    {{{0, 2, Takes::letter}, {2, 11, Takes::alphanumeric}}},
    {},
    CheckPlace::last,
    blanks_and_hyphens,
    0,
    ' ',
    false,
    false,
    isin_countries,
    std::size(isin_countries)};
inline constexpr Identifier<WeightsFromLeft<2>> cusip = {
    cusip_weights, {9},   9,       9, {{{0, 8, Takes::cusip}}}, {}, CheckPlace::last, blanks_and_hyphens, 0, ' ',
    false,         false, nullptr, 0};
inline constexpr Identifier<WeightsFromLeft<6>> sedol = {
    sedol_weights, {7},  7,       7, {{{0, 6, Takes::sedol}}}, {}, CheckPlace::last, blanks_and_hyphens, 0, ' ',
    false,         true, nullptr, 0};

inline constexpr Identifier<WeightsFromLeft<10>> iso6346 = {iso6346_weights,
                                                            {11},
                                                            11,
                                                            11,
                                                            {{{0, 3, Takes::letter}, {3, 4, Takes::category}}},
                                                            {},
                                                            CheckPlace::last,
                                                            blanks_and_hyphens,
                                                            0,
                                                            ' ',
                                                            false,
                                                            false,
                                                            nullptr,
                                                            0,
                                                            {4, 10}};
inline constexpr Identifier<WeightsFromLeft<16, Kind::characters>> vin = {
    vin_weights, {17},  17,      17, {{{0, 17, Takes::vin}}}, {}, CheckPlace::ninth, blanks_and_hyphens, 0, ' ',
    false,       false, nullptr, 0};

// IBAN: a country code, two check digits, then the BBAN, its length and
// structure the country's; MOD 97-10 over the BBAN and then the country
// code.
inline constexpr Identifier<DecimalModulo97> iban = {iso7064_mod97_10,
                                                     {},
                                                     shortest_length(iban_countries, std::size(iban_countries)),
                                                     longest_length(iban_countries, std::size(iban_countries)),
                                                     {{{0, 2, Takes::letter}, {4, 34, Takes::alphanumeric}}},
                                                     {},
                                                     CheckPlace::after_country,
                                                     blanks_hyphens_and_dots,
                                                     4,
                                                     ' ',
                                                     true,
                                                     false,
                                                     iban_countries,
                                                     std::size(iban_countries)};

}  // namespace kelvorn::detail::engines
