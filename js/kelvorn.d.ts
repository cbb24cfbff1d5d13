// kelvorn for JavaScript: check digits and check characters from kelvorn's
// core compiled to WebAssembly. Strings are read a code point a byte
// (U+0000 to U+00FF as that byte); any other character is refused at its
// place. `position` counts code points from 1; `offset` is the same place
// as an index into the string's UTF-16 code units.

/** A scheme's tag ("Loons"), an alias ("luhn", "iban"), in any case, its number, or the scheme itself. */
export type SchemeName = string | number | Scheme;

/** How a text is read. */
export interface Options {
  /** "dr" or "sr", for the schemes of kind "digits with mode" (7CHK, 7CHKtavex, 9CHK). */
  mode?: 'dr' | 'sr';
  /** false: a character other than a digit counts as 0, as in kelvorn.dll's exports. Default true. */
  strict?: boolean;
}

/** The reasons a refusal of a text gives. */
export type Reason =
  | 'invalid_checksum'
  | 'too_long'
  | 'not_a_digit'
  | 'not_in_set'
  | 'empty'
  | 'too_short'
  | 'wrong_length'
  | 'wrong_component'
  | 'unknown_country';

/** A text that a scheme refuses. */
export class ValidationError extends Error {
  /** Why: a name of REASONS. */
  readonly reason: Reason;
  /** The refused character's place, in code points from 1, or null when no one character is to blame. */
  readonly position: number | null;
  /** The same place as a UTF-16 index into the text (for setSelectionRange), or null. */
  readonly offset: number | null;
  /** In the batch forms, the item's index; otherwise null. */
  index: number | null;
}
/** Too long for the scheme, empty, or too short to hold a check character. */
export class InvalidLength extends ValidationError {}
/** A character that the scheme does not take. */
export class InvalidFormat extends ValidationError {}
/** An identifier without the prefix or part its format requires, or with an unknown country code. */
export class InvalidComponent extends ValidationError {}
/** A complete code whose check is not the right one. */
export class InvalidChecksum extends ValidationError {}

/** validate's answer. */
export type Verdict =
  | { valid: true; /** The code, an identifier's in its compact form. */ value: string }
  | {
      valid: false;
      reason: Reason;
      position: number | null;
      offset: number | null;
      /** One sentence with the place and the character to blame. */
      message: string;
      error: ValidationError;
    };

/** The check digit or check character of `data` ("3", "X", "89" for two digits). Throws a ValidationError. */
export function checkDigit(scheme: SchemeName, data: string, options?: Options): string;
/** The complete code: `data` with its check in place (an identifier's compacted). Throws a ValidationError. */
export function complete(scheme: SchemeName, data: string, options?: Options): string;
/** Whether `code` is a valid complete code; a code that cannot be read is not. */
export function isValid(scheme: SchemeName, code: string, options?: Options): boolean;
/** The verdict on `code`, with the reason and place when it is not valid. */
export function validate(scheme: SchemeName, code: string, options?: Options): Verdict;
/** validate's value for a valid code; else throws its error. */
export function assertValid(scheme: SchemeName, code: string, options?: Options): string;
/** An identifier without its separators and in capitals; another scheme's text as it is. */
export function compact(scheme: SchemeName, text: string): string;
/** An identifier in its usual printed form ("DE89 3704 0044 0532 0130 00"). */
export function format(scheme: SchemeName, text: string): string;

/** isValid of each code, many crossing into the core at once. */
export function isValidMany(scheme: SchemeName, codes: Iterable<string>, options?: Options): boolean[];
/** validate of each code. */
export function validateMany(scheme: SchemeName, codes: Iterable<string>, options?: Options): Verdict[];
/** checkDigit of each data; a refused item throws (with `index`), or gives null with `errors: 'null'`. */
export function checkDigitMany(
  scheme: SchemeName,
  datas: Iterable<string>,
  options?: Options & { errors?: 'throw' | 'null' },
): (string | null)[];

/** One scheme, with the calls bound to it. */
export class Scheme {
  private constructor();
  /** Its number, 1 on; numbers never change. */
  readonly number: number;
  readonly tag: string;
  readonly kind: 'digits' | 'digits with mode' | 'characters' | 'two digits';
  readonly description: string;
  /** An identifier: separators and small letters read, a compact form. */
  readonly identifier: boolean;
  isValid(code: string, options?: Options): boolean;
  validate(code: string, options?: Options): Verdict;
  assertValid(code: string, options?: Options): string;
  checkDigit(data: string, options?: Options): string;
  complete(data: string, options?: Options): string;
  compact(text: string): string;
  format(text: string): string;
  isValidMany(codes: Iterable<string>, options?: Options): boolean[];
  validateMany(codes: Iterable<string>, options?: Options): Verdict[];
  checkDigitMany(datas: Iterable<string>, options?: Options & { errors?: 'throw' | 'null' }): (string | null)[];
}

/** The schemes, in the order of their numbers. */
export function schemes(): readonly Scheme[];
/** The scheme of a name or number; throws a RangeError for none. */
export function scheme(name: SchemeName): Scheme;
/** The reasons a ValidationError can give. */
export const REASONS: readonly Reason[];
/** The core's version, four numbers ("1.2.3.4"). */
export const version: string;

export const iban: Scheme;
export const card: Scheme;
export const isbn: Scheme;
export const issn: Scheme;
export const ismn: Scheme;
export const isin: Scheme;
export const lei: Scheme;
export const cusip: Scheme;
export const sedol: Scheme;
export const imei: Scheme;
export const gtin: Scheme;
export const ean: Scheme;
export const rtn: Scheme;
export const luhn: Scheme;
export const verhoeff: Scheme;
export const damm: Scheme;
