// The demo page: each field validated at every input event, the verdict
// and the place of a refusal shown under it.
import { validate, format, version } from '../kelvorn.js';

document.getElementById('version').textContent = version;

for (const field of document.querySelectorAll('.field')) {
  const scheme = field.dataset.scheme;
  const input = field.querySelector('input');
  const place = field.querySelector('.place');
  const output = field.querySelector('output');
  const show = () => {
    const text = input.value;
    // What the verdict shown is for: a test waits on it.
    field.dataset.checked = text;
    place.textContent = '';
    delete field.dataset.reason;
    if (text.trim() === '') {
      field.dataset.state = 'empty';
      output.textContent = '';
      return;
    }
    const verdict = validate(scheme, text);
    if (verdict.valid) {
      field.dataset.state = 'valid';
      output.textContent = `Accepted: ${format(scheme, verdict.value)}`;
      return;
    }
    field.dataset.state = 'invalid';
    field.dataset.reason = verdict.reason;
    // The message says which character is to blame, counted in code
    // points; the text is shown again under the field with that character
    // marked, found by its UTF-16 offset.
    output.textContent = verdict.message.charAt(0).toUpperCase() + verdict.message.slice(1);
    if (verdict.offset !== null) {
      const character = String.fromCodePoint(text.codePointAt(verdict.offset));
      const mark = document.createElement('mark');
      mark.textContent = character;
      place.append(text.slice(0, verdict.offset), mark, text.slice(verdict.offset + character.length));
    }
  };
  input.addEventListener('input', show);
  show();
}
document.body.dataset.ready = 'true';
