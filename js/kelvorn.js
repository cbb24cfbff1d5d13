// kelvorn for JavaScript: the core that hosts load as kelvorn_ext, compiled
// to WebAssembly (kelvorn.wasm, beside this file), behind a JavaScript API.
// No scheme is written here: every answer is the core's.
//
// Text: a string is read a character (a Unicode code point) a byte, U+0000
// to U+00FF as that byte (Latin-1), as the Python package reads a str. Any
// other character, a surrogate pair or a lone surrogate, is neither a digit
// nor in any character set, and is refused at its own place. Places are
// counted in code points from 1 (`position`); `offset` is the same place as
// an index into the string's UTF-16 code units, for selecting it in a field.

const wasmUrl = new URL('./kelvorn.wasm', import.meta.url);

async function bytesOfTheModule() {
  if (wasmUrl.protocol === 'file:' && typeof process === 'object' && process.versions?.node) {
    // Node (or Bun), from a folder on disk, where fetch takes no file: URL;
    // no bundler need follow this.
    const { readFile } = await import(/* webpackIgnore: true */ /* @vite-ignore */ 'node:fs/promises');
    return readFile(wasmUrl);
  }
  const response = await fetch(wasmUrl);
  if (!response.ok) {
    throw new Error(`kelvorn: ${wasmUrl} answered ${response.status} ${response.statusText}`);
  }
  // Not instantiateStreaming: a server that does not know the type
  // application/wasm (many a static one) would make it fail.
  return response.arrayBuffer();
}

// The module imports nothing.
const { instance } = await WebAssembly.instantiate(await bytesOfTheModule(), {});
const core = instance.exports;
if (typeof core._initialize === 'function') {
  core._initialize();
}

// The memory past the core's data and stack is this loader's scratch: a
// few fixed cells, then the texts and results of one call at a time.
const base = core.__heap_base.value;
const POSITION = base; // an int32_t
const MODE = base + 4; // up to 3 bytes and a NUL
const OUT = base + 16; // texts the core writes
const OUT_SIZE = 1024;
const TEXT = OUT + OUT_SIZE;
let bytes = new Uint8Array(core.memory.buffer);
// Only room() grows the memory: the core allocates nothing.
let capacity = bytes.length;

// Room for `size` bytes from `at`, the memory grown when it has not got it.
function room(at, size) {
  const end = at + size;
  if (end > capacity) {
    core.memory.grow(Math.ceil((end - capacity) / 65536));
    bytes = new Uint8Array(core.memory.buffer);
    capacity = bytes.length;
  }
}

// The core takes texts of up to 2,147,483,647 bytes (int32_t lengths); a
// browser's memory runs out well before.
const LONGEST = 0x7fffffff;
const PLACEHOLDER = 0x3f; // "?": no digit, in no set

// A string into the memory at `at`, a byte a code point; its length in
// bytes, and whether a code point beyond U+00FF was in it.
function put(text, at) {
  room(at, text.length + 1);
  let length = 0;
  let beyond = false;
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    if (unit <= 0xff) {
      bytes[at + length++] = unit;
      continue;
    }
    beyond = true;
    bytes[at + length++] = PLACEHOLDER;
    // A surrogate pair is one character.
    if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < text.length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) {
        i++;
      }
    }
  }
  return { length, beyond };
}

// The bytes at `at` as a string, a character a byte: the core writes ASCII
// and the bytes it was given.
function asText(at, length) {
  let text = '';
  for (let i = 0; i < length; i++) {
    text += String.fromCharCode(bytes[at + i]);
  }
  return text;
}

// A text the core gives into OUT: kelvorn_version, a reason's sentence.
function given(call, ...args) {
  const length = call(...args, OUT, OUT_SIZE);
  return length >= 0 ? asText(OUT, length) : null;
}

function putMode(mode) {
  if (mode === undefined || mode === null || mode === '') {
    return 0;
  }
  if (typeof mode !== 'string') {
    throw new TypeError(`a mode is a string, not ${typeof mode}`);
  }
  // The core reads three bytes of a mode at most, which is enough to refuse it.
  if (mode.length > 3 || /[^\x01-\x7f]/.test(mode)) {
    throw new RangeError(`the mode ${JSON.stringify(mode)} is none the library takes`);
  }
  for (let i = 0; i < mode.length; i++) {
    bytes[MODE + i] = mode.charCodeAt(i);
  }
  bytes[MODE + mode.length] = 0;
  return MODE;
}

