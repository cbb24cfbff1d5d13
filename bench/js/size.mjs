// The npm package's weight in a page: kelvorn.wasm and kelvorn.js,
// gzipped at level 9 as a server would send them, against the budget of
// 100 KB. Run after js/build.sh: node bench/js/size.mjs
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { folder } from './package.js';

const BUDGET = 100 * 1024;
let total = 0;
for (const name of ['kelvorn.wasm', 'kelvorn.js']) {
  const bytes = readFileSync(path.join(folder, name));
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  total += gzipped;
  console.log(`${name.padEnd(14)} ${String(bytes.length).padStart(8)} bytes, ${String(gzipped).padStart(7)} gzipped`);
}
console.log(`together       ${(total / 1024).toFixed(1).padStart(8)} KB gzipped of a budget of ${BUDGET / 1024} KB: ` +
  (total <= BUDGET ? 'within it' : 'OVER IT'));
process.exitCode = total <= BUDGET ? 0 : 1;
