// The one list of the schemes. Each is declared here once: its tag (the
// export is named for it), its number (the export's ordinal), the arguments
// its export takes, the export's length limit, the names it is also known
// by, a line that says what it computes, a worked example, and its engine
// from the family's file. The twelve with an export come first; the
// algorithms without one follow, numbered on from them, and a number is
// never given to another scheme.
// Everything else that lists the schemes derives from this file: the
// exports are checked against it at compile time, the module-definition
// file is written by it (src/interface/definition.cpp), the tool, the
// extended library, the tests, the benchmarks and the fuzzer read it, and
// the lists in the sources that follow it are written from it (the
// kelvorn_lists target).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "schemes/algorithms.hpp"
#include "schemes/barcode.hpp"
#include "schemes/decimal_remainder.hpp"
#include "schemes/identifiers.hpp"
#include "schemes/modulus10.hpp"
#include "schemes/modulus11.hpp"

namespace kelvorn {

inline constexpr std::string_view export_prefix = "check_digit_";

// What an export takes: its input text, and a mode text or an output buffer;
// none for a scheme without an export.
enum class Arguments : std::uint8_t { none, text, text_and_mode, text_and_output };

// The arguments of the export of an engine's kind.
constexpr Arguments arguments_of(Kind kind)
{
    switch (kind) {
    case Kind::digits:
        return Arguments::text;
    case Kind::digits_with_mode:
        return Arguments::text_and_mode;
    case Kind::characters:
        return Arguments::text_and_output;
    case Kind::two_digits:
        break;
    }
    return Arguments::none;
}

// Data, the mode it needs, the check it gives (its digit or digits, or its
// character), and the complete code.
struct Example {
    std::string_view data;
    std::string_view mode;
    std::string_view check;
    std::string_view code;
};

// A registry row: a scheme's engine, or an identifier's format over one.
template <typename E>
requires detail::Engine<E> || detail::IdentifierEngine<E>
struct Entry {
    using Engine = E;

    std::string_view tag;
    int ordinal;  // the scheme's number
    Arguments arguments;
    std::size_t export_limit;                 // 0 without an export
    std::array<std::string_view, 4> aliases;  // the unused ones empty
    std::string_view description;
    Example example;
    const Engine &engine;
    // The length of data a profile of the errors the scheme detects takes
    // unless told otherwise: what the scheme usually carries; 0 for the
    // example's data length.
    std::size_t typical_length = 0;

    [[nodiscard]] constexpr bool exported() const { return arguments != Arguments::none; }

