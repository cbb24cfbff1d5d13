// The exported boundary: each export passes its arguments to its scheme and
// returns the scheme's value. Ordinals and names are fixed by kelvorn.def.

#include "kelvorn.h"
#include "schemes/schemes.hpp"

extern "C" {

int32_t KELVORN_CALL check_digit_7CHK(const char *text, const char *mode)
{
    return kelvorn::mod7_remainder(text, mode).value;
}

int32_t KELVORN_CALL check_digit_7CHKtavex(const char *text, const char *mode)
{
    return kelvorn::mod7_remainder_first11(text, mode).value;
}

int32_t KELVORN_CALL check_digit_9CHK(const char *text, const char *mode)
{
    return kelvorn::mod9_remainder(text, mode).value;
}

int32_t KELVORN_CALL check_digit_Loons(const char *text) { return kelvorn::luhn(text).value; }

int32_t KELVORN_CALL check_digit_M10W21(const char *text) { return kelvorn::mod10_weights21(text).value; }

int32_t KELVORN_CALL check_digit_M10W31(const char *text) { return kelvorn::mod10_weights31(text).value; }

int32_t KELVORN_CALL check_digit_M11W2_7(const char *text) { return kelvorn::mod11_weights2to7(text).value; }

int32_t KELVORN_CALL check_digit_M11W1_0(const char *text) { return kelvorn::mod11_weights_rising(text).value; }

int32_t KELVORN_CALL check_digit_WM11(const char *text) { return kelvorn::wm11(text).value; }

int32_t KELVORN_CALL check_digit_W12(const char *text) { return kelvorn::weights12(text).value; }

int32_t KELVORN_CALL check_digit_M16(const char *text, char *out) { return kelvorn::codabar_mod16(text, out).value; }

int32_t KELVORN_CALL check_digit_M43(const char *text, char *out) { return kelvorn::code39_mod43(text, out).value; }

}  // extern "C"
