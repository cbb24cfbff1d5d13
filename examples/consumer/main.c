/* A C program built against an installed kelvorn, through find_package or
 * pkg-config. */
#include <inttypes.h>
#include <stdio.h>

#include <kelvorn.h>

int main(void)
{
    char out[13]; /* input length + 2 bytes at least; the caller's to give */

    printf("check_digit_Loons(\"7992739871\") = %" PRId32 "\n", check_digit_Loons("7992739871"));
    printf("check_digit_7CHK(\"12345\", \"sr\") = %" PRId32 "\n", check_digit_7CHK("12345", "sr"));
    printf("check_digit_M16(\"A1234B\") = %" PRId32 ", ", check_digit_M16("A1234B", out));
    printf("\"%s\"\n", out);
    printf("check_digit_M43(\"CODE39\") = %" PRId32 ", ", check_digit_M43("CODE39", out));
    printf("\"%s\"\n", out);
    printf("check_digit_M43(\"code39\") = %" PRId32 "\n", check_digit_M43("code39", out));
    return 0;
}
