// The cases every face is held to, from the project's tests/cases/*.tsv (a
// file a scheme; their format: tests/support/cases.hpp), read as
// python/tests/cases.py reads them: a field's bytes as a string of one
// character a byte, so "\xC2\xA0" is the two bytes of a UTF-8 NO-BREAK
// SPACE.
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const FOLDER = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'tests', 'cases');

// A field's bytes: \t a tab, \\ a backslash, \xHH the byte HH.
function text(field) {
  return field.replace(/\\(t|x[0-9A-Fa-f]{2}|.)/g, (_, escape) =>
    escape === 't' ? '\t' : escape[0] === 'x' ? String.fromCharCode(parseInt(escape.slice(1), 16)) : escape);
}

export const EXAMPLES = [];
export const REFUSALS = [];
export const PRINTED = [];
export const FACES = [];
for (const file of readdirSync(FOLDER).filter((name) => name.endsWith('.tsv')).sort()) {
  for (const line of readFileSync(path.join(FOLDER, file), 'ascii').split('\n')) {
    if (!line || line.startsWith('#')) continue;
    const [kind, scheme, ...fields] = line.replace(/\r$/, '').split('\t');
    if (kind === 'example') {
      const [data, check, code, mode] = fields;
      EXAMPLES.push({ scheme, data: text(data), check, code: text(code), mode: mode ?? null });
    } else if (kind === 'refused') {
      const [code, given, reason, position] = fields;
      REFUSALS.push({ scheme, text: text(given), isCode: code === 'code', reason, position: Number(position) });
    } else if (kind === 'printed') {
      const [given, compacted, formatted] = fields.map(text);
      PRINTED.push({ scheme, text: given, compacted, formatted });
    } else if (kind === 'message') {
      const [code, given, reason, position, message, error] = fields;
      FACES.push({
        scheme, text: text(given), isCode: code === 'code', reason: reason === 'invalid' ? 'invalid_checksum' : reason,
        position: Number(position), message: text(message), error,
      });
    } else {
      throw new Error(`${file}: a case of no known kind: ${kind}`);
    }
  }
}
if (!EXAMPLES.length || !REFUSALS.length || !PRINTED.length || !FACES.length) {
  throw new Error(`no cases in ${FOLDER}`);
}
