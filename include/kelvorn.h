/* kelvorn: check digits and check characters under twelve named schemes.
 *
 * Every function takes NUL-terminated 8-bit texts and returns a signed
 * 32-bit result; -1 is the only error result and means the input was
 * refused. The caller owns every buffer. check_digit_M16 and check_digit_M43
 * write their output text into the caller's buffer, which must hold at least
 * strlen(text) + 2 bytes (13 for the longest accepted text).
 *
 * On 32-bit Windows the functions use the standard-call convention, as
 * exported by kelvorn.dll; elsewhere they use the platform's C convention.
 */
#ifndef KELVORN_H
#define KELVORN_H

#include <stdint.h> /* NOLINT(modernize-deprecated-headers): a C header too */

#if defined(_WIN32) && !defined(_WIN64)
#define KELVORN_CALL __stdcall
#else
#define KELVORN_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Decimal remainder: mode "dr" returns the remainder, "sr" its complement. */
int32_t KELVORN_CALL check_digit_7CHK(const char *text, const char *mode);
int32_t KELVORN_CALL check_digit_7CHKtavex(const char *text, const char *mode);
int32_t KELVORN_CALL check_digit_9CHK(const char *text, const char *mode);

/* Modulus 10. */
int32_t KELVORN_CALL check_digit_Loons(const char *text);
int32_t KELVORN_CALL check_digit_M10W21(const char *text);
int32_t KELVORN_CALL check_digit_M10W31(const char *text);

/* Modulus 11. */
int32_t KELVORN_CALL check_digit_M11W2_7(const char *text);
int32_t KELVORN_CALL check_digit_M11W1_0(const char *text);
int32_t KELVORN_CALL check_digit_WM11(const char *text);

/* Modulus 10, weights 1-2, the remainder itself. */
int32_t KELVORN_CALL check_digit_W12(const char *text);

/* Barcode check characters, written with the data into `out`. */
int32_t KELVORN_CALL check_digit_M16(const char *text, char *out);
int32_t KELVORN_CALL check_digit_M43(const char *text, char *out);

#ifdef __cplusplus
}
#endif

#endif /* KELVORN_H */
