// The exported boundary: each export hands its arguments and its scheme's
// description to the boundary, which applies the input rules and runs the
// scheme, and returns the value. Ordinals and names are fixed by kelvorn.def.

#include "interface/boundary.hpp"
#include "kelvorn.h"
#include "schemes/barcode.hpp"
#include "schemes/decimal_remainder.hpp"
#include "schemes/modulus10.hpp"
#include "schemes/modulus11.hpp"

using kelvorn::answer;
namespace schemes = kelvorn::schemes;

extern "C" {

int32_t KELVORN_CALL check_digit_7CHK(const char *text, const char *mode)
{
    return answer(schemes::mod7, text, mode).value;
}

int32_t KELVORN_CALL check_digit_7CHKtavex(const char *text, const char *mode)
{
    return answer(schemes::mod7_first11, text, mode).value;
}

int32_t KELVORN_CALL check_digit_9CHK(const char *text, const char *mode)
{
    return answer(schemes::mod9, text, mode).value;
}

int32_t KELVORN_CALL check_digit_Loons(const char *text) { return answer(schemes::luhn, text).value; }

int32_t KELVORN_CALL check_digit_M10W21(const char *text) { return answer(schemes::mod10_weights21, text).value; }

int32_t KELVORN_CALL check_digit_M10W31(const char *text) { return answer(schemes::mod10_weights31, text).value; }

int32_t KELVORN_CALL check_digit_M11W2_7(const char *text) { return answer(schemes::mod11_weights2to7, text).value; }

int32_t KELVORN_CALL check_digit_M11W1_0(const char *text) { return answer(schemes::mod11_weights_rising, text).value; }

int32_t KELVORN_CALL check_digit_WM11(const char *text) { return answer(schemes::wm11, text).value; }

int32_t KELVORN_CALL check_digit_W12(const char *text) { return answer(schemes::weights12, text).value; }

int32_t KELVORN_CALL check_digit_M16(const char *text, char *out) { return answer(schemes::codabar, text, out).value; }

int32_t KELVORN_CALL check_digit_M43(const char *text, char *out) { return answer(schemes::code39, text, out).value; }

}  // extern "C"
