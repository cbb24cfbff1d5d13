// A C++ host that links kelvorn (through its import library on Windows) and
// calls it through the public header.
#include <array>
#include <cstdio>

#include "kelvorn.h"

int main()
{
    std::printf("check_digit_Loons(\"7992739871\") = %d\n", check_digit_Loons("7992739871"));
    std::printf("check_digit_7CHK(\"12345\", \"sr\") = %d\n", check_digit_7CHK("12345", "sr"));

    // The caller owns the output buffer: input length + 2 bytes at least,
    // 13 for the longest text.
    std::array<char, 13> out{};
    int status = check_digit_M16("A1234B", out.data());
    std::printf("check_digit_M16(\"A1234B\") = %d, \"%s\"\n", status, out.data());
    status = check_digit_M43("CODE39", out.data());
    std::printf("check_digit_M43(\"CODE39\") = %d, \"%s\"\n", status, out.data());

    // Lower case is outside Code 39: refused, and the buffer is left alone.
    std::printf("check_digit_M43(\"code39\") = %d\n", check_digit_M43("code39", out.data()));
    return 0;
}
