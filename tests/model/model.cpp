/*
 * Turns a scheme number, a text and a mode into a check value, the matching character and the
 * completed code. compute() applies the ordinal range and the export's length limit, then hands
 * over to any_length(), which picks the arithmetic helper for the ordinal and builds the character
 * from its value. A refusal travels as -1 from the helpers through any_length() to compute().
 * Nothing is kept between calls; the shared tables and character sets are constant.
 */
#include "model/model.hpp"

#include <cstdint>

namespace kelvorn::model {
namespace {

int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// Position from the right of the character at index i.
std::int64_t position(const std::string &text, std::size_t i) { return static_cast<std::int64_t>(text.size() - i); }

// Long division, one digit at a time: "123" by 7 goes 1, 12 % 7 = 5, 53 % 7 = 4. The remainder
// stays below the divisor, so the int cannot overflow however long the text is. An empty text
// gives 0.
int remainder_of_number(const std::string &digits, int divisor)
{
    int r = 0;
    for (char c : digits) {
        r = (10 * r + digit(c)) % divisor;
    }
    return r;
}

// With "sr" a remainder of 0 gives the divisor itself, not 0, so the result runs from 1 to the
// divisor. An unknown mode gives -1, which any_length() turns into a refusal.
int mode_result(int r, int divisor, const std::string &mode)
{
    if (mode == "dr") {
        return r;
    }
    if (mode == "sr") {
        return divisor - r;
    }
    return -1;
}

// With weights 2 and 1, folding and complement, "79" gives 18 folded to 9, plus 7, so 16, and the
// result is 10 - 6 = 4.
int modulus10(const std::string &text, int odd_weight, int even_weight, bool fold, bool complement)
{
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int product = digit(text[i]) * (position(text, i) % 2 == 1 ? odd_weight : even_weight);
        if (fold && product >= 10) {
            product = product / 10 + product % 10;
        }
        sum += product;
    }
    const int r = static_cast<int>(sum % 10);
    return complement ? (r == 0 ? 0 : 10 - r) : r;
}

int modulus11(const std::string &text, std::int64_t (*weight)(std::int64_t))
{
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        sum += digit(text[i]) * weight(position(text, i));
    }
    const int r = static_cast<int>(sum % 11);
    // Remainder 1 would give 10, which is no single digit, so it shares the result 0 with
    // remainder 0.
    return r <= 1 ? 0 : 11 - r;
}

// Needs at most 11 characters, one per table entry; any_length() checks that first. The second
// weights count only when the first sum leaves 1: "6" gives 12 % 11 = 1, then 54 % 11 = 10, so the
// result is 1.
int wm11(const std::string &text)
{
    static const int first[] = {2, 6, 3, 5, 4, 8, 7, 10, 9, 5, 3};
    static const int second[] = {9, 5, 8, 6, 7, 3, 4, 10, 2, 6, 8};
    int s1 = 0;
    int s2 = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        s1 += digit(text[i]) * first[position(text, i) - 1];
        s2 += digit(text[i]) * second[position(text, i) - 1];
    }
    const int r1 = s1 % 11;
    if (r1 != 1) {
        return r1 == 0 ? 0 : 11 - r1;
    }
    const int r2 = s2 % 11;
    return r2 == 0 ? 0 : 11 - r2;
}

// A character's index is its value, so the order matters; a to d are lowered by 4 to share the
// values of A to D.
const std::string codabar = "0123456789-$:/.+ABCDabcd";
const std::string code39 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// The check value over a character set, or -1 for a character outside it.
int codabar_value(const std::string &text)
{
    std::int64_t sum = 0;
    for (char c : text) {
        const std::size_t index = codabar.find(c);
        if (index == std::string::npos) {
            return -1;
        }
        sum += index >= 20 ? static_cast<int>(index) - 4 : static_cast<int>(index);
    }
    // The outer modulo turns 16 into 0 when the sum is already a multiple of 16.
    return static_cast<int>((16 - sum % 16) % 16);
}