function readingOf(options) {
  const strict = options?.strict ?? true;
  return strict ? 0 : 1;
}

// ---------------------------------------------------------------- errors

/** A text that a scheme refuses: why (`reason`) and where (`position`,
 * `offset`). */
export class ValidationError extends Error {
  constructor(message, reason, position = null, offset = null) {
    super(message);
    this.reason = reason;
    this.position = position;
    this.offset = offset;
    this.index = null;
  }
}
/** Too long for the scheme, empty, or too short to hold a check character. */
export class InvalidLength extends ValidationError {}
/** A character that the scheme does not take. */
export class InvalidFormat extends ValidationError {}
/** An identifier without the prefix or part its format requires, or with a
 * country code that names no country it is issued for. */
export class InvalidComponent extends ValidationError {}
/** A complete code whose check is not the right one. */
export class InvalidChecksum extends ValidationError {}

// The classes' names, spelled out: a minifier renames classes.
for (const [kind, name] of [[ValidationError, 'ValidationError'], [InvalidLength, 'InvalidLength'],
  [InvalidFormat, 'InvalidFormat'], [InvalidComponent, 'InvalidComponent'], [InvalidChecksum, 'InvalidChecksum']]) {
  Object.defineProperty(kind.prototype, 'name', { value: name, writable: true, configurable: true });
}

const ABOUT_THE_DATA = {
  too_long: InvalidLength,
  empty: InvalidLength,
  too_short: InvalidLength,
  wrong_length: InvalidLength,
  not_a_digit: InvalidFormat,
  not_in_set: InvalidFormat,
  wrong_component: InvalidComponent,
  unknown_country: InvalidComponent,
};

// The core's reasons by their negative number: name and sentence.
const REASON_NAMES = new Map();
for (let number = -1; ; number--) {
  const name = given(core.kelvorn_reason_name, number);
  if (name === null) {
    break;
  }
  REASON_NAMES.set(number, { name, sentence: given(core.kelvorn_reason, number) });
}
const NUMBERS = Object.fromEntries([...REASON_NAMES].map(([number, { name }]) => [name, number]));
for (const name of Object.keys(ABOUT_THE_DATA)) {
  if (!(name in NUMBERS)) {
    throw new Error(`kelvorn: the core names no reason ${name}`);
  }
}

/** The reasons a refusal of a text can give, as `reason` spells them. */
export const REASONS = Object.freeze([
  'invalid_checksum',
  ...[...REASON_NAMES.values()].map(({ name }) => name).filter((name) => name in ABOUT_THE_DATA),
]);

// The UTF-16 offset of the code point at `position` (from 1).
function offsetOf(text, position) {
  let offset = 0;
  for (let at = 1; at < position && offset < text.length; at++) {
    const unit = text.charCodeAt(offset);
    offset += unit >= 0xd800 && unit <= 0xdbff && isLowSurrogate(text.charCodeAt(offset + 1)) ? 2 : 1;
  }
  return offset;
}
function isLowSurrogate(unit) {
  return unit >= 0xdc00 && unit <= 0xdfff;
}

function codePointAt(text, position) {
  return String.fromCodePoint(text.codePointAt(offsetOf(text, position)));
}

// How Python's repr shows a character print cannot: the message names the
// character the user wrote, as the Python package's does.
function shown(character) {
  if (character === ' ' || !/^[\p{C}\p{Z}]$/u.test(character)) {
    return character;
  }
  const code = character.codePointAt(0);
  const escapes = { 9: '\\t', 10: '\\n', 13: '\\r' };
  if (code in escapes) return escapes[code];
  if (code <= 0xff) return '\\x' + code.toString(16).padStart(2, '0');
  if (code <= 0xffff) return '\\u' + code.toString(16).padStart(4, '0');
  return '\\U' + code.toString(16).padStart(8, '0');
}

