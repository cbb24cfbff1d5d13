// A program of every call, for TypeScript's compiler (installed.test.js):
// it must compile under strict, and each line marked @ts-expect-error must
// not.
import {
  assertValid, card, checkDigit, checkDigitMany, compact, complete, format, iban, InvalidChecksum, InvalidFormat,
  isValid, isValidMany, REASONS, Scheme, scheme, schemes, ValidationError, validate, validateMany, version,
} from 'kelvorn';
import type { Reason, Verdict } from 'kelvorn';

const valid: boolean = isValid('iban', 'DE89 3704 0044 0532 0130 00');
const verdict: Verdict = validate('card', '4111 1111 1111 1112');
if (verdict.valid) {
  const value: string = verdict.value;
  void value;
} else {
  const reason: Reason = verdict.reason;
  const place: number | null = verdict.position;
  const offset: number | null = verdict.offset;
  const error: ValidationError = verdict.error;
  void [reason, place, offset, error, verdict.message];
}
const check: string = checkDigit('7CHK', '12345', { mode: 'sr' });
const code: string = complete(4, '7992739871', { strict: false });
const printed: string = format(iban, compact('iban', 'de89 3704 0044 0532 0130 00'));
const many: boolean[] = isValidMany('card', new Set(['4111111111111111']));
const verdicts: Verdict[] = validateMany(card, ['4111111111111111']);
const checks: (string | null)[] = checkDigitMany('luhn', ['7992739871'], { errors: 'null' });
const listed: readonly Scheme[] = schemes();
const tag: string = scheme('isbn').tag;
const kind: 'digits' | 'digits with mode' | 'characters' | 'two digits' = card.kind;
const reasons: readonly Reason[] = REASONS;
const bound: string = iban.assertValid('DE89 3704 0044 0532 0130 00') + assertValid('luhn', '79927398713');
try {
  checkDigit('luhn', '12x');
} catch (error) {
  if (error instanceof InvalidFormat || error instanceof InvalidChecksum) {
    const where: number | null = error.position;
    const index: number | null = error.index;
    const why: Reason = error.reason;
    void [where, index, why, error.message];
  }
}
void [valid, check, code, printed, many, verdicts, checks, listed, tag, kind, reasons, bound, version];

// @ts-expect-error: a code is a string
isValid('luhn', 4111111111111111);
// @ts-expect-error: no such mode
checkDigit('7CHK', '12345', { mode: 'xx' });
// @ts-expect-error: a verdict not known valid has no value
void validate('luhn', '1').value;
// @ts-expect-error: schemes are the package's to make
new Scheme();
