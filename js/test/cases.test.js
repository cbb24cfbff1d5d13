// The shared tables of every scheme, through the package: the same checks,
// codes, refusals (reason and place), printed forms and messages as every
// other face of the library gives.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { EXAMPLES, FACES, PRINTED, REFUSALS } from './cases.js';
import { kelvorn } from './package.js';

const options = (mode) => (mode === null ? undefined : { mode });

describe('the published examples', () => {
  for (const { scheme, data, check, code, mode } of EXAMPLES) {
    test(`${scheme} ${JSON.stringify(data)}`, () => {
      assert.equal(kelvorn.checkDigit(scheme, data, options(mode)), check);
      assert.equal(kelvorn.complete(scheme, data, options(mode)), code);
      assert.equal(kelvorn.isValid(scheme, code, options(mode)), true);
      assert.deepEqual(kelvorn.validate(scheme, code, options(mode)),
        { valid: true, value: kelvorn.scheme(scheme).identifier ? kelvorn.compact(scheme, code) : code });
      assert.deepEqual(kelvorn.checkDigitMany(scheme, [data, data], options(mode)), [check, check]);
      assert.deepEqual(kelvorn.isValidMany(scheme, [code, code], options(mode)), [true, true]);
      assert.equal(kelvorn.scheme(scheme).checkDigit(data, options(mode)), check);
      // Any other check is wrong.
      for (const other of ['0', '1', 'X', 'Z', '*', '00', '99']) {
        if (other.length === check.length && other !== check) {
          assert.equal(kelvorn.isValid(scheme, data + other, options(mode)), false, other);
        }
      }
    });
  }
});

describe('the refusals, with their reason and place', () => {
  for (const { scheme, text, isCode, reason, position } of REFUSALS) {
    test(`${scheme} ${isCode ? 'code' : 'data'} ${JSON.stringify(text)}`, () => {
      if (isCode) {
        const verdict = kelvorn.validate(scheme, text);
        assert.equal(verdict.valid, false);
        assert.equal(verdict.reason, reason);
        assert.equal(verdict.position ?? 0, position);
        // The texts of the tables are one UTF-16 unit a character.
        assert.equal(verdict.offset, position ? position - 1 : null);
        assert.equal(kelvorn.isValid(scheme, text), false);
        assert.equal(kelvorn.isValidMany(scheme, ['', text])[1], false);
        assert.equal(kelvorn.validateMany(scheme, [text])[0].reason, reason);
      } else {
        assert.throws(() => kelvorn.checkDigit(scheme, text), (error) => {
          assert.ok(error instanceof kelvorn.ValidationError && error instanceof Error);
          assert.equal(error.reason, reason);
          assert.equal(error.position ?? 0, position);
          return true;
        });
        assert.deepEqual(kelvorn.checkDigitMany(scheme, [text], { errors: 'null' }), [null]);
      }
    });
  }
});

describe('the messages of every face', () => {
  for (const { scheme, text, isCode, reason, position, message, error } of FACES) {
    test(`${scheme} ${isCode ? 'code' : 'data'} ${JSON.stringify(text)}`, () => {
      const raised = (() => {
        try {
          if (isCode) kelvorn.assertValid(scheme, text);
          else kelvorn.checkDigit(scheme, text);
        } catch (thrown) {
          return thrown;
        }
        assert.fail('not refused');
      })();
      assert.equal(raised.constructor.name, error);
      assert.equal(raised.name, error);
      assert.ok(raised instanceof kelvorn[error]);
      assert.equal(raised.reason, reason);
      assert.equal(raised.position ?? 0, position);
      assert.equal(raised.message, message);
      if (isCode) {
        assert.equal(kelvorn.validate(scheme, text).message, message);
      }
    });
  }
});

describe('the printed forms', () => {
  for (const { scheme, text, compacted, formatted } of PRINTED) {
    test(`${scheme} ${JSON.stringify(text)}`, () => {
      assert.equal(kelvorn.compact(scheme, text), compacted);
      assert.equal(kelvorn.format(scheme, text), formatted);
    });
  }
});
