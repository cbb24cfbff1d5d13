// The npm package in Node against the JavaScript libraries forms use:
// isValid on a 16-digit card number and on a German IBAN, against
// validator.js's isCreditCard and isIBAN and ibantools' isValidIBAN, on
// the same codes, as a ratio in one run; and isValidMany over an array of
// 1,000,000 card numbers against a loop of isCreditCard.
// The peers come from bench/js/package.json (npm ci in bench/js), for this
// bench alone. Run after js/build.sh: node bench/js/speed.mjs
import validator from 'validator';
import * as ibantools from 'ibantools';

import { kelvorn } from './package.js';

// Codes of every sort of digit, valid for every library: Visa numbers
// (a 4 first), German IBANs, each completed by kelvorn and checked by the
// peers below.
let seed = 46;
const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
const digits = (count) => Array.from({ length: count }, () => Math.floor(random() * 10)).join('');
const CODES = 4096;
const cards = Array.from({ length: CODES }, () => kelvorn.complete('card', '4' + digits(14)));
const ibans = Array.from({ length: CODES }, () => kelvorn.complete('iban', 'DE' + digits(18)));
for (const [codes, peers] of [[cards, [validator.isCreditCard]], [ibans, [validator.isIBAN, ibantools.isValidIBAN]]]) {
  for (const peer of peers) {
    if (!codes.every((code) => peer(code))) throw new Error(`${peer.name} refuses codes kelvorn made`);
  }
}

// Nanoseconds a call: the best of several rounds over every code, after a
// round to warm the JIT.
function timed(call, codes, rounds = 15) {
  let best = Infinity;
  let sink = 0;
  for (let round = 0; round <= rounds; round++) {
    const start = process.hrtime.bigint();
    for (let repeat = 0; repeat < 20; repeat++) {
      for (let i = 0; i < codes.length; i++) sink += call(codes[i]) ? 1 : 0;
    }
    const ns = Number(process.hrtime.bigint() - start) / (20 * codes.length);
    if (round > 0) best = Math.min(best, ns);
  }
  if (sink === 0) throw new Error('no code was valid');
  return best;
}

const rows = [
  ['card, 16 digits', 'kelvorn isValid("card")', (code) => kelvorn.isValid('card', code), cards],
  ['', 'validator.js isCreditCard', (code) => validator.isCreditCard(code), cards],
  ['German IBAN', 'kelvorn isValid("iban")', (code) => kelvorn.isValid('iban', code), ibans],
  ['', 'validator.js isIBAN', (code) => validator.isIBAN(code), ibans],
  ['', 'ibantools isValidIBAN', (code) => ibantools.isValidIBAN(code), ibans],
];
console.log(`Node ${process.version}, kelvorn ${kelvorn.version}, validator ${validator.version}`);
let ours = 0;
for (const [codes, library, call, data] of rows) {
  const ns = timed(call, data);
  if (library.startsWith('kelvorn')) ours = ns;
  const ratio = library.startsWith('kelvorn') ? '' : `  kelvorn ${(ns / ours).toFixed(1)}x faster`;
  console.log(`${codes.padEnd(16)} ${library.padEnd(27)} ${ns.toFixed(0).padStart(6)} ns a call${ratio}`);
}

// The batch form: 1,000,000 distinct card numbers in one array.
const million = Array.from({ length: 1_000_000 }, () => kelvorn.complete('card', '4' + digits(14)));
function best(run, rounds = 5) {
  let fastest = Infinity;
  for (let round = 0; round <= rounds; round++) {
    const start = process.hrtime.bigint();
    run();
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    if (round > 0) fastest = Math.min(fastest, ms);
  }
  return fastest;
}
const batch = best(() => {
  if (kelvorn.isValidMany('card', million).length !== million.length) throw new Error('a verdict missing');
});
const loop = best(() => {
  let valid = 0;
  for (let i = 0; i < million.length; i++) valid += validator.isCreditCard(million[i]) ? 1 : 0;
  if (valid !== million.length) throw new Error('validator.js refuses a code');
});
const single = best(() => {
  let valid = 0;
  for (let i = 0; i < million.length; i++) valid += kelvorn.isValid('card', million[i]) ? 1 : 0;
  if (valid !== million.length) throw new Error('kelvorn refuses a code');
});
console.log(`1,000,000 cards  kelvorn isValidMany("card") ${batch.toFixed(0).padStart(6)} ms`);
console.log(`                 kelvorn isValid, a loop    ${single.toFixed(0).padStart(6)} ms`);
console.log(`                 validator.js, a loop       ${loop.toFixed(0).padStart(6)} ms  isValidMany ` +
  `${(loop / batch).toFixed(1)}x faster`);
