/* kelvorn_ext: kelvorn's schemes for hosts that load a library, beyond the
 * twelve exports of kelvorn.h: verification, the reason for a refusal and
 * data of any length the scheme allows (a 16-digit card number, say).
 * kelvorn_ext.dll (32- and 64-bit Windows) and libkelvorn_ext.so (Linux)
 * are built from the same core as kelvorn.dll, which keeps its twelve
 * exports unchanged.
 *
 * Types: texts are a pointer and an int32_t length (no NUL needed) and are
 * only read; a mode is a NUL-terminated text, or NULL or "" for none; output
 * buffers come with their size in bytes and are never written past it.
 * Every function returns an int32_t: a value of 0 or more, or a negative
 * reason (KELVORN_TOO_LONG, ...), whose text kelvorn_reason gives.
 * A NULL pointer where a text, buffer or array is needed, and a negative
 * length, size or count, give KELVORN_MISSING_ARGUMENT; nothing is read
 * through them.
 *
 * A scheme is given by its number, its ordinal from 1 to
 * kelvorn_scheme_count(); kelvorn_find turns a name into it.
 *
 * Functions that give a text (kelvorn_complete, kelvorn_version, ...)
 * write it and a NUL into `out` and return its length without the NUL. A
 * buffer of fewer than length + 1 bytes gives KELVORN_NO_ROOM and is left as
 * it was.
 *
 * Nothing is kept from one call to the next, nothing is allocated, and any
 * function may run on several threads at once. On 32-bit Windows the
 * functions use the standard-call convention under undecorated names, as
 * kelvorn.dll's do.
 */
#ifndef KELVORN_EXT_H
#define KELVORN_EXT_H

#include <stdint.h> /* NOLINT(modernize-deprecated-headers): a C header too */

#if defined(_WIN32) && !defined(_WIN64)
#define KELVORN_EXT_CALL __stdcall
#else
#define KELVORN_EXT_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Reasons: each negative result names one. */
enum {
    KELVORN_MISSING_ARGUMENT = -1, /* a NULL pointer, a negative length, size or count, or a number naming nothing */
    KELVORN_TOO_LONG = -2,         /* longer than the scheme, or the export, accepts */
    KELVORN_BAD_MODE = -3,         /* a mode other than "dr" or "sr", or one given to a scheme that takes none */
    KELVORN_NOT_A_DIGIT = -4,      /* a byte other than 0 to 9 in a digit scheme, read strictly */
    KELVORN_NOT_IN_SET = -5,       /* a character outside a barcode scheme's character set */
    KELVORN_EMPTY = -6,            /* no data, read strictly */
    KELVORN_TOO_SHORT = -7,        /* a code without room for data and its check character */
    KELVORN_NO_ROOM = -8,          /* an output buffer too small */
    KELVORN_UNKNOWN_SCHEME = -9,   /* no scheme has that name or number */
    KELVORN_BAD_READING = -10      /* a reading other than the three below */
};

/* Readings: how data is read. */
enum {
    KELVORN_STRICT = 0,   /* any length the scheme allows; a byte that is not a digit, and empty data, are refused */
    KELVORN_LAX = 1,      /* any length the scheme allows; a byte that is not a digit counts as 0 */
    KELVORN_AS_EXPORT = 2 /* as kelvorn.dll's export: the text ends at its first NUL, then its length limit
                             (12, or 11), non-digits count as 0 */
};

/* Kinds of scheme, as kelvorn_scheme_kind gives them. */
enum {
    KELVORN_DIGITS = 0,           /* a check digit; takes no mode */
    KELVORN_DIGITS_WITH_MODE = 1, /* a check digit; takes the mode "dr" or "sr" */
    KELVORN_CHARACTERS = 2        /* a barcode check character; takes no mode */
};

/* The library's version, four numbers ("1.2.3.4"): a text, as above. */
int32_t KELVORN_EXT_CALL kelvorn_version(char *out, int32_t out_size);

/* The text of a result: "accepted" for 0 or more, the reason's sentence for a
 * negative one. */
int32_t KELVORN_EXT_CALL kelvorn_reason(int32_t result, char *out, int32_t out_size);

/* The name of a reason as code spells it, its constant's without KELVORN_
 * in lower case ("too_long"): a text, as above. A number that names no
 * reason (0 or more, or below KELVORN_BAD_READING) gives
 * KELVORN_MISSING_ARGUMENT, so a host can list the reasons by counting down
 * from -1. */
int32_t KELVORN_EXT_CALL kelvorn_reason_name(int32_t result, char *out, int32_t out_size);

/* The scheme number of a name: a tag ("Loons"), an export name
 * ("check_digit_Loons"), an alias ("luhn"), all in any case, or an ordinal
 * in decimal ("4"). KELVORN_UNKNOWN_SCHEME when none has it. */
