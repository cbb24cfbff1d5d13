// A C++ program built against an installed kelvorn through
// find_package(kelvorn) and kelvorn::cpp: the constexpr calls on a registry
// entry from the headers, the calls on a scheme found at run time from the
// compiled library.
#include <array>
#include <cstdio>
#include <string_view>

#include <kelvorn/kelvorn.hpp>

// At compile time, through the registry's entries: a card number's check
// digit, and a GTIN-13 found valid.
static_assert(kelvorn::check(kelvorn::entries::luhn, "411111111111111").value == 1);
static_assert(kelvorn::verify(kelvorn::entries::gtin_13, "4006381333931").valid);

namespace {

void print_refusal(const char *what, kelvorn::Refusal refusal, std::uint64_t position)
{
    const std::string_view why = kelvorn::describe(refusal);
    std::printf("%s: refused, %.*s (byte %llu)\n", what, static_cast<int>(why.size()), why.data(),
                static_cast<unsigned long long>(position));
}

}  // namespace

int main()
{
    const auto luhn = kelvorn::find("luhn");  // by tag, export name, alias or ordinal, in any case
    std::printf("4111111111111111 is %s\n", kelvorn::verify(luhn, "4111111111111111") ? "valid" : "invalid");
    std::printf("4111111111111112 is %s\n", kelvorn::verify(luhn, "4111111111111112") ? "valid" : "invalid");

    // The complete code, written into the caller's buffer: Codabar's check
    // character goes in front of the stop character.
    std::array<char, 16> code{};
    const kelvorn::Completion done = kelvorn::complete(kelvorn::find("codabar"), "A1234B", code);
    std::printf("Codabar A1234B -> %.*s\n", static_cast<int>(done.size), code.data());

    // Digits are read strictly: the reason and the byte.
    const kelvorn::Check refused = kelvorn::check(luhn, "79927398a1");
    print_refusal("Luhn of 79927398a1", refused.refusal, refused.position);

    // As the export reads: its limit of 12, and the same result.
    const kelvorn::Check as_export = kelvorn::check(luhn, "7992739871", {.reading = kelvorn::Reading::as_export});
    std::printf("check_digit_Loons(\"7992739871\") would return %d\n", as_export.value);
    const kelvorn::Check too_long = kelvorn::check(luhn, "7992739871234", {.reading = kelvorn::Reading::as_export});
    print_refusal("check_digit_Loons of 13 digits", too_long.refusal, too_long.position);

    // A stream of any length, fed in pieces: a million digits.
    kelvorn::Stream stream(kelvorn::find("M11W1_0"));
    for (int piece = 0; piece < 100'000; ++piece) {
        stream.feed("1234567890");
    }
    const std::string_view check = stream.check().text();
    std::printf("M11W1_0 of %llu digits: %.*s\n", static_cast<unsigned long long>(stream.bytes_fed()),
                static_cast<int>(check.size()), check.data());
    return 0;
}
