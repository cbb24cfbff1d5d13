/* Calls both libraries built as a part of this project. */
#include <stdio.h>

#include <kelvorn.h>
#include <kelvorn_ext.h>

int main(void)
{
    char version[32];

    if (kelvorn_version(version, (int32_t)sizeof version) < 0) {
        return 1;
    }
    printf("%d %s\n", (int)check_digit_Loons("7992739871"), version);
    return 0;
}
