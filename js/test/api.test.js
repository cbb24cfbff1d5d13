// What the JavaScript face adds to the core: strings of UTF-16 read a code
// point a byte, places in code points and UTF-16 offsets, errors as Error
// subclasses, the batch forms, the list of schemes.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';

import { kelvorn } from './package.js';

const {
  ValidationError, InvalidLength, InvalidFormat, InvalidComponent, InvalidChecksum,
  validate, isValid, checkDigit, complete, compact, format, isValidMany, validateMany, checkDigitMany,
} = kelvorn;

describe('characters beyond U+00FF, refused where they stand', () => {
  // scheme, text, reason, position (code points from 1), offset (UTF-16), message
  const cases = [
    ['card', '4111 1111 €111 1111', 'not_a_digit', 11, 10, '"€" at position 11 is not a digit'],
    ['luhn', '12😀4', 'not_a_digit', 3, 2, '"😀" at position 3 is not a digit'],
    // After a surrogate pair, a place counts it once; the offset twice.
    ['code39', 'AB😀\u0100', 'not_in_set', 3, 2, '"😀" at position 3 is not a Code 39 character'],
    ['iban', 'DE89 3704 0044 0532 0130 0€', 'not_in_set', 27, 26,
      '"€" at position 27 is not a character the scheme takes there'],
    // A lone surrogate is a character of its own, shown escaped.
    ['luhn', '12\uD800', 'not_a_digit', 3, 2, '"\\ud800" at position 3 is not a digit'],
    ['luhn', '\uDC00\uD83D\uDE00', 'not_a_digit', 1, 0, '"\\udc00" at position 1 is not a digit'],
    // A combining mark is a code point of its own: é written as e and U+0301.
    ['code39', 'ABE\u0301', 'not_in_set', 4, 3, '"\u0301" at position 4 is not a Code 39 character'],
    // Latin-1 characters are their byte; the core names them as the user wrote them.
    ['luhn', '12é4', 'not_a_digit', 3, 2, '"é" at position 3 is not a digit'],
    ['luhn', '12\u00A04', 'not_a_digit', 3, 2, '"\\xa0" at position 3 is not a digit'],
  ];
  for (const [scheme, text, reason, position, offset, message] of cases) {
    test(`${scheme} ${JSON.stringify(text)}`, () => {
      assert.deepEqual(validate(scheme, text), { valid: false, reason, position, offset, message });
      assert.equal(isValid(scheme, text), false);
      assert.deepEqual(isValidMany(scheme, [text, text]), [false, false]);
      assert.equal(validateMany(scheme, ['x', text])[1].offset, offset);
    });
  }

  test('compact and format refuse them as validate does, never writing another character', () => {
    for (const [scheme, text] of [['card', '4111€1111'], ['isbn', '978030640615€'], ['iban', 'DE89 3704 0044 0532 0130 0€'],
      ['luhn', '12😀'], ['code39', 'AB\u0100']]) {
      const judged = validate(scheme, text);
      for (const call of [compact, format]) {
        assert.throws(() => call(scheme, text), (error) => {
          assert.ok(error instanceof InvalidFormat);
          assert.deepEqual([error.reason, error.position, error.offset, error.message],
            [judged.reason, judged.position, judged.offset, judged.message]);
          return true;
        });
      }
    }
  });

  test('a NO-BREAK SPACE between groups, pasted from a page, is a separator', () => {
    assert.equal(isValid('card', '4111\u00A01111\u00A01111\u00A01111'), true);
    assert.equal(compact('iban', 'DE89\u00A03704\u00A00044 0532 0130 00'), 'DE89370400440532013000');
  });

  test('the check goes in among the characters as the user wrote them', () => {
    // Read laxly, the emoji counts as a 0: 1204's Luhn check is 7.
    assert.equal(checkDigit('luhn', '1204'), checkDigit('luhn', '12😀4', { strict: false }));
    assert.equal(complete('luhn', '12😀4', { strict: false }), '12😀4' + checkDigit('luhn', '1204'));
    assert.equal(complete('luhn', '12é4', { strict: false }), '12é4' + checkDigit('luhn', '1204'));
  });
});

describe('errors', () => {
  test('the refusals are Error subclasses with a reason and a place', () => {
    const refusals = [
      [() => checkDigit('luhn', '79927398a1'), InvalidFormat, 'not_a_digit', 9],
      [() => checkDigit('damm', ''), InvalidLength, 'empty', null],
      [() => kelvorn.assertValid('iban', 'XX89370400440532013000'), InvalidComponent, 'unknown_country', 1],
      [() => kelvorn.assertValid('luhn', '79927398710'), InvalidChecksum, 'invalid_checksum', null],
      [() => complete('mod11-x', '1234567890'), InvalidLength, 'too_long', 10],
    ];
    for (const [call, kind, reason, position] of refusals) {
      assert.throws(call, (error) => {
        assert.ok(error instanceof kind && error instanceof ValidationError && error instanceof Error);
        assert.equal(error.name, kind.name);
        assert.equal(error.reason, reason);
        assert.equal(error.position, position);
        assert.equal(error.offset, position === null ? null : position - 1);
        assert.match(error.stack, new RegExp(`^${kind.name}: `));
        return true;
      });
    }
  });

  test('a call wrongly made is a TypeError or RangeError, not a refusal of the text', () => {
    const calls = [
      [() => isValid('no-such-scheme', '1'), RangeError],
      [() => isValid(0, '1'), RangeError],
      [() => isValid(kelvorn.schemes().length + 1, '1'), RangeError],
      [() => isValid('luhn€', '1'), RangeError],
      [() => isValid('luhn', 4111), TypeError],
      [() => isValid({}, '1'), TypeError],
      [() => checkDigit('7CHK', '12345', { mode: 'xx' }), RangeError],
      [() => checkDigit('luhn', '12345', { mode: 'dr' }), RangeError],
      [() => checkDigit('7CHK', '12345', { mode: 'drr' }), RangeError],
      [() => checkDigit('7CHK', '12345', { mode: 'dr\0' }), RangeError],
      [() => checkDigit('7CHK', '12345', { mode: 'dr€' }), RangeError],
      [() => checkDigit('7CHK', '12345', { mode: 5 }), TypeError],
      [() => checkDigit('verhoeff', '236', { strict: false }), RangeError],
      [() => isValid('verhoeff', '2363', { strict: false }), RangeError],
      [() => isValidMany('7CHK', ['123453'], { mode: 'xx' }), RangeError],
      [() => isValidMany('luhn', '4111111111111111'), TypeError],
      [() => isValidMany('luhn', ['1', 2]), TypeError],
    ];
    for (const [call, kind] of calls) {
      assert.throws(call, (error) => error instanceof kind && !(error instanceof ValidationError));
    }
  });
});