// The error for the core's refusal `result` of `text`, in the user's terms.
function refusal(result, text, position, message) {
  const reason = REASON_NAMES.get(result) ?? { name: 'refused', sentence: 'refused' };
  message = message || reason.sentence;
  const kind = ABOUT_THE_DATA[reason.name];
  if (!kind) {
    return new RangeError(message);
  }
  message = message.replace('a byte', 'a character');
  if (position > 0 && message.startsWith('"') && message.includes('" at position ')) {
    const character = codePointAt(text, position);
    if (character.codePointAt(0) > 0x7f) {
      message = '"' + shown(character) + message.slice(message.indexOf('" at position '));
    }
  }
  return new kind(message, reason.name, position > 0 ? position : null, position > 0 ? offsetOf(text, position) : null);
}

const EXPLAIN_SIZE = 512;
// The core's sentence for a refusal (or a wrong check) of the text at TEXT.
function explained(number, length, mode, reading, isCode) {
  room(TEXT + length + 1, EXPLAIN_SIZE);
  const out = TEXT + length + 1;
  const size = core.kelvorn_explain(number, TEXT, length, mode, reading, isCode ? 1 : 0, out, EXPLAIN_SIZE);
  return size > 0 ? asText(out, size) : '';
}

// ---------------------------------------------------------------- schemes

const KINDS = [];
for (let kind = 0; ; kind++) {
  const name = given(core.kelvorn_kind_name, kind);
  if (name === null) break;
  KINDS.push(name);
}
const SCHEME_COUNT = core.kelvorn_scheme_count();
const TWO_DIGITS = new Set();
const IDENTIFIERS = new Set();
for (let number = 1; number <= SCHEME_COUNT; number++) {
  if (KINDS[core.kelvorn_scheme_kind(number)] === 'two digits') TWO_DIGITS.add(number);
  if (core.kelvorn_scheme_identifier(number) === 1) IDENTIFIERS.add(number);
}

const names = new Map();
function numberOf(scheme) {
  if (typeof scheme === 'number') {
    if (Number.isInteger(scheme) && scheme >= 1 && scheme <= SCHEME_COUNT) return scheme;
    throw new RangeError(`no scheme has the number ${scheme}`);
  }
  if (scheme instanceof Scheme) return scheme.number;
  if (typeof scheme !== 'string') {
    throw new TypeError(`a scheme is named by a string or a number, not ${typeof scheme}`);
  }
  const known = names.get(scheme);
  if (known !== undefined) return known;
  const { length, beyond } = put(scheme, TEXT);
  const number = beyond || length === 0 ? -1 : core.kelvorn_find(TEXT, length);
  if (number < 0) {
    throw new RangeError(`no scheme has the name ${JSON.stringify(scheme)}`);
  }
  if (names.size >= 64) names.clear();
  names.set(scheme, number);
  return number;
}

function textOf(value) {
  if (typeof value !== 'string') {
    throw new TypeError(`expected a string, not ${value === null ? 'null' : typeof value}`);
  }
  return value;
}

function tooLong(text, room) {
  const longest = LONGEST - room;
  return new InvalidLength(
    `the text is longer than the library takes, ${longest.toLocaleString('en-US')} characters`,
    'too_long', longest + 1, offsetOf(text, longest + 1));
}

// A check's result as text.
function checkText(number, result) {
  if (TWO_DIGITS.has(number)) return String(result).padStart(2, '0');
  return result < 10 ? String(result) : String.fromCharCode(result);
}

// ---------------------------------------------------------------- the calls

/**
 * The check digit, or check character, of `data`.
 * @throws {ValidationError} when the scheme refuses the data
 */
export function checkDigit(scheme, data, options) {
  const number = numberOf(scheme);
  textOf(data);
  const { length } = put(data, TEXT);
  const mode = putMode(options?.mode);
  const reading = readingOf(options);
  const result = core.kelvorn_check(number, TEXT, length, mode, reading, POSITION);
  if (result >= 0) return checkText(number, result);
  const position = new Int32Array(bytes.buffer, POSITION, 1)[0];
  throw refusal(result, data, position, explained(number, length, mode, reading, false));
}

/**
 * The complete code: `data` with its check in place (an identifier's in
 * its compact form).
 * @throws {ValidationError} when the scheme refuses the data
 */
