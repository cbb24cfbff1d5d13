// Short codes, what users check most: verify() on a Scheme found at run
// time against the straightforward loop a C programmer writes for the same
// rule (one pass over the compact text, each character tested, a weighted
// sum, the modulus taken once at the end, or per character for an IBAN's
// mod 97), for 16-digit card numbers, GTIN-13s, German IBANs (22
// characters, written compactly) and ISBN-10s (about one in eleven with an
// X).
//
// Processor time (CLOCK_PROCESS_CPUTIME_ID) of 100,000 valid codes a case,
// the contenders alternating over 21 slices; each figure is the median over
// the slices, in ns a code, and the ratio is kelvorn's median over the
// hand loop's. Not a test: it prints figures.
//   build/bench/bin/kelvorn_short_codes [SLICES]

#include <kelvorn/kelvorn.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t codes_a_case = 100'000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The hand loops: each says whether a code is valid, testing every
// character as it goes.

bool luhn_valid(std::string_view code)
{
    if (code.size() != 16) {
        return false;
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[code.size() - 1 - i];
        if (!is_digit(c)) {
            return false;
        }
        unsigned digit = static_cast<unsigned>(c - '0');
        if (i % 2 == 1) {
            digit *= 2;
            if (digit > 9) {
                digit -= 9;
            }
        }
        sum += digit;
    }
    return sum % 10 == 0;
}

bool gtin13_valid(std::string_view code)
{
    if (code.size() != 13) {
        return false;
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (!is_digit(code[i])) {
            return false;
        }
        sum += static_cast<unsigned>(code[i] - '0') * (i % 2 == 0 ? 1 : 3);
    }
    return sum % 10 == 0;
}

// A German IBAN: DE, two check digits, 18 digits; the first four moved to
// the end, letters as 10 to 35, the number modulo 97 is 1.
bool iban_de_valid(std::string_view code)
{
    if (code.size() != 22 || code[0] != 'D' || code[1] != 'E') {
        return false;
    }
    unsigned remainder = 0;
    for (std::size_t k = 0; k < code.size(); ++k) {
        const char c = code[(k + 4) % code.size()];
        if (is_digit(c)) {
            remainder = (remainder * 10 + static_cast<unsigned>(c - '0')) % 97;
        } else if (c >= 'A' && c <= 'Z' && (k + 4) % code.size() < 2) {
            remainder = (remainder * 100 + static_cast<unsigned>(c - 'A' + 10)) % 97;
        } else {
            return false;
        }
    }
    return remainder == 1;
}

bool isbn10_valid(std::string_view code)
{
    if (code.size() != 10) {
        return false;
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        unsigned value = 0;
        if (is_digit(code[i])) {
            value = static_cast<unsigned>(code[i] - '0');
        } else if (code[i] == 'X' && i == 9) {
            value = 10;
        } else {
            return false;
        }
        sum += value * static_cast<unsigned>(10 - i);
    }
    return sum % 11 == 0;
}

// Valid codes of each kind, random data with the check character that the
// hand loop takes in last place; kelvorn must find them valid too.
std::vector<std::string> valid_codes(std::size_t length, std::string_view checks, bool (*valid)(std::string_view),
                                     unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::string> codes;
    while (codes.size() < codes_a_case) {
        std::string code;
        while (code.size() < length) {
            code.push_back(static_cast<char>('0' + random() % 10));
        }
        for (const char check : checks) {
            code.back() = check;
            if (valid(code)) {
                codes.push_back(code);
                break;
            }
        }
    }
    return codes;
}

std::vector<std::string> iban_codes(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::string> codes;
    while (codes.size() < codes_a_case) {
        std::string code = "DE00";
        while (code.size() < 22) {
            code.push_back(static_cast<char>('0' + random() % 10));
        }
        for (int check = 2; check <= 98; ++check) {
            code[2] = static_cast<char>('0' + check / 10);
            code[3] = static_cast<char>('0' + check % 10);
            if (iban_de_valid(code)) {
                codes.push_back(code);
                break;
            }
        }
    }
    return codes;
}

double cpu_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The two contenders over the same codes, slice by slice; both must find
// every code valid.
void compare(const char *name, const char *scheme_name, const std::vector<std::string> &codes,
             bool (*hand)(std::string_view), int slices)
{
    const kelvorn::Scheme scheme = kelvorn::find(scheme_name);
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int slice = 0; slice < slices; ++slice) {
        std::size_t valid = 0;
        double start = cpu_seconds();
        for (const std::string &code : codes) {
            valid += kelvorn::verify(scheme, code).valid ? 1 : 0;
        }
        ours.push_back((cpu_seconds() - start) / static_cast<double>(codes.size()) * 1e9);
        start = cpu_seconds();
        for (const std::string &code : codes) {
            valid += hand(code) ? 1 : 0;
        }
        theirs.push_back((cpu_seconds() - start) / static_cast<double>(codes.size()) * 1e9);
        if (valid != 2 * codes.size()) {
            std::fprintf(stderr, "%s: %zu of %zu codes found valid\n", name, valid, 2 * codes.size());
            std::exit(1);
        }
    }
    const double kelvorn_ns = median(ours);
    const double hand_ns = median(theirs);
    std::printf("%-28s %10.1f %10.1f %8.2fx\n", name, kelvorn_ns, hand_ns, kelvorn_ns / hand_ns);
}

}  // namespace

int main(int argc, char **argv)
{
    const int slices = argc > 1 ? std::atoi(argv[1]) : 21;
    std::printf("%zu valid codes a case, %d slices; processor time per code, the median over the slices\n",
                codes_a_case, slices);
    std::printf("%-28s %10s %10s %9s\n", "", "kelvorn ns", "a loop ns", "ratio");
    compare("card, 16 digits (luhn)", "card", valid_codes(16, "0123456789", luhn_valid, 1), luhn_valid, slices);
    compare("GTIN-13", "gtin-13", valid_codes(13, "0123456789", gtin13_valid, 2), gtin13_valid, slices);
    compare("German IBAN, 22 characters", "iban", iban_codes(3), iban_de_valid, slices);
    compare("ISBN-10", "isbn-10", valid_codes(10, "0123456789X", isbn10_valid, 4), isbn10_valid, slices);
    return 0;
}
