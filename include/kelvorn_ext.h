/* kelvorn_ext: kelvorn's schemes for hosts that load a library, beyond the
 * twelve exports of kelvorn.h: verification, the reason for a refusal,
 * data of any length the scheme allows (a 16-digit card number, say), and
 * the general check-digit algorithms that have no export (Verhoeff, Damm,
 * ISO/IEC 7064, the ISBN-10/ISSN rule).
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
    KELVORN_BAD_READING = -10,     /* a reading other than the three below, or not strict where only that is */
    KELVORN_WRONG_LENGTH = -11,    /* an identifier of a length its format does not have */
    KELVORN_WRONG_COMPONENT = -12, /* an identifier without the prefix or part its format requires */
    KELVORN_UNKNOWN_COUNTRY = -13  /* an identifier whose country code names no country it is issued for */
};

/* Readings: how data is read. The schemes without an export (13 on) are
 * read strictly only; the other two readings give KELVORN_BAD_READING. */
enum {
    KELVORN_STRICT = 0,   /* any length the scheme allows; a byte that is not a digit, and empty data, are refused */
    KELVORN_LAX = 1,      /* any length the scheme allows; a byte that is not a digit counts as 0 */
    KELVORN_AS_EXPORT = 2 /* as kelvorn.dll's export: the text ends at its first NUL, then its length limit
                             (12, or 11), non-digits count as 0 */
};

/* Kinds of scheme, as kelvorn_scheme_kind gives them: what kelvorn_check
 * returns for each. */
enum {
    KELVORN_DIGITS = 0,           /* a check digit 0 to 9; takes no mode */
    KELVORN_DIGITS_WITH_MODE = 1, /* a check digit; takes the mode "dr" or "sr" */
    KELVORN_CHARACTERS = 2,       /* a check character, returned as its byte ('5' = 53, 'X' = 88, '*' = 42) */
    KELVORN_TWO_DIGITS = 3        /* two check digits, returned as the number they write (7 for "07") */
};

/* The schemes' numbers, written from the library's registry. They never
 * change; a new scheme takes the next. */
