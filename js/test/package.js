// The package under test: the built folder (js/build.sh's), or the one
// KELVORN_JS_PACKAGE names.
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const folder = path.resolve(
  process.env.KELVORN_JS_PACKAGE ?? path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'js'));
export const kelvorn = await import(pathToFileURL(path.join(folder, 'kelvorn.js')).href);
