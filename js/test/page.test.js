// The demo page in headless Chromium (Debian's, /usr/bin/chromium, or the
// one KELVORN_CHROMIUM names) driven by Playwright, served from the built
// package folder by a static server of the test's own on the loopback
// interface: a wrong IBAN typed shows its reason and place, a right one is
// accepted, and so for a card number and an ISBN. A screenshot is kept
// in build/artefacts/js/ (or KELVORN_ARTEFACTS).
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { folder } from './package.js';

const artefacts = process.env.KELVORN_ARTEFACTS
  ?? path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'artefacts', 'js');

// A plain static server. It gives .wasm no type of its own, as many do:
// the page must not depend on application/wasm.
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/octet-stream' };
function serve(root) {
  return createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    let file = path.join(root, path.normalize(wanted));
    if (wanted.endsWith('/')) file = path.join(file, 'index.html');
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = readFileSync(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream' }).end(body);
  });
}

const asRoot = process.getuid?.() === 0;
let server;
let browser;
let page;
const problems = [];

before(async () => {
  server = serve(folder);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  browser = await chromium.launch({
    executablePath: process.env.KELVORN_CHROMIUM ?? '/usr/bin/chromium',
    // Chromium will not start as root with its sandbox; anyone else keeps it.
    chromiumSandbox: !asRoot,
    // This machine's network is closed: no calls home at start.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  page = await browser.newPage({ viewport: { width: 900, height: 640 } });
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
  await page.goto(`http://127.0.0.1:${server.address().port}/demo/`);
  await page.waitForSelector('body[data-ready="true"]');
});

after(async () => {
  await browser?.close();
  server?.closeAllConnections();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
});

// Types the text into the field as a person would, key by key, and waits
// for the verdict the page shows.
async function typed(field, text, state) {
  const input = page.locator(`#${field}-input`);
  await input.fill('');
  await input.pressSequentially(text);
  // The verdict shown is the one for the whole text.
  await page.waitForFunction(([id, whole]) => document.getElementById(id).dataset.checked === whole, [field, text]);
  assert.equal(await page.locator(`#${field}`).getAttribute('data-state'), state);
  return {
    output: await page.locator(`#${field} output`).textContent(),
    place: await page.locator(`#${field} .place`).textContent(),
    reason: await page.locator(`#${field}`).getAttribute('data-reason'),
    marked: await page.locator(`#${field} .place mark`).allTextContents(),
  };
}

describe('the demo page', () => {
  test('a wrong IBAN: its reason, and the place of a refused character', async () => {
    const wrong = await typed('iban', 'DE88 3704 0044 0532 0130 00', 'invalid');
    assert.equal(wrong.reason, 'invalid_checksum');
    assert.equal(wrong.output, 'The check digits are not the right ones');
    const refused = await typed('iban', 'DE89 3704 0044 0532 0130 0A', 'invalid');
    assert.equal(refused.reason, 'not_a_digit');
    assert.equal(refused.output, '"A" at position 27 is not a digit');
    assert.equal(refused.place, 'DE89 3704 0044 0532 0130 0A');
    assert.deepEqual(refused.marked, ['A']);
    const unknown = await typed('iban', 'XX89 3704', 'invalid');
    assert.equal(unknown.reason, 'unknown_country');
  });

  test('a right IBAN is accepted, in its printed form', async () => {
    const right = await typed('iban', 'de89370400440532013000', 'valid');
    assert.equal(right.output, 'Accepted: DE89 3704 0044 0532 0130 00');
    assert.equal(right.place, '');
    assert.deepEqual(right.marked, []);
    assert.equal(right.reason, null);
  });

  test('a card number and an ISBN', async () => {
    assert.equal((await typed('card', '4111 1111 1111 1112', 'invalid')).output,
      'The check digit is not the right one');
    assert.equal((await typed('card', '4111 1111 1111 1111', 'valid')).output, 'Accepted: 4111 1111 1111 1111');
    const isbn = await typed('isbn', '978-0-306-40615-€', 'invalid');
    assert.equal(isbn.output, '"€" at position 17 is not a digit');
    // The character beyond ASCII marked whole, where the user typed it.
    assert.equal(isbn.place, '978-0-306-40615-€');
    assert.deepEqual(isbn.marked, ['€']);
    const emoji = await typed('isbn', '978-0-😀06-40615-7', 'invalid');
    assert.equal(emoji.output, '"😀" at position 7 is not a digit');
    assert.deepEqual(emoji.marked, ['😀']);
    assert.equal((await typed('isbn', '978-0-306-40615-7', 'valid')).output, 'Accepted: 9780306406157');
    // Left showing a refusal for the screenshot.
    await typed('card', '4111 1111 1111 111x', 'invalid');
  });

  test('the page as it shows, kept, and nothing went wrong in it', async () => {
    mkdirSync(artefacts, { recursive: true });
    const file = path.join(artefacts, 'demo.png');
    await page.screenshot({ path: file, fullPage: true });
    assert.ok(readFileSync(file).length > 10_000);
    assert.deepEqual(problems, []);
  });
});