enum {
    KELVORN_SCHEME_7CHK = 1,
    KELVORN_SCHEME_7CHKTAVEX = 2,
    KELVORN_SCHEME_9CHK = 3,
    KELVORN_SCHEME_LOONS = 4,
    KELVORN_SCHEME_M10W21 = 5,
    KELVORN_SCHEME_M10W31 = 6,
    KELVORN_SCHEME_M11W2_7 = 7,
    KELVORN_SCHEME_M11W1_0 = 8,
    KELVORN_SCHEME_WM11 = 9,
    KELVORN_SCHEME_W12 = 10,
    KELVORN_SCHEME_M16 = 11,
    KELVORN_SCHEME_M43 = 12,
    KELVORN_SCHEME_VERHOEFF = 13,
    KELVORN_SCHEME_DAMM = 14,
    KELVORN_SCHEME_ISO7064_11_2 = 15,
    KELVORN_SCHEME_ISO7064_11_10 = 16,
    KELVORN_SCHEME_ISO7064_37_2 = 17,
    KELVORN_SCHEME_ISO7064_37_36 = 18,
    KELVORN_SCHEME_ISO7064_97_10 = 19,
    KELVORN_SCHEME_MOD11_X = 20,
    KELVORN_SCHEME_CARD = 21,
    KELVORN_SCHEME_IMEI = 22,
    KELVORN_SCHEME_GTIN = 23,
    KELVORN_SCHEME_GTIN_8 = 24,
    KELVORN_SCHEME_GTIN_12 = 25,
    KELVORN_SCHEME_GTIN_13 = 26,
    KELVORN_SCHEME_GTIN_14 = 27,
    KELVORN_SCHEME_SSCC = 28,
    KELVORN_SCHEME_GLN = 29,
    KELVORN_SCHEME_ISBN_10 = 30,
    KELVORN_SCHEME_ISBN_13 = 31,
    KELVORN_SCHEME_ISBN = 32,
    KELVORN_SCHEME_ISSN = 33,
    KELVORN_SCHEME_ISMN = 34,
    KELVORN_SCHEME_LEI = 35,
    KELVORN_SCHEME_ISIN = 36,
    KELVORN_SCHEME_CUSIP = 37,
    KELVORN_SCHEME_SEDOL = 38,
    KELVORN_SCHEME_ABA = 39,
    KELVORN_SCHEME_IBAN = 40,
    KELVORN_SCHEME_ISO6346 = 41,
    KELVORN_SCHEME_VIN = 42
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
/* 1 for an identifier (a format over an algorithm: separators and small
 * letters read, a compact form that is how it is stored), 0 otherwise. */
int32_t KELVORN_EXT_CALL kelvorn_scheme_identifier(int32_t scheme);

/* The name of a kind ("digits", "digits with mode", "characters", "two
 * digits"): a text,
 * as above; KELVORN_MISSING_ARGUMENT for a number that names no kind. */
int32_t KELVORN_EXT_CALL kelvorn_kind_name(int32_t kind, char *out, int32_t out_size);

/* The check of `length` bytes of data, as the scheme's kind says: the check
 * digit 0 to 9; a check character's byte value ('5' = 53, '-' = 45, 'X' =
 * 88); or the number two check digits write (2 to 98). `position`, when not
 * NULL, receives the refused byte's place in the data from 1, or 0 when no
 * byte is to blame. */
int32_t KELVORN_EXT_CALL kelvorn_check(int32_t scheme, const char *data, int32_t length, const char *mode,
                                       int32_t reading, int32_t *position);

/* The complete code (the data with its check in place: length + 1 bytes,
 * or length + 2 for two check digits) and a NUL, into `out` of `out_size`
 * bytes, which must not overlap the data: the code's length, or a reason
 * with nothing written. `length` + 3 bytes always do. */
int32_t KELVORN_EXT_CALL kelvorn_complete(int32_t scheme, const char *data, int32_t length, const char *mode,
                                          int32_t reading, char *out, int32_t out_size, int32_t *position);

/* Whether a complete code is valid: 1 valid, 0 invalid, or a reason (a code
 * that cannot be read at all: too short, too long, a refused byte). */
int32_t KELVORN_EXT_CALL kelvorn_verify(int32_t scheme, const char *code, int32_t length, const char *mode,
                                        int32_t reading, int32_t *position);

/* Why kelvorn_verify (`is_code` not 0) or kelvorn_check refuses the text,
 * or why the code is not valid, in one sentence with the place and the byte
 * to blame ("\"a\" at position 9 is not a digit"), as the tool says it: a
 * text, as for kelvorn_version; an empty one where nothing is wrong. */
int32_t KELVORN_EXT_CALL kelvorn_explain(int32_t scheme, const char *text, int32_t length, const char *mode,
                                         int32_t reading, int32_t is_code, char *out, int32_t out_size);

/* kelvorn_check and kelvorn_verify for the common call: read strictly, no
 * mode, no position. Three arguments, which a host that pays for each one
 * it passes (Python's ctypes, a macro) calls more cheaply. */
int32_t KELVORN_EXT_CALL kelvorn_check_strict(int32_t scheme, const char *data, int32_t length);
int32_t KELVORN_EXT_CALL kelvorn_verify_strict(int32_t scheme, const char *code, int32_t length);

/* An identifier without its separators and in upper case, or in its usual
 * printed form (card numbers and IBANs in groups of four, an ISSN as
 * NNNN-NNNN): a text, as above. Nothing is judged (kelvorn_verify does);
 * a scheme that is not an identifier gives its text as it is. */
int32_t KELVORN_EXT_CALL kelvorn_compact(int32_t scheme, const char *text, int32_t length, char *out, int32_t out_size);
int32_t KELVORN_EXT_CALL kelvorn_format(int32_t scheme, const char *text, int32_t length, char *out, int32_t out_size);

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
 * from -1 to -13). Returns `count`, or a reason for the whole call (a NULL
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

/* The classes of error a profile counts, in its order. */
enum {
    KELVORN_SINGLE = 0,    /* one character for another, the check included */
    KELVORN_ADJACENT = 1,  /* ab -> ba */
    KELVORN_JUMP = 2,      /* abc -> cba */
    KELVORN_TWIN = 3,      /* aa -> bb */
    KELVORN_JUMP_TWIN = 4, /* aca -> bcb */
    KELVORN_PHONETIC = 5,  /* 1a <-> a0, a from 2 to 9 */
    KELVORN_ERROR_CLASSES = 6
};

/* What kelvorn_profile writes: how many random data it counted over (0:
 * exactly, over every position and character), then for each class in
 * order the cases detected, those of them detected because the code broke
 * its format, and the cases. */
enum { KELVORN_PROFILE_SIZE = 1 + 3 * KELVORN_ERROR_CLASSES };

/* A class's name ("single", "jump-twin"): a text, as above;
 * KELVORN_MISSING_ARGUMENT for a number that names no class. */
int32_t KELVORN_EXT_CALL kelvorn_error_class_name(int32_t error_class, char *out, int32_t out_size);

/* Which errors a scheme detects over data of `length` characters (0: the
 * scheme's typical length, as the tool's --profile): the
 * KELVORN_PROFILE_SIZE numbers above into `results`, which holds
 * `results_size` (KELVORN_NO_ROOM when fewer, with nothing written).
 * Returns the length of data profiled, or a reason: KELVORN_TOO_LONG past
 * the scheme's longest data or 48, or the scheme's own refusal of data of
 * that length (KELVORN_WRONG_LENGTH). The same figures as the tool, the C++
 * API and Python give. */
int32_t KELVORN_EXT_CALL kelvorn_profile(int32_t scheme, int32_t length, int32_t *results, int32_t results_size);

#ifdef __cplusplus
}
#endif

#endif /* KELVORN_EXT_H */
