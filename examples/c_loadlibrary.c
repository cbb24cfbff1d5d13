/* A host that loads kelvorn.dll at run time, as macro and scripting hosts do,
 * and finds its functions by name and by ordinal. */
#include <inttypes.h>
#include <stdio.h>
#include <windows.h>

/* WINAPI is the standard-call convention on 32-bit Windows. */
typedef int32_t(WINAPI *TextFunction)(const char *text);
typedef int32_t(WINAPI *ModeFunction)(const char *text, const char *mode);
typedef int32_t(WINAPI *OutputFunction)(const char *text, char *out);

/* GetProcAddress returns a generic function pointer; going through
 * void (*)(void) says that the real signature is known. */
typedef void (*AnyFunction)(void);

static AnyFunction find(HMODULE library, const char *name)
{
    AnyFunction function = (AnyFunction)(void *)GetProcAddress(library, name);
    if (function == NULL) {
        fprintf(stderr, "kelvorn.dll has no export %s\n", IS_INTRESOURCE(name) ? "by that ordinal" : name);
    }
    return function;
}

int main(void)
{
    HMODULE kelvorn = LoadLibraryA("kelvorn.dll");
    if (kelvorn == NULL) {
        fprintf(stderr, "cannot load kelvorn.dll (error %lu)\n", GetLastError());
        return 1;
    }
    /* By name, undecorated on 32-bit Windows too; or by ordinal: 4 is
     * check_digit_Loons, 11 check_digit_M16. */
    TextFunction luhn = (TextFunction)find(kelvorn, MAKEINTRESOURCEA(4));
    ModeFunction mod7 = (ModeFunction)find(kelvorn, "check_digit_7CHK");
    OutputFunction codabar = (OutputFunction)find(kelvorn, MAKEINTRESOURCEA(11));
    OutputFunction code39 = (OutputFunction)find(kelvorn, "check_digit_M43");
    if (luhn == NULL || mod7 == NULL || codabar == NULL || code39 == NULL) {
        return 1;
    }

    char out[13]; /* input length + 2 bytes at least; the caller's to give */
    printf("check_digit_Loons(\"7992739871\") = %" PRId32 "\n", luhn("7992739871"));
    printf("check_digit_7CHK(\"12345\", \"sr\") = %" PRId32 "\n", mod7("12345", "sr"));
    printf("check_digit_M16(\"A1234B\") = %" PRId32 ", ", codabar("A1234B", out));
    printf("\"%s\"\n", out);
    printf("check_digit_M43(\"CODE39\") = %" PRId32 ", ", code39("CODE39", out));
    printf("\"%s\"\n", out);
    printf("check_digit_M43(\"code39\") = %" PRId32 "\n", code39("code39", out));

    FreeLibrary(kelvorn);
    return 0;
}