    // Whether `name` is the export's name: the prefix and the tag.
    [[nodiscard]] constexpr bool exported_as(std::string_view name) const
    {
        return exported() && name.size() == export_prefix.size() + tag.size() &&
               name.substr(0, export_prefix.size()) == export_prefix && name.substr(export_prefix.size()) == tag;
    }
};

namespace entries {

inline constexpr Entry<detail::DecimalRemainder> mod7{
    .tag = "7CHK",
    .ordinal = 1,
    .arguments = Arguments::text_and_mode,
    .export_limit = 12,
    .aliases = {"mod7"},
    .description = R"(the number the digits write, mod 7 ("dr"), or 7 minus that ("sr"))",
    .example = {"12345", "sr", "3", "123453"},
    .engine = detail::engines::mod7,
    .typical_length = 11,
};

inline constexpr Entry<detail::DecimalRemainder> mod7_first11{
    .tag = "7CHKtavex",
    .ordinal = 2,
    .arguments = Arguments::text_and_mode,
    .export_limit = 12,
    .aliases = {"mod7-11"},
    .description = "as 7CHK over exactly the first 11 digits; shorter data is read with zeros after it",
    .example = {"1234567890", "dr", "2", "12345678902"},
    .engine = detail::engines::mod7_first11,
    .typical_length = 11,
};

inline constexpr Entry<detail::DecimalRemainder> mod9{
    .tag = "9CHK",
    .ordinal = 3,
    .arguments = Arguments::text_and_mode,
    .export_limit = 12,
    .aliases = {"mod9"},
    .description = R"(the number the digits write, mod 9 ("dr"), or 9 minus that ("sr"))",
    .example = {"12345", "dr", "6", "123456"},
    .engine = detail::engines::mod9,
    .typical_length = 11,
};

inline constexpr Entry<detail::WeightsFromRight<2>> luhn{
    .tag = "Loons",
    .ordinal = 4,
    .arguments = Arguments::text,
    .export_limit = 12,
    .aliases = {"luhn", "mod10"},
    .description =
        "Luhn: weights 2-1 from the right, a two-digit product replaced by its digit sum, the sum "
        "completed to a multiple of 10",
    .example = {"7992739871", "", "3", "79927398713"},
    .engine = detail::engines::luhn,
    .typical_length = 15,
};

inline constexpr Entry<detail::WeightsFromRight<2>> mod10_weights21{
    .tag = "M10W21",
    .ordinal = 5,
    .arguments = Arguments::text,
    .export_limit = 12,
    .aliases = {"mod10-21"},
    .description = "weights 2-1 from the right, products added whole, the sum completed to a multiple of 10",
    .example = {"7992739871", "", "5", "79927398715"},
    .engine = detail::engines::mod10_weights21,
    .typical_length = 15,
};

inline constexpr Entry<detail::WeightsFromRight<2>> mod10_weights31{
    .tag = "M10W31",
    .ordinal = 6,
    .arguments = Arguments::text,
    .export_limit = 12,
    .aliases = {"mod10-31"},
    .description = "EAN/UPC/GTIN: weights 3-1 from the right, the sum completed to a multiple of 10",
    .example = {"400638133393", "", "1", "4006381333931"},
    .engine = detail::engines::mod10_weights31,
    .typical_length = 12,
};

inline constexpr Entry<detail::WeightsFromRight<6>> mod11_weights2to7{
    .tag = "M11W2_7",
    .ordinal = 7,
    .arguments = Arguments::text,
    .export_limit = 12,
    .aliases = {"mod11", "mod11-2-7"},
    .description =
        "weights 2 to 7 repeating from the right, the sum completed to a multiple of 11; 0 where that "
        "would be 10",
    .example = {"123456789", "", "2", "1234567892"},
    .engine = detail::engines::mod11_weights2to7,
};

inline constexpr Entry<detail::RisingWeights> mod11_weights_rising{
    .tag = "M11W1_0",
    .ordinal = 8,
    .arguments = Arguments::text,
    .export_limit = 12,
    .aliases = {"mod11-rising"},
    .description =
        "weight = position from the right, the sum completed to a multiple of 11; 0 where that would "
        "be 10",
    .example = {"12345678901", "", "8", "123456789018"},
    .engine = detail::engines::mod11_weights_rising,
};

inline constexpr Entry<detail::SecondTable<11>> wm11{
    .tag = "WM11",
    .ordinal = 9,
    .arguments = Arguments::text,
    .export_limit = 11,
    .aliases = {"mod11-two-tables"},
    .description =
        "modulus 11 over at most 11 digits with a weight table; a remainder of 1 is answered by a "
        "second table",
    .example = {"11111111", "", "3", "111111113"},
    .engine = detail::engines::wm11,
    .typical_length = 10,
};

inline constexpr Entry<detail::WeightsFromRight<2>> weights12{
    .tag = "W12",
    .ordinal = 10,
    .arguments = Arguments::text,
    .export_limit = 12,
    .aliases = {"mod10-12"},
    .description =
        "weights 1-2 from the right, a two-digit product replaced by its digit sum, the sum mod 10 "
        "itself",
    .example = {"7992739871", "", "6", "79927398716"},
    .engine = detail::engines::weights12,
};

inline constexpr Entry<detail::CharacterSet> codabar{
    .tag = "M16",
    .ordinal = 11,
    .arguments = Arguments::text_and_output,
    .export_limit = 11,
    .aliases = {"codabar"},
    .description =
        "Codabar: the values summed, start and stop included, completed to a multiple of 16; the "
        "check character goes in front of the last character",
    .example = {"A1234B", "", "5", "A12345B"},
    .engine = detail::engines::codabar,
};

inline constexpr Entry<detail::CharacterSet> code39{
    .tag = "M43",
    .ordinal = 12,
    .arguments = Arguments::text_and_output,
    .export_limit = 11,
    .aliases = {"code39"},
    .description =
        "Code 39: the values summed mod 43 give the check character, after the data (no start or "
        "stop character)",
    .example = {"CODE39", "", "W", "CODE39W"},
    .engine = detail::engines::code39,
};

// The algorithms without an export: strict reading only, data of any
// length the algorithm allows.

inline constexpr Entry<detail::Dihedral> verhoeff{
    .tag = "verhoeff",
    .ordinal = 13,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description = "Verhoeff: the dihedral group D5, each digit permuted by its position from the right",
    .example = {"236", "", "3", "2363"},
    .engine = detail::engines::verhoeff,
    .typical_length = 10,
};

inline constexpr Entry<detail::Quasigroup> damm{
    .tag = "damm",
    .ordinal = 14,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description = "Damm: a totally anti-symmetric quasigroup of order 10, one step a digit",
    .example = {"572", "", "4", "5724"},
    .engine = detail::engines::damm,
    .typical_length = 10,
};

inline constexpr Entry<detail::PureSystem<Kind::characters>> iso7064_mod11_2{
    .tag = "iso7064-11-2",
    .ordinal = 15,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {"mod11-2"},
    .description = "ISO/IEC 7064 MOD 11-2, pure: digits, a check digit or X",
    .example = {"079", "", "X", "079X"},
    .engine = detail::engines::iso7064_mod11_2,
    .typical_length = 15,
};

inline constexpr Entry<detail::HybridSystem<Kind::digits>> iso7064_mod11_10{
    .tag = "iso7064-11-10",
    .ordinal = 16,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {"mod11-10"},
    .description = "ISO/IEC 7064 MOD 11,10, hybrid: digits, a check digit",
    .example = {"0794", "", "5", "07945"},
    .engine = detail::engines::iso7064_mod11_10,
    .typical_length = 10,
};

inline constexpr Entry<detail::PureSystem<Kind::characters>> iso7064_mod37_2{
    .tag = "iso7064-37-2",
    .ordinal = 17,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {"mod37-2"},
    .description = "ISO/IEC 7064 MOD 37-2, pure: digits and letters, a check character 0-9, A-Z or *",
    .example = {"G123489654321", "", "Y", "G123489654321Y"},
    .engine = detail::engines::iso7064_mod37_2,
};

inline constexpr Entry<detail::HybridSystem<Kind::characters>> iso7064_mod37_36{
    .tag = "iso7064-37-36",
    .ordinal = 18,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {"mod37-36"},
    .description = "ISO/IEC 7064 MOD 37,36, hybrid: digits and letters, a check character 0-9 or A-Z",
    .example = {"A12425GABC1234002", "", "M", "A12425GABC1234002M"},
    .engine = detail::engines::iso7064_mod37_36,
};

inline constexpr Entry<detail::DecimalModulo97> iso7064_mod97_10{
    .tag = "iso7064-97-10",
    .ordinal = 19,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {"mod97-10"},
    .description =
        "ISO/IEC 7064 MOD 97-10: the number the data writes (a letter as 10 to 35) completed by two check "
        "digits, 02 to 98, to leave 1 modulo 97",
    .example = {"794", "", "44", "79444"},
    .engine = detail::engines::iso7064_mod97_10,
    .typical_length = 18,
};

inline constexpr Entry<detail::WeightsFromTwo> mod11_x{
    .tag = "mod11-x",
    .ordinal = 20,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {"isbn-10-rule", "issn-rule"},
    .description =
        "ISBN-10 and ISSN: weights 2, 3, 4, ... from the right of at most 9 digits, the sum completed to a "
        "multiple of 11, 10 written X",
    .example = {"030640615", "", "2", "0306406152"},
    .engine = detail::engines::mod11_x,
};

// Identifiers as people write them: a format over one of the algorithms.
// Lower case is read as upper case, and spaces and hyphens are passed over.

inline constexpr Entry<detail::Identifier<detail::WeightsFromRight<2>>> card{
    .tag = "card",
    .ordinal = 21,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {"pan"},
    .description = "a payment card number: 8 to 19 digits, Luhn",
    .example = {"411111111111111", "", "1", "4111111111111111"},
    .engine = detail::engines::card,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromRight<2>>> imei{
    .tag = "imei",
    .ordinal = 22,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description = "IMEI: 15 digits, Luhn",
    .example = {"49015420323751", "", "8", "490154203237518"},
    .engine = detail::engines::imei,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromRight<2>>> gtin{
    .tag = "gtin",
    .ordinal = 23,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {"ean"},
    .description = "GTIN (EAN/UPC): 8, 12, 13 or 14 digits, weights 3-1",
    .example = {"400638133393", "", "1", "4006381333931"},
    .engine = detail::engines::gtin,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromRight<2>>> gtin_8{
    .tag = "gtin-8",
    .ordinal = 24,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {"ean-8"},
    .description = "GTIN-8 (EAN-8): 8 digits, weights 3-1",
    .example = {"9638507", "", "4", "96385074"},
    .engine = detail::engines::gtin8,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromRight<2>>> gtin_12{
    .tag = "gtin-12",
    .ordinal = 25,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {"upc", "upc-a"},
    .description = "GTIN-12 (UPC-A): 12 digits, weights 3-1",
    .example = {"03600029145", "", "2", "036000291452"},
    .engine = detail::engines::gtin12,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromRight<2>>> gtin_13{
    .tag = "gtin-13",
    .ordinal = 26,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {"ean-13"},
    .description = "GTIN-13 (EAN-13): 13 digits, weights 3-1",
    .example = {"400638133393", "", "1", "4006381333931"},
    .engine = detail::engines::gtin13,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromRight<2>>> gtin_14{
    .tag = "gtin-14",
    .ordinal = 27,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description = "GTIN-14: 14 digits, weights 3-1",
    .example = {"1001234512345", "", "7", "10012345123457"},
    .engine = detail::engines::gtin14,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromRight<2>>> sscc{
    .tag = "sscc",
    .ordinal = 28,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description = "SSCC: 18 digits, weights 3-1",
    .example = {"00614141123456789", "", "0", "006141411234567890"},
    .engine = detail::engines::sscc,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromRight<2>>> gln{
    .tag = "gln",
    .ordinal = 29,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description = "GLN: 13 digits, weights 3-1",
    .example = {"061414100001", "", "2", "0614141000012"},
    .engine = detail::engines::gln,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromTwo>> isbn_10{
    .tag = "isbn-10",
    .ordinal = 30,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description = "ISBN-10: 10 characters, the last a check digit or X (mod11-x)",
    .example = {"030640615", "", "2", "0306406152"},
    .engine = detail::engines::isbn10,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromRight<2>>> isbn_13{
    .tag = "isbn-13",
    .ordinal = 31,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description = "ISBN-13: 13 digits beginning 978 or 979, weights 3-1",
    .example = {"978030640615", "", "7", "9780306406157"},
    .engine = detail::engines::isbn13,
};

inline constexpr Entry<detail::EitherIdentifier<detail::Identifier<detail::WeightsFromTwo>,
                                                detail::Identifier<detail::WeightsFromRight<2>>>>
    isbn{
        .tag = "isbn",
        .ordinal = 32,
        .arguments = Arguments::none,
        .export_limit = 0,
        .aliases = {},
        .description = "ISBN: an ISBN-10 or an ISBN-13, told apart by length",
        .example = {"978030640615", "", "7", "9780306406157"},
        .engine = detail::engines::isbn,
    };

inline constexpr Entry<detail::Identifier<detail::WeightsFromTwo>> issn{
    .tag = "issn",
    .ordinal = 33,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description = "ISSN: 8 characters, the last a check digit or X (mod11-x)",
    .example = {"0378595", "", "5", "03785955"},
    .engine = detail::engines::issn,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromRight<2>>> ismn{
    .tag = "ismn",
    .ordinal = 34,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description = "ISMN: 13 digits beginning 9790, weights 3-1",
    .example = {"979026000043", "", "8", "9790260000438"},
    .engine = detail::engines::ismn,
};

inline constexpr Entry<detail::Identifier<detail::DecimalModulo97>> lei{
    .tag = "lei",
    .ordinal = 35,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description = "LEI: 18 digits or letters and two check digits, MOD 97-10",
    .example = {"5493001KJTIIGC8Y1R", "", "12", "5493001KJTIIGC8Y1R12"},
    .engine = detail::engines::lei,
};

inline constexpr Entry<detail::Identifier<detail::LettersAsDigits<detail::WeightsFromRight<2>>>> isin{
    .tag = "isin",
    .ordinal = 36,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description =
        "ISIN: a country code (ISO 3166-1, or one ISINs also use), 9 digits or letters, a check digit: each letter "
        "written as two digits, then Luhn",
    .example = {"US037833100", "", "5", "US0378331005"},
    .engine = detail::engines::isin,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromLeft<2>>> cusip{
    .tag = "cusip",
    .ordinal = 37,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description = "CUSIP: 9 characters, weights 1-2 from the left, each product's digits added, * @ # worth 36 to 38",
    .example = {"03783310", "", "0", "037833100"},
    .engine = detail::engines::cusip,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromLeft<6>>> sedol{
    .tag = "sedol",
    .ordinal = 38,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description =
        "SEDOL: 7 characters without vowels, weights 1 3 1 7 3 9 from the left; one that begins with a digit is all "
        "digits",
    .example = {"B0YBKJ", "", "7", "B0YBKJ7"},
    .engine = detail::engines::sedol,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromLeft<3>>> aba{
    .tag = "aba",
    .ordinal = 39,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {"rtn"},
    .description = "US routing number (ABA): 9 digits, weights 3 7 1 from the left",
    .example = {"11100002", "", "5", "111000025"},
    .engine = detail::engines::aba,
};

inline constexpr Entry<detail::Identifier<detail::DecimalModulo97>> iban{
    .tag = "iban",
    .ordinal = 40,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description =
        "IBAN: a country code, two check digits, the BBAN of the country's length and structure; MOD 97-10 over the "
        "BBAN and the country code",
    .example = {"DE370400440532013000", "", "89", "DE89370400440532013000"},
    .engine = detail::engines::iban,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromLeft<10>>> iso6346{
    .tag = "iso6346",
    .ordinal = 41,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {"container"},
    .description =
        "ISO 6346 freight container number: an owner code of 3 letters, the category U, J or Z, 6 digits, a check "
        "digit: letters worth 10 to 38 passing over 11, 22 and 33, weights 1, 2, 4 ... 512 from the left, the sum mod "
        "11, 10 written 0",
    .example = {"CSQU305438", "", "3", "CSQU3054383"},
    .engine = detail::engines::iso6346,
};

inline constexpr Entry<detail::Identifier<detail::WeightsFromLeft<16, Kind::characters>>> vin{
    .tag = "vin",
    .ordinal = 42,
    .arguments = Arguments::none,
    .export_limit = 0,
    .aliases = {},
    .description =
        "VIN (North American and Chinese): 17 digits and letters but I, O and Q, the ninth a check: letters "
        "transliterated, weights 8 to 2, 10, then 9 to 2 around it, the sum mod 11, 10 written X",
    .example = {"1M8GDM9AKP042788", "", "X", "1M8GDM9AXKP042788"},
    .engine = detail::engines::vin,
};

}  // namespace entries

// A list of registry rows, each a reference to its entry. Lighter for the
// compiler than a std::tuple of as many types: the row at a number is found
// as a base class, not through a tuple's recursion.
template <std::size_t at, const auto &entry>
struct Row {
};

template <typename Numbers, const auto &...entry>
struct RowList;

template <std::size_t... at, const auto &...entry>
struct RowList<std::index_sequence<at...>, entry...> : Row<at, entry>... {
    static constexpr std::size_t size = sizeof...(entry);
};

template <const auto &...entry>
using Rows = RowList<std::make_index_sequence<sizeof...(entry)>, entry...>;

// The registry's rows in the order of their numbers.
inline constexpr Rows<entries::mod7, entries::mod7_first11, entries::mod9, entries::luhn, entries::mod10_weights21,
                      entries::mod10_weights31, entries::mod11_weights2to7, entries::mod11_weights_rising,
                      entries::wm11, entries::weights12, entries::codabar, entries::code39, entries::verhoeff,
                      entries::damm, entries::iso7064_mod11_2, entries::iso7064_mod11_10, entries::iso7064_mod37_2,
                      entries::iso7064_mod37_36, entries::iso7064_mod97_10, entries::mod11_x, entries::card,
                      entries::imei, entries::gtin, entries::gtin_8, entries::gtin_12, entries::gtin_13,
                      entries::gtin_14, entries::sscc, entries::gln, entries::isbn_10, entries::isbn_13, entries::isbn,
                      entries::issn, entries::ismn, entries::lei, entries::isin, entries::cusip, entries::sedol,
                      entries::aba, entries::iban, entries::iso6346, entries::vin>
    registry{};

inline constexpr std::size_t scheme_count = decltype(registry)::size;

namespace detail {

template <std::size_t at, const auto &entry>
constexpr const auto &entry_in(Row<at, entry> /*row*/)
{
    return entry;
}

}  // namespace detail

// The entry at `at` (its ordinal - 1).
template <std::size_t at>
constexpr const auto &entry_at()
{
    return detail::entry_in<at>(registry);
}

// Calls `visit(entry...)` with every entry, in the order of the ordinals.
template <typename Visit>
constexpr decltype(auto) with_entries(Visit &&visit)
{
    return [&]<std::size_t... at, const auto &...entry>(RowList<std::index_sequence<at...>, entry...> /*rows*/)
        ->decltype(auto)
    {
        return visit(entry...);
    }
    (registry);
}

// The schemes with an export: the registry's first rows.
inline constexpr std::size_t export_count =
    with_entries([](const auto &...entry) { return (std::size_t{0} + ... + (entry.exported() ? 1U : 0U)); });

namespace detail {

// An entry as a type of its own, so that code compiled for it has the
// scheme's data (its weights, its divisor) as constants.
template <const auto &row>
struct Folded {
    static constexpr const auto &entry = row;
};

// `visit` called with the entry at `at`, or its Folded type, through a
// pointer of one type for every entry.
template <bool folded, std::size_t at, typename Visit, typename Result>
constexpr Result visit_entry(Visit &visit)
{
    if constexpr (folded) {
        return visit(Folded<entry_at<at>()>{});
    } else {
        return visit(entry_at<at>());
    }
}

// One such call an entry, in the order of the ordinals: a scheme found at
// run time is one look-up away from its code, however many there are.
template <bool folded, typename Visit, typename Result, typename Numbers>
struct EntryCalls;

template <bool folded, typename Visit, typename Result, std::size_t... at>
struct EntryCalls<folded, Visit, Result, std::index_sequence<at...>> {
    static constexpr std::array<Result (*)(Visit &), sizeof...(at)> calls = {
        &visit_entry<folded, at, Visit, Result>...};
};

// Clang's -fsanitize=function checks each call through a pointer against
// the pointer's type, with a handler only its C++ runtime has: a C program
// that links kelvorn_ext, both built with -fsanitize=undefined, would miss
// it. The pointers here have their functions' exact type.
#if defined(__clang__)
#define KELVORN_DETAIL_EXACT_POINTERS __attribute__((no_sanitize("function")))
#else
#define KELVORN_DETAIL_EXACT_POINTERS
#endif

template <bool folded, typename Result, typename Visit>
KELVORN_DETAIL_EXACT_POINTERS constexpr Result visit_at(std::size_t index, Visit &visit)
{
    using Calls = EntryCalls<folded, Visit, Result, std::make_index_sequence<scheme_count>>;
    if (index >= scheme_count) {
        return Result();
    }
    return Calls::calls[index](visit);
}

// Calls `visit(entry)` with the entry at `index` (its ordinal - 1), which
// must be below scheme_count; past it, nothing is called.
template <typename Visit>
constexpr decltype(auto) with_entry(std::size_t index, Visit &&visit)
{
    return visit_at<false, decltype(visit(entry_at<0>()))>(index, visit);
}

// The same with the entry's Folded type: `visit(Folded<entry>{})`.
template <typename Visit>
constexpr decltype(auto) with_folded_entry(std::size_t index, Visit &&visit)
{
    return visit_at<true, decltype(visit(Folded<entry_at<0>()>{}))>(index, visit);
}

}  // namespace detail

// Each entry stands at its number; the exported ones come first, each
// export takes what its engine does and its engine has the exports' pass.
static_assert(
    [] {
        bool in_order = true;
        int expected = 1;
        with_entries([&](const auto &...entry) {
            ((in_order = in_order && entry.ordinal == expected++ &&
                         entry.exported() == (static_cast<std::size_t>(entry.ordinal) <= export_count) &&
                         (!entry.exported() ||
                          (entry.arguments == arguments_of(std::remove_cvref_t<decltype(entry)>::Engine::kind) &&
                           entry.export_limit > 0 &&
                           detail::ExportEngine<typename std::remove_cvref_t<decltype(entry)>::Engine>))),
             ...);
        });
        return in_order;
    }(),
    "registry entries out of order, an export among the algorithms, or an export that differs from its engine");

}  // namespace kelvorn
