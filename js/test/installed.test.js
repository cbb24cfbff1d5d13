// The package as npm installs it: packed from the built folder, installed
// into a project of its own without the network, imported by its name,
// and its declarations checked by TypeScript's compiler against a program
// that uses every call, and against the module's own exports.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { folder, kelvorn } from './package.js';

const here = path.dirname(fileURLToPath(import.meta.url));
let project;

before(() => {
  project = mkdtempSync(path.join(tmpdir(), 'kelvorn-installed-'));
  const npm = (...args) => execFileSync('npm', [...args, '--no-audit', '--no-fund', '--offline', '--loglevel=error'],
    { cwd: project, encoding: 'utf8' });
  writeFileSync(path.join(project, 'package.json'), JSON.stringify({ name: 'app', private: true, type: 'module' }));
  npm('pack', folder, '--pack-destination', project);
  const [tarball] = readdirSync(project).filter((name) => name.endsWith('.tgz'));
  npm('install', path.join(project, tarball));
});

after(() => rmSync(project, { recursive: true, force: true }));

describe('the package installed by npm', () => {
  test('holds the module, its declarations and the WebAssembly, and nothing else but its README and licence', () => {
    const installed = path.join(project, 'node_modules', 'kelvorn');
    assert.deepEqual(readdirSync(installed).sort(),
      ['LICENSE', 'README.md', 'kelvorn.d.ts', 'kelvorn.js', 'kelvorn.wasm', 'package.json']);
    const manifest = JSON.parse(readFileSync(path.join(installed, 'package.json'), 'utf8'));
    assert.equal(manifest.dependencies, undefined, 'no dependencies at run time');
    assert.equal(manifest.version, kelvorn.version.split('.').slice(0, 3).join('.'));
  });

  test('is imported by its name', () => {
    writeFileSync(path.join(project, 'app.js'),
      "import { iban } from 'kelvorn';\nconsole.log(iban.isValid('DE89 3704 0044 0532 0130 00'));\n");
    assert.equal(execFileSync(process.execPath, ['app.js'], { cwd: project, encoding: 'utf8' }), 'true\n');
  });

  test('its declarations type a program that uses every call, and refuse wrong uses', () => {
    writeFileSync(path.join(project, 'tsconfig.json'), JSON.stringify({
      compilerOptions: { strict: true, noEmit: true, module: 'nodenext', moduleResolution: 'nodenext', target: 'es2022' },
      files: ['app.ts'],
    }));
    writeFileSync(path.join(project, 'app.ts'), readFileSync(path.join(here, 'typed.ts'), 'utf8'));
    const tsc = path.join(here, 'node_modules', 'typescript', 'bin', 'tsc');
    try {
      execFileSync(process.execPath, [tsc, '-p', project], { cwd: project, encoding: 'utf8' });
    } catch (error) {
      assert.fail(`tsc:\n${error.stdout}${error.stderr}`);
    }
  });

  test('declares what the module exports, no more and no less', () => {
    const declarations = readFileSync(path.join(folder, 'kelvorn.d.ts'), 'utf8');
    const declared = [...declarations.matchAll(/^export (?:function|const|class|type|interface) (\w+)/gm)]
      .map((match) => match[1]);
    const types = [...declarations.matchAll(/^export (?:type|interface) (\w+)/gm)].map((match) => match[1]);
    assert.deepEqual(Object.keys(kelvorn).sort(), [...new Set(declared)].filter((name) => !types.includes(name)).sort());
  });
});