export function complete(scheme, data, options) {
  const number = numberOf(scheme);
  textOf(data);
  const width = TWO_DIGITS.has(number) ? 2 : 1;
  const { length } = put(data, TEXT);
  if (length > LONGEST - 1 - width) throw tooLong(data, 1 + width);
  const mode = putMode(options?.mode);
  const reading = readingOf(options);
  const out = TEXT + length + 1;
  room(out, length + 1 + width);
  const result = core.kelvorn_complete(number, TEXT, length, mode, reading, out, length + 1 + width, POSITION);
  if (result < 0) {
    const position = new Int32Array(bytes.buffer, POSITION, 1)[0];
    throw refusal(result, data, position, explained(number, length, mode, reading, false));
  }
  const code = asText(out, result);
  const raw = asText(TEXT, length);
  // The check goes where the core put it, among the caller's own
  // characters (a "?" of the bytes may stand for one beyond U+00FF).
  let at = 0;
  while (at < length && code.charCodeAt(at) === raw.charCodeAt(at)) at++;
  if (code.slice(at + width) !== raw.slice(at)) {
    return code; // an identifier's code is its data compacted, the core's own
  }
  const offset = offsetOf(data, at + 1);
  return data.slice(0, offset) + code.slice(at, at + width) + data.slice(offset);
}

// The core's verdict on `code`: 1 valid, 0 a wrong check, or a reason.
function verdictOf(number, code, options) {
  const { length, beyond } = put(code, TEXT);
  if (options === undefined) {
    return { result: core.kelvorn_verify(number, TEXT, length, 0, 0, POSITION), length, beyond, mode: 0, reading: 0 };
  }
  const mode = putMode(options.mode);
  const reading = readingOf(options);
  return { result: core.kelvorn_verify(number, TEXT, length, mode, reading, POSITION), length, beyond, mode, reading };
}

function aboutTheData(result) {
  const reason = REASON_NAMES.get(result);
  return reason !== undefined && reason.name in ABOUT_THE_DATA;
}

/** Whether `code` is a valid complete code; a code that cannot be read is not. */
export function isValid(scheme, code, options) {
  const number = typeof scheme === 'string' ? (names.get(scheme) ?? numberOf(scheme)) : numberOf(scheme);
  textOf(code);
  let result;
  if (options === undefined) {
    // The common call, kept thin: one pass to copy, one call.
    room(TEXT, code.length + 1);
    let oneByteEach = true;
    for (let i = 0; i < code.length; i++) {
      const unit = code.charCodeAt(i);
      if (unit > 0xff) {
        oneByteEach = false;
        break;
      }
      bytes[TEXT + i] = unit;
    }
    if (oneByteEach) {
      result = core.kelvorn_verify_strict(number, TEXT, code.length);
    } else {
      result = verdictOf(number, code, undefined).result;
    }
  } else {
    result = verdictOf(number, code, options).result;
  }
  if (result === 1) return true;
  if (result === 0 || aboutTheData(result)) return false;
  throw new RangeError(REASON_NAMES.get(result)?.sentence ?? 'refused');
}

/**
 * A verdict on `code`: `{valid: true, value}` with the code (an
 * identifier's in its compact form), or `{valid: false, reason, position,
 * offset, message, error}` that say why.
 */
export function validate(scheme, code, options) {
  const number = numberOf(scheme);
  textOf(code);
  const { result, length, mode, reading } = verdictOf(number, code, options);
  if (result === 1) {
    return { valid: true, value: IDENTIFIERS.has(number) ? compact(number, code) : code };
  }
  const position = new Int32Array(bytes.buffer, POSITION, 1)[0];
  const message = explained(number, length, mode, reading, true);
  const error = result === 0
    ? new InvalidChecksum(message, 'invalid_checksum')
    : refusal(result, code, position, message);
  if (!(error instanceof ValidationError)) throw error;
  const verdict = { valid: false, reason: error.reason, position: error.position, offset: error.offset, message: error.message };
  // The error to throw, kept out of the verdict's own fields (printing,
  // comparing, JSON).
  return Object.defineProperty(verdict, 'error', { value: error });
}

/**
 * `validate`'s value for a valid code; else throws its error.
 * @throws {ValidationError}
 */
export function assertValid(scheme, code, options) {
  const verdict = validate(scheme, code, options);
  if (!verdict.valid) throw verdict.error;
  return verdict.value;
}

