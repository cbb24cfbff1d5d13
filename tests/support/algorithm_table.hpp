// One table of the algorithms without an export and the identifiers, which
// every face is held to: the C++ API, kelvorn_ext (natively, in the emulator and under Wine),
// the tool, and Python (python/tests/test_algorithms.py reads the rows of
// this file, so keep each row on one line in this shape; escapes are octal,
// as a hex escape would run on into the digits after it).
#pragma once

#include <string_view>

namespace kelvorn::test {

// Data, its check and the complete code: the published examples.
struct AlgorithmRow {
    std::string_view scheme;
    std::string_view data;
    std::string_view check;
    std::string_view code;
};

inline constexpr AlgorithmRow algorithm_rows[] = {
    // clang-format off
    {"verhoeff", "236", "3", "2363"},
    {"verhoeff", "12345", "1", "123451"},
    {"damm", "572", "4", "5724"},
    {"iso7064-11-2", "079", "X", "079X"},
    {"iso7064-11-2", "000000021825009", "7", "0000000218250097"},  // ORCID iD 0000-0002-1825-0097
    {"iso7064-11-2", "000000021694233", "X", "000000021694233X"},  // ORCID iD 0000-0002-1694-233X
    {"iso7064-11-10", "0794", "5", "07945"},
    {"iso7064-37-2", "G123489654321", "Y", "G123489654321Y"},
    {"iso7064-37-36", "A12425GABC1234002", "M", "A12425GABC1234002M"},
    {"iso7064-97-10", "794", "44", "79444"},
    {"iso7064-97-10", "370400440532013000DE", "89", "370400440532013000DE89"},  // IBAN DE89 3704 ..., rearranged
    {"mod11-x", "030640615", "2", "0306406152"},  // ISBN 0-306-40615-2
    {"mod11-x", "2434561", "X", "2434561X"},      // ISSN 2434-561X
    {"mod11-x", "0378595", "5", "03785955"},      // ISSN 0378-5955
    // Identifiers: the data as people write it; the code compacted.
    {"card", "4111 1111 1111 111", "1", "4111111111111111"},
    {"pan", "5555-5555-5555-444", "4", "5555555555554444"},
    {"imei", "49-015420-323751", "8", "490154203237518"},
    {"gtin", "400638133393", "1", "4006381333931"},
    {"ean-8", "9638507", "4", "96385074"},
    {"upc", "03600029145", "2", "036000291452"},
    {"gtin-14", "1001234512345", "7", "10012345123457"},
    {"sscc", "00614141123456789", "0", "006141411234567890"},
    {"gln", "061414100001", "2", "0614141000012"},
    {"isbn-10", "0-306-40615", "2", "0306406152"},
    {"isbn-10", "0-8044-2957", "X", "080442957X"},
    {"isbn", "978-0-306-40615", "7", "9780306406157"},
    {"isbn", "080442957", "X", "080442957X"},
    {"issn", "0378-595", "5", "03785955"},
    {"issn", "2434-561", "X", "2434561X"},
    {"ismn", "979-0-2600-0043", "8", "9790260000438"},
    {"lei", "5493001kjtiigc8y1r", "12", "5493001KJTIIGC8Y1R12"},
    {"isin", "us037833100", "5", "US0378331005"},
    {"isin", "AU0000XVGZA", "3", "AU0000XVGZA3"},
    {"cusip", "03783310", "0", "037833100"},
    {"cusip", "38259P50", "8", "38259P508"},
    {"sedol", "B0YBKJ", "7", "B0YBKJ7"},
    {"sedol", "071086", "0", "0710860"},
    {"aba", "11100002", "5", "111000025"},
    {"rtn", "02100002", "1", "021000021"},
    // Pasted from a web page or a spreadsheet: a NO-BREAK SPACE (UTF-8, and
    // the one byte of Latin-1) between groups, a tab after the code.
    {"card", "4111\302\2401111\2401111 111", "1", "4111111111111111"},
    {"isbn", "978-0-306-40615\t", "7", "9780306406157"},
    {"iban", "DE 3704 0044 0532 0130 00", "89", "DE89370400440532013000"},
    {"iban", "gb west 1234 5698 7654 32", "82", "GB82WEST12345698765432"},
    {"iban", "FR20041010050500013M02606", "14", "FR1420041010050500013M02606"},
    {"iban", "NL.ABNA.0417.1643.00", "91", "NL91ABNA0417164300"},
    {"iban", "MT-MALT-0110-0001-2345-MTLC-AST0-01S", "84", "MT84MALT011000012345MTLCAST001S"},
    {"iban", "SA80000000608010167519", "03", "SA0380000000608010167519"},
    {"iban", "BR00360305000010009795493C1", "18", "BR1800360305000010009795493C1"},
    {"iban", "NO86011117947", "93", "NO9386011117947"},
    {"iban", "LCHEMM000100010012001200023015", "55", "LC55HEMM000100010012001200023015"},
    // clang-format on
};

// Texts each face refuses, checked as data or verified as a code, with the
// reason's name and the place of the byte to blame.
struct AlgorithmRefusal {
    std::string_view scheme;
    std::string_view text;
    bool code;
    std::string_view reason;
    int position;
};

inline constexpr AlgorithmRefusal algorithm_refusals[] = {
    // clang-format off
    {"verhoeff", "12a4", false, "not_a_digit", 3},
    {"damm", "", false, "empty", 0},
    {"iso7064-37-2", "AbC", false, "not_in_set", 2},
    {"iso7064-37-2", "AB*", false, "not_in_set", 3},
    {"iso7064-11-2", "079Y", true, "not_in_set", 4},
    {"iso7064-11-2", "07X9", true, "not_a_digit", 3},
    {"iso7064-97-10", "79", true, "too_short", 0},
    {"iso7064-97-10", "794A", true, "not_in_set", 4},
    {"mod11-x", "1234567890", false, "too_long", 10},
    {"mod11-x", "12345678901", true, "too_long", 10},
    {"card", "4111 1111 1111 111a", true, "not_a_digit", 19},
    {"card", "4111 1111 1111 1111 1111", true, "wrong_length", 24},  // the 20th digit
    {"card", "4111 11", true, "wrong_length", 0},
    {"gtin", "00", true, "wrong_length", 0},
    {"isbn-13", "977-0-306-40615-7", true, "wrong_component", 1},
    {"ismn", "979-1-2600-0043-8", true, "wrong_component", 1},
    {"isbn-10", "0-30X-40615-2", true, "not_a_digit", 5},
    {"issn", "0378-595Y", true, "not_in_set", 9},
    {"isin", "1S0378331005", true, "not_in_set", 1},
    {"sedol", "B0YBAJ7", true, "not_in_set", 5},
    {"sedol", "0B1086", false, "not_a_digit", 2},
    {"lei", "5493001KJTIIGC8Y1R1A", true, "not_a_digit", 20},
    {"aba", "", true, "too_short", 0},
    {"iban", "XX89370400440532013000", true, "unknown_country", 1},
    {"iban", " zz 3704 0044 0532 0130 00", false, "unknown_country", 2},
    {"iban", "DE89 3704 0044 0532 0130 0", true, "wrong_length", 0},
    {"iban", "DE89 3704 0044 0532 0130 001", true, "wrong_length", 28},
    {"iban", "DE 3704 0044 0532 0130 0", false, "wrong_length", 0},
    {"iban", "DE89 3704 0044 0532 0130 0A", true, "not_a_digit", 27},
    {"iban", "GB82 1EST 1234 5698 7654 32", true, "not_in_set", 6},
    {"iban", "DEA9370400440532013000", true, "not_a_digit", 3},
    {"iban", "1E89370400440532013000", true, "not_in_set", 1},
    {"isin", "XY0378331005", true, "unknown_country", 1},
    {"isin", "zz 037833100", false, "unknown_country", 1},
    // A UTF-8 lead byte is a NO-BREAK SPACE only with the byte after it.
    {"card", "4111\3021111 1111 1111", true, "not_a_digit", 5},
    {"card", "4111 1111 1111 1111\302", true, "not_a_digit", 20},
    {"card", "4111 1111 1111 1111\302\302\240", true, "not_a_digit", 20},
    // The algorithms read digits only: no blank passed over.
    {"luhn", "79927398713\t", true, "not_a_digit", 12},
    {"luhn", "7992739871\240", false, "not_a_digit", 11},
    // clang-format on
};

// Identifiers as people write them, compacted and in their printed form.
struct PrintedRow {
    std::string_view scheme;
    std::string_view text;
    std::string_view compacted;
    std::string_view formatted;
};

inline constexpr PrintedRow printed_rows[] = {
    // clang-format off
    {.scheme = "iban", .text = "de89 3704.0044-0532 0130 00", .compacted = "DE89370400440532013000", .formatted = "DE89 3704 0044 0532 0130 00"},
    {.scheme = "iban", .text = "NO9386011117947", .compacted = "NO9386011117947", .formatted = "NO93 8601 1117 947"},
    {.scheme = "card", .text = "4111-1111-1111-1111", .compacted = "4111111111111111", .formatted = "4111 1111 1111 1111"},
    {.scheme = "issn", .text = "0378 5955", .compacted = "03785955", .formatted = "0378-5955"},
    {.scheme = "isbn", .text = "978-0-306-40615-7", .compacted = "9780306406157", .formatted = "9780306406157"},
    {.scheme = "iban", .text = "DE89\302\2403704\2400044 0532 0130 00\t", .compacted = "DE89370400440532013000", .formatted = "DE89 3704 0044 0532 0130 00"},
    {.scheme = "ismn", .text = "979.0.2600.0043.8", .compacted = "9790260000438", .formatted = "9790260000438"},
    // A scheme that is no identifier keeps its text as it is.
    {.scheme = "luhn", .text = "79927398a10", .compacted = "79927398a10", .formatted = "79927398a10"},
    // clang-format on
};

// What each face says of a text it refuses, or of a code that is not
// valid (an empty reason): the reason, the place, the library's sentence
// (the tool's message, kelvorn_explain's, a Python exception's) and the
// Python exception's class, on the C++ API, kelvorn_ext, the tool,
// kelvorn.validate and the modules shaped as python-stdnum's.
struct FaceMessage {
    std::string_view scheme;
    std::string_view text;
    bool code;
    std::string_view reason;
    int position;
    std::string_view message;
    std::string_view error;
};

inline constexpr FaceMessage face_messages[] = {
    // clang-format off
    {"luhn", "79927398a13", true, "not_a_digit", 9, "\"a\" at position 9 is not a digit", "InvalidFormat"},
    {"luhn", "79927398710", true, "", 0, "the check digit is not the right one", "InvalidChecksum"},
    {"damm", "", false, "empty", 0, "the text is empty", "InvalidLength"},
    {"mod11-x", "1234567890", false, "too_long", 10, "the text has 10 bytes; at most 9 are accepted", "InvalidLength"},
    {"code39", "AB*", true, "not_in_set", 3, "\"*\" at position 3 is not a Code 39 character", "InvalidFormat"},
    {"isbn", "978-0-306-40615-8", true, "", 0, "the check digit is not the right one", "InvalidChecksum"},
    {"isbn", "0-306-4061-5", true, "wrong_length", 0, "the code has 9 characters; isbn has 10 or 13", "InvalidLength"},
    {"isbn", "977-0-306-40615-7", true, "wrong_component", 1, "the code does not begin with 978 or 979", "InvalidComponent"},
    {"issn", "0378-595A", true, "not_in_set", 9, "\"A\" at position 9 is not a character the scheme takes there", "InvalidFormat"},
    {"gtin", "12", false, "wrong_length", 0, "the data has 2 characters; gtin has 8, 12, 13 or 14 with its check", "InvalidLength"},
    {"card", "4111 11", true, "wrong_length", 0, "the code has 6 characters; card has 8 to 19", "InvalidLength"},
    {"lei", "5493001KJTIIGC8Y1R13", true, "", 0, "the check digits are not the right ones", "InvalidChecksum"},
    {"iban", "DE88 3704 0044 0532 0130 00", true, "", 0, "the check digits are not the right ones", "InvalidChecksum"},
    {"iban", "DE89 3704 0044 0532 0130 0", true, "wrong_length", 0, "the code has 21 characters; iban has 22 for DE", "InvalidLength"},
    {"iban", "XX89 3704 0044 0532 0130 00", true, "unknown_country", 1, "the country code \"XX\" names no country iban is issued for", "InvalidComponent"},
    // clang-format on
};

}  // namespace kelvorn::test