int code39_value(const std::string &text)
{
    std::int64_t sum = 0;
    for (char c : text) {
        const std::size_t index = code39.find(c);
        if (index == std::string::npos) {
            return -1;
        }
        sum += static_cast<int>(index);
    }
    return static_cast<int>(sum % 43);
}

}  // namespace

std::size_t export_limit(int ordinal)
{
    static const std::size_t limits[] = {12, 12, 12, 12, 12, 12, 12, 12, 11, 12, 11, 11};
    // Unchecked index: the ordinal must be 1 to 12.
    return limits[ordinal - 1];
}

std::size_t scheme_limit(int ordinal) { return ordinal == 9 ? 11 : SIZE_MAX; }

bool is_barcode(int ordinal) { return ordinal == 11 || ordinal == 12; }

const std::string &members(int ordinal)
{
    static const std::string digits = "0123456789";
    return ordinal == 11 ? codabar : ordinal == 12 ? code39 : digits;
}

std::size_t first_stranger(int ordinal, const std::string &data)
{
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (members(ordinal).find(data[i]) == std::string::npos) {
            return i + 1;
        }
    }
    return 0;
}

Code any_length(int ordinal, const std::string &data, const std::string &mode)
{
    if (data.size() > scheme_limit(ordinal)) {
        return {-1, '\0', ""};
    }
    int value = -1;
    switch (ordinal) {
    case 1:
        value = mode_result(remainder_of_number(data, 7), 7, mode);
        break;
    case 2: {
        // Cut or zero-filled on the right to 11 digits, which changes the number: "1" is read as
        // 10000000000, remainder 4.
        std::string eleven = data.substr(0, 11);
        eleven.resize(11, '0');
        value = mode_result(remainder_of_number(eleven, 7), 7, mode);
        break;
    }
    case 3:
        value = mode_result(remainder_of_number(data, 9), 9, mode);
        break;
    case 4:
        value = modulus10(data, 2, 1, true, true);
        break;
    case 5:
        value = modulus10(data, 2, 1, false, true);
        break;
    case 6:
        value = modulus10(data, 3, 1, false, true);
        break;
    case 7:
        value = modulus11(data, [](std::int64_t p) { return 2 + (p - 1) % 6; });
        break;
    case 8:
        value = modulus11(data, [](std::int64_t p) { return p; });
        break;
    case 9:
        value = wm11(data);
        break;
    case 10:
        value = modulus10(data, 1, 2, true, false);
        break;
    case 11:
        value = codabar_value(data);
        break;
    case 12:
        value = code39_value(data);
        break;
    default:
        break;
    }
    // Must come before the value is used as an index into a character set.
    if (value < 0) {
        return {-1, '\0', ""};
    }
    const char character = ordinal == 11   ? codabar[static_cast<std::size_t>(value)]
                           : ordinal == 12 ? code39[static_cast<std::size_t>(value)]
                                           : static_cast<char>('0' + value);
    // Codabar's check character stands in front of the stop character.
    if (ordinal == 11 && !data.empty()) {
        // "A12B" sums to 36, so the value is 12 and the result "A12:B". Empty data has no last
        // character to move and takes the return below.
        return {value, character, data.substr(0, data.size() - 1) + character + data.back()};
    }
    return {value, character, data + character};
}

Outcome compute(int ordinal, const std::string &text, const std::string &mode)
{
    // The range test comes first because export_limit() indexes its table with the ordinal.
    if (ordinal < 1 || ordinal > 12 || text.size() > export_limit(ordinal)) {
        return {-1, ""};
    }
    const Code code = any_length(ordinal, text, mode);
    if (!is_barcode(ordinal) || code.value < 0) {
        return {code.value, ""};
    }
    // A barcode scheme reports success as 0 and delivers its check character only inside the text.
    return {0, code.whole};
}

}  // namespace kelvorn::model