// compact and format: a text the core writes, nothing judged. A character
// beyond U+00FF, which the written form would hold as "?", is refused at
// its place, as validate refuses it.
function written(call, scheme, text, grows) {
  const number = numberOf(scheme);
  textOf(text);
  const { length, beyond } = put(text, TEXT);
  if (beyond) {
    const verdict = validate(number, text);
    const index = [...text].findIndex((character) => character.codePointAt(0) > 0xff);
    if (!verdict.valid && verdict.position === index + 1 && ['not_a_digit', 'not_in_set'].includes(verdict.reason)) {
      throw verdict.error;
    }
    const character = [...text][index];
    throw new InvalidFormat(`"${shown(character)}" at position ${index + 1} is not a character the scheme takes there`,
      'not_in_set', index + 1, offsetOf(text, index + 1));
  }
  const size = grows ? Math.min(2 * length + 1, LONGEST) : length + 1;
  const out = TEXT + length + 1;
  room(out, size);
  const result = call(number, TEXT, length, out, size);
  if (result < 0) throw new RangeError(REASON_NAMES.get(result)?.sentence ?? 'refused');
  return asText(out, result);
}

/** An identifier without its separators and in capitals; other schemes' text as it is. */
export function compact(scheme, text) {
  return written(core.kelvorn_compact, scheme, text, false);
}

/** An identifier in its usual printed form (IBANs and card numbers in groups of four). */
export function format(scheme, text) {
  return written(core.kelvorn_format, scheme, text, true);
}

// ---------------------------------------------------------------- many at once

// The batch forms hand the core many texts at a time, joined by NULs: a
// run of at most RUN_ITEMS texts, and RUN_BYTES bytes unless one text alone
// is longer. A run of 4,096 card numbers joined is 70 KB, which V8 joins
// and encodes in a tenth of the time a join of a million takes, a byte
// for byte.
const RUN_ITEMS = 4096;
const RUN_BYTES = 1 << 22;
const encoder = new TextEncoder();

// The core's results for `texts` (an array of strings), as signed bytes, or
// null for a run the joined form cannot take (a text beyond ASCII or with a
// NUL of its own): those go one by one.
function joinedResults(call, number, texts, mode, reading) {
  const results = new Int8Array(texts.length);
  let start = 0;
  while (start < texts.length) {
    // A run: texts up to RUN_BYTES characters.
    let end = start;
    let size = 0;
    while (end < texts.length && end - start < RUN_ITEMS && (end === start || size + texts[end].length + 1 <= RUN_BYTES)) {
      const text = texts[end];
      if (typeof text !== 'string') throw new TypeError(`item ${end} is not a string but ${typeof text}`);
      size += text.length + 1;
      end++;
    }
    const joined = end - start === 1 ? texts[start] : texts.slice(start, end).join('\0');
    room(TEXT, 3 * joined.length + 1 + (end - start));
    const at = TEXT + (end - start);
    const { read, written } = encoder.encodeInto(joined, bytes.subarray(at));
    let status = -1;
    if (read === joined.length && written === joined.length) {
      status = call(number, at, written, end - start, mode, reading, TEXT);
    }
    if (status >= 0) {
      results.set(new Int8Array(bytes.buffer, TEXT, end - start), start);
    } else if (status === NUMBERS.missing_argument || status === -1) {
      // A NUL within a text, or a character beyond ASCII: one by one.
      for (let i = start; i < end; i++) {
        const { length } = put(texts[i], TEXT);
        const result = call === core.kelvorn_verify_joined
          ? core.kelvorn_verify(number, TEXT, length, mode, reading, 0)
          : core.kelvorn_check(number, TEXT, length, mode, reading, 0);
        results[i] = result < 0 ? Math.max(result, -128) : result;
      }
    } else {
      throw new RangeError(REASON_NAMES.get(status)?.sentence ?? 'refused');
    }
    start = end;
  }
  // A refusal of the call (its mode, its reading) that every item got
  // alike: an answer of "not valid" for each would hide it.
  for (const refused of [NUMBERS.bad_mode, NUMBERS.bad_reading]) {
    if (results.includes(refused)) throw new RangeError(REASON_NAMES.get(refused).sentence);
  }
  return results;
}

function itemsOf(texts) {
  if (typeof texts === 'string' || texts === null || typeof texts?.[Symbol.iterator] !== 'function') {
    throw new TypeError('expected an array, or an iterable, of strings');
  }
  return Array.isArray(texts) ? texts : Array.from(texts);
}

function callOf(options) {
  return { mode: putMode(options?.mode), reading: readingOf(options) };
}

