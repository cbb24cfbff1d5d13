// The JavaScript blocks of the README, of docs/ and of the package's own
// README run as printed, against the built package installed under its
// name, as tests/readme does for every other language (which leaves these
// to this test): each line that prints (console.log) ends with a comment
// holding exactly the line it prints, and the block must print those
// lines, in that order.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { folder } from './package.js';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const documents = ['README.md', path.join('js', 'README.md'), ...readdirSync(path.join(root, 'docs')).filter((name) => name.endsWith('.md')).sort()
  .map((name) => path.join('docs', name))];

// Fenced blocks tagged javascript or js, as tests/readme/check_snippets.py
// finds fences.
function blocks(document) {
  const lines = readFileSync(path.join(root, document), 'utf8').split('\n');
  const found = [];
  for (let number = 0; number < lines.length; number++) {
    const opening = /^( {0,3})(`{3,}|~{3,})\s*([^\s`]*)/.exec(lines[number]);
    if (!opening) continue;
    const [, indent, fence, tag] = opening;
    const closing = new RegExp(`^ {0,3}${fence[0] === '`' ? '`' : '~'}{${fence.length},}\\s*$`);
    const start = number + 1;
    const content = [];
    for (number++; number < lines.length && !closing.test(lines[number]); number++) {
      content.push(lines[number].replace(new RegExp(`^ {0,${indent.length}}`), ''));
    }
    if (['javascript', 'js'].includes(tag.toLowerCase())) found.push({ line: start, code: content.join('\n') + '\n' });
  }
  return found;
}

const project = mkdtempSync(path.join(tmpdir(), 'kelvorn-readme-'));
mkdirSync(path.join(project, 'node_modules'));
// As npm install of the folder leaves it: a link under the package's name.
symlinkSync(folder, path.join(project, 'node_modules', 'kelvorn'), 'dir');
writeFileSync(path.join(project, 'package.json'), JSON.stringify({ private: true, type: 'module' }));
after(() => rmSync(project, { recursive: true, force: true }));

const all = documents.flatMap((document) => blocks(document).map((block) => ({ document, ...block })));

describe('the documents\' JavaScript blocks', () => {
  test('there is one in the README at least', () => {
    assert.ok(all.some((block) => block.document === 'README.md'));
  });
  for (const { document, line, code } of all) {
    test(`${document} line ${line}`, () => {
      const expected = code.split('\n').filter((text) => /\bconsole\.log\(/.test(text)).map((text) => {
        const comment = /\/\/ ?(.*)$/.exec(text);
        assert.ok(comment, `a line that prints without the line it prints: ${text}`);
        return comment[1];
      });
      const file = path.join(project, `snippet-${line}.js`);
      writeFileSync(file, code);
      const printed = execFileSync(process.execPath, [file], { cwd: project, encoding: 'utf8' }).split('\n').slice(0, -1);
      assert.deepEqual(printed, expected);
      // The comparison sees a block whose comment says another line.
      assert.ok(expected.length > 0, 'a block that prints nothing proves nothing');
      assert.notDeepEqual(printed, [expected[0] + ' and more', ...expected.slice(1)]);
    });
  }
});