int32_t KELVORN_EXT_CALL kelvorn_find(const char *name, int32_t length);

/* The schemes are numbered 1 to kelvorn_scheme_count(). */
int32_t KELVORN_EXT_CALL kelvorn_scheme_count(void);
int32_t KELVORN_EXT_CALL kelvorn_scheme_tag(int32_t scheme, char *out, int32_t out_size);
int32_t KELVORN_EXT_CALL kelvorn_scheme_description(int32_t scheme, char *out, int32_t out_size);
int32_t KELVORN_EXT_CALL kelvorn_scheme_kind(int32_t scheme);

/* The name of a kind ("digits", "digits with mode", "characters"): a text,
 * as above; KELVORN_MISSING_ARGUMENT for a number that names no kind. */
int32_t KELVORN_EXT_CALL kelvorn_kind_name(int32_t kind, char *out, int32_t out_size);

/* The check of `length` bytes of data: the check digit 0 to 9 for the digit
 * schemes; for the barcode schemes (Codabar, Code 39) the check character's
 * byte value ('5' = 53, '-' = 45). `position`, when not NULL, receives the
 * refused byte's place in the data from 1, or 0 when no byte is to blame. */
int32_t KELVORN_EXT_CALL kelvorn_check(int32_t scheme, const char *data, int32_t length, const char *mode,
                                       int32_t reading, int32_t *position);

/* The complete code (the data with its check digit or character in place,
 * length + 1 bytes) and a NUL, into `out` of `out_size` bytes, which must
 * not overlap the data: the code's length, or a reason with nothing
 * written. `length` + 2 bytes always do. */
int32_t KELVORN_EXT_CALL kelvorn_complete(int32_t scheme, const char *data, int32_t length, const char *mode,
                                          int32_t reading, char *out, int32_t out_size, int32_t *position);

/* Whether a complete code is valid: 1 valid, 0 invalid, or a reason (a code
 * that cannot be read at all: too short, too long, a refused byte). */
int32_t KELVORN_EXT_CALL kelvorn_verify(int32_t scheme, const char *code, int32_t length, const char *mode,
                                        int32_t reading, int32_t *position);

/* Many at once: `count` texts one after the other in `texts`, the i-th of
 * lengths[i] bytes; results[i] receives what kelvorn_check, or
 * kelvorn_verify, gives for it (a negative length gives that text
 * KELVORN_MISSING_ARGUMENT and takes no bytes). Returns `count`, or a reason
 * for the whole call (a NULL pointer, a negative count, an unknown scheme or
 * reading) with nothing written. */
int32_t KELVORN_EXT_CALL kelvorn_check_many(int32_t scheme, const char *texts, const int32_t *lengths, int32_t count,
                                            const char *mode, int32_t reading, int32_t *results);
int32_t KELVORN_EXT_CALL kelvorn_verify_many(int32_t scheme, const char *texts, const int32_t *lengths, int32_t count,
                                             const char *mode, int32_t reading, int32_t *results);

/* Many at once, one byte a result, for texts held in fixed-width slots (a
 * numpy "S" array, a table's CHAR column): the i-th of `count` texts is in
 * the `width` bytes at texts + i * width and ends at its first NUL, or at
 * the slot's end. results[i] receives what kelvorn_check, or
 * kelvorn_verify, gives for it as a signed byte; every check and reason
 * fits (a check digit, a check character's byte value below 128, a reason
 * from -1 to -10). Returns `count`, or a reason for the whole call (a NULL
 * pointer, a negative width or count, an unknown scheme or reading) with
 * nothing written. */
int32_t KELVORN_EXT_CALL kelvorn_check_fixed(int32_t scheme, const char *texts, int32_t width, int32_t count,
                                             const char *mode, int32_t reading, int8_t *results);
int32_t KELVORN_EXT_CALL kelvorn_verify_fixed(int32_t scheme, const char *texts, int32_t width, int32_t count,
                                              const char *mode, int32_t reading, int8_t *results);

/* The same for `count` texts joined by a NUL between each two, in `size`
 * bytes (as Python's "\0".join lays them out: no lengths to pass). Bytes
 * that do not hold exactly count - 1 NULs (a text with a NUL of its own)
 * give KELVORN_MISSING_ARGUMENT with nothing written; a count of 0 reads
 * nothing. */
int32_t KELVORN_EXT_CALL kelvorn_check_joined(int32_t scheme, const char *texts, int32_t size, int32_t count,
                                              const char *mode, int32_t reading, int8_t *results);
int32_t KELVORN_EXT_CALL kelvorn_verify_joined(int32_t scheme, const char *texts, int32_t size, int32_t count,
                                               const char *mode, int32_t reading, int8_t *results);

#ifdef __cplusplus
}
#endif

#endif /* KELVORN_EXT_H */
