// One table of the algorithms without an export, which every face is held
// to: the C++ API, kelvorn_ext (natively, in the emulator and under Wine),
// the tool, and Python (python/tests/test_algorithms.py reads the rows of
// this file, so keep each row on one line in this shape).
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
    // clang-format on
};

}  // namespace kelvorn::test
