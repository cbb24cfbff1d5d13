#include "model/model.hpp"

namespace kelvorn::model {
namespace {

int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// Position from the right of the character at index i.
int position(const std::string &text, std::size_t i) { return static_cast<int>(text.size() - i); }

int remainder_of_number(const std::string &digits, int divisor)
{
    int r = 0;
    for (char c : digits) {
        r = (10 * r + digit(c)) % divisor;
    }
    return r;
}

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

int modulus10(const std::string &text, int odd_weight, int even_weight, bool fold, bool complement)
{
    int sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int product = digit(text[i]) * (position(text, i) % 2 == 1 ? odd_weight : even_weight);
        if (fold && product >= 10) {
            product = product / 10 + product % 10;
        }
        sum += product;
    }
    return complement ? (sum % 10 == 0 ? 0 : 10 - sum % 10) : sum % 10;
}

int modulus11(const std::string &text, int (*weight)(int))
{
    int sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        sum += digit(text[i]) * weight(position(text, i));
    }
    const int r = sum % 11;
    return r <= 1 ? 0 : 11 - r;
}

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

const std::string codabar = "0123456789-$:/.+ABCDabcd";
const std::string code39 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

Outcome codabar_check(const std::string &text)
{
    int sum = 0;
    for (char c : text) {
        const std::size_t index = codabar.find(c);
        if (index == std::string::npos) {
            return {-1, ""};
        }
        sum += index >= 20 ? static_cast<int>(index) - 4 : static_cast<int>(index);
    }
    const char check = codabar[(16 - sum % 16) % 16];
    if (text.empty()) {
        return {0, std::string(1, check)};
    }
    return {0, text.substr(0, text.size() - 1) + check + text.back()};
}

Outcome code39_check(const std::string &text)
{
    int sum = 0;
    for (char c : text) {
        const std::size_t index = code39.find(c);
        if (index == std::string::npos) {
            return {-1, ""};
        }
        sum += static_cast<int>(index);
    }
    return {0, text + code39[sum % 43]};
}

}  // namespace

Outcome compute(int ordinal, const std::string &text, const std::string &mode)
{
    const std::size_t limit = ordinal == 9 || ordinal >= 11 ? 11 : 12;
    if (text.size() > limit) {
        return {-1, ""};
    }
    switch (ordinal) {
    case 1:
        return {mode_result(remainder_of_number(text, 7), 7, mode), ""};
    case 2: {
        std::string eleven = text.substr(0, 11);
        eleven.resize(11, '0');
        return {mode_result(remainder_of_number(eleven, 7), 7, mode), ""};
    }
    case 3:
        return {mode_result(remainder_of_number(text, 9), 9, mode), ""};
    case 4:
        return {modulus10(text, 2, 1, true, true), ""};
    case 5:
        return {modulus10(text, 2, 1, false, true), ""};
    case 6:
        return {modulus10(text, 3, 1, false, true), ""};
    case 7:
        return {modulus11(text, [](int p) { return 2 + (p - 1) % 6; }), ""};
    case 8:
        return {modulus11(text, [](int p) { return p; }), ""};
    case 9:
        return {wm11(text), ""};
    case 10:
        return {modulus10(text, 1, 2, true, false), ""};
    case 11:
        return codabar_check(text);
    case 12:
        return code39_check(text);
    default:
        return {-1, ""};
    }
}

}  // namespace kelvorn::model