describe('the batch forms', () => {
  // A seeded generator: the same codes every run.
  let seed = 46;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const pick = (text) => text[Math.floor(random() * text.length)];

  test('each answer is the single call\'s, over texts of every sort', () => {
    const alphabet = '0123456789 -xX\0é€😀\u00A0';
    const codes = [];
    for (let i = 0; i < 3000; i++) {
      const card = complete('card', Array.from({ length: 15 }, () => pick('0123456789')).join(''));
      // Valid codes, and codes with a character changed to any of the alphabet.
      const at = Math.floor(random() * card.length);
      codes.push(i % 3 === 0 ? card : [...card].map((c, j) => (j === at ? pick([...alphabet]) : c)).join(''));
    }
    assert.deepEqual(isValidMany('card', codes), codes.map((code) => isValid('card', code)));
    assert.deepEqual(validateMany('card', codes), codes.map((code) => validate('card', code)));
    const datas = codes.map((code) => code.slice(0, -1));
    assert.deepEqual(checkDigitMany('card', datas, { errors: 'null' }), datas.map((data) => {
      try {
        return checkDigit('card', data);
      } catch {
        return null;
      }
    }));
    assert.ok(isValidMany('card', codes).some(Boolean) && !isValidMany('card', codes).every(Boolean));
  });

  test('more texts than one run into the core holds, from any iterable', () => {
    const codes = Array.from({ length: 300_000 }, (_, i) => (i % 7 === 0 ? '4111111111111112' : '4111 1111 1111 1111'));
    const verdicts = isValidMany('card', new Set(['x']).has('y') ? [] : codes.values());
    assert.equal(verdicts.length, codes.length);
    assert.ok(verdicts.every((valid, i) => valid === (i % 7 !== 0)));
    assert.deepEqual(isValidMany('card', []), []);
  });

  test('a refused item throws with its index', () => {
    assert.throws(() => checkDigitMany('luhn', ['7992739871', '12x']), (error) =>
      error instanceof InvalidFormat && error.index === 1 && error.message === '"x" at position 3 is not a digit (item 1)');
    assert.deepEqual(checkDigitMany('iso7064-97-10', ['794', '370400440532013000DE']), ['44', '89']);
  });
});

describe('the schemes', () => {
  test('every scheme, by its number, tag and kind', () => {
    const listed = kelvorn.schemes();
    const header = readFileSync(new URL('../../include/kelvorn_ext.h', import.meta.url), 'utf8');
    const numbers = [...header.matchAll(/KELVORN_SCHEME_\w+ = (\d+)/g)].map((match) => Number(match[1]));
    assert.deepEqual(listed.map((scheme) => scheme.number), numbers);
    for (const scheme of listed) {
      assert.equal(kelvorn.scheme(scheme.tag), scheme);
      assert.equal(kelvorn.scheme(scheme.tag.toLowerCase()), scheme);
      assert.equal(kelvorn.scheme(scheme.number), scheme);
      assert.ok(['digits', 'digits with mode', 'characters', 'two digits'].includes(scheme.kind));
      assert.ok(scheme.description.length > 0);
    }
    assert.equal(kelvorn.scheme('check_digit_Loons'), kelvorn.luhn);
    assert.equal(kelvorn.iban.tag, 'iban');
    assert.equal(kelvorn.ean, kelvorn.gtin);
    assert.equal(kelvorn.rtn.tag, 'aba');
    assert.deepEqual(listed.filter((scheme) => scheme.identifier).length > 10, true);
  });

  test('the bound calls', () => {
    assert.equal(kelvorn.iban.isValid('DE89 3704 0044 0532 0130 00'), true);
    assert.equal(kelvorn.iban.format('de89370400440532013000'), 'DE89 3704 0044 0532 0130 00');
    assert.equal(kelvorn.isbn.complete('0-8044-2957'), '080442957X');
    assert.deepEqual(kelvorn.card.isValidMany(['4111111111111111']), [true]);
    assert.equal(kelvorn.scheme('7CHK').checkDigit('12345', { mode: 'sr' }), '3');
  });

  test('the version is the core\'s, and the package\'s', () => {
    const version = readFileSync(new URL('../../VERSION', import.meta.url), 'ascii').trim();
    assert.equal(kelvorn.version, version);
    assert.deepEqual(kelvorn.REASONS.slice(0, 3), ['invalid_checksum', 'too_long', 'not_a_digit']);
  });
});