/** `isValid` of each code, in one crossing into the core for many at a time. */
export function isValidMany(scheme, codes, options) {
  const number = numberOf(scheme);
  const items = itemsOf(codes);
  const { mode, reading } = callOf(options);
  const results = joinedResults(core.kelvorn_verify_joined, number, items, mode, reading);
  const verdicts = new Array(items.length);
  for (let i = 0; i < results.length; i++) verdicts[i] = results[i] === 1;
  return verdicts;
}

/** `validate` of each code: a verdict for each, as `validate` gives it. */
export function validateMany(scheme, codes, options) {
  const number = numberOf(scheme);
  const items = itemsOf(codes);
  const { mode, reading } = callOf(options);
  const results = joinedResults(core.kelvorn_verify_joined, number, items, mode, reading);
  const verdicts = new Array(items.length);
  for (let i = 0; i < results.length; i++) {
    if (results[i] === 1) {
      verdicts[i] = { valid: true, value: IDENTIFIERS.has(number) ? compact(number, items[i]) : items[i] };
    } else {
      verdicts[i] = validate(number, items[i], options);
      if (!verdicts[i].valid) verdicts[i].error.index = i;
    }
  }
  return verdicts;
}

/** `checkDigit` of each data; a refused item throws its error with `index`
 * set, or, with `{errors: 'null'}`, gives null. */
export function checkDigitMany(scheme, datas, options) {
  const number = numberOf(scheme);
  const items = itemsOf(datas);
  const { mode, reading } = callOf(options);
  const results = joinedResults(core.kelvorn_check_joined, number, items, mode, reading);
  const checks = new Array(items.length);
  for (let i = 0; i < results.length; i++) {
    if (results[i] >= 0) {
      checks[i] = checkText(number, results[i]);
      continue;
    }
    if (options?.errors === 'null') {
      checks[i] = null;
      continue;
    }
    try {
      checkDigit(number, items[i], options);
    } catch (error) {
      if (error instanceof ValidationError) {
        error.index = i;
        error.message += ` (item ${i})`;
      }
      throw error;
    }
  }
  return checks;
}

// ---------------------------------------------------------------- the list

/** One scheme, with the calls bound to it. */
export class Scheme {
  constructor(number) {
    this.number = number;
    this.tag = given(core.kelvorn_scheme_tag, number);
    this.kind = KINDS[core.kelvorn_scheme_kind(number)];
    this.description = given(core.kelvorn_scheme_description, number);
    this.identifier = IDENTIFIERS.has(number);
    Object.freeze(this);
  }
  isValid(code, options) { return isValid(this.number, code, options); }
  validate(code, options) { return validate(this.number, code, options); }
  assertValid(code, options) { return assertValid(this.number, code, options); }
  checkDigit(data, options) { return checkDigit(this.number, data, options); }
  complete(data, options) { return complete(this.number, data, options); }
  compact(text) { return compact(this.number, text); }
  format(text) { return format(this.number, text); }
  isValidMany(codes, options) { return isValidMany(this.number, codes, options); }
  validateMany(codes, options) { return validateMany(this.number, codes, options); }
  checkDigitMany(datas, options) { return checkDigitMany(this.number, datas, options); }
}

const SCHEMES = Object.freeze(Array.from({ length: SCHEME_COUNT }, (_, i) => new Scheme(i + 1)));

/** The schemes, in the order of their numbers. */
export function schemes() {
  return SCHEMES;
}

/** The scheme of a name: a tag ("Loons"), an alias ("luhn"), in any case, or a number. */
export function scheme(name) {
  return SCHEMES[numberOf(name) - 1];
}

/** The core's version, four numbers ("1.2.3.4"). */
export const version = given(core.kelvorn_version);

// The identifiers and algorithms by name, as the Python package's modules.
export const iban = scheme('iban');
export const card = scheme('card');
export const isbn = scheme('isbn');
export const issn = scheme('issn');
export const ismn = scheme('ismn');
export const isin = scheme('isin');
export const lei = scheme('lei');
export const cusip = scheme('cusip');
export const sedol = scheme('sedol');
export const imei = scheme('imei');
export const gtin = scheme('gtin');
export const ean = gtin;
export const rtn = scheme('aba');
export const luhn = scheme('luhn');
export const verhoeff = scheme('verhoeff');
export const damm = scheme('damm');
