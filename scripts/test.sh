#!/bin/sh
# Builds and runs every test:
#  - the suite natively, and under Wine for 32- and 64-bit Windows (where this
#    machine cannot run 32-bit Windows programs, CTest reports those test
#    programs as skipped), and against the 32-bit kelvorn.dll's own code in
#    an x86 emulator, which runs everywhere;
#  - every host snippet of the README;
#  - the suite under AddressSanitizer with UndefinedBehaviorSanitizer, and
#    under ThreadSanitizer;
#  - the native suite once more as a release build, from a copy of the
#    checkout at a path with a space and a non-ASCII character;
#  - the fuzzer for a minute (scripts/fuzz.sh runs it longer);
#  - the release artefacts built twice, in two folders, and compared byte
#    for byte;
#  - clang-tidy over the libraries' and the tool's sources and the headers
#    they include, and a clang-format check of every C and C++ source.
#   scripts/test.sh            all of it
#   scripts/test.sh --native   without the Windows builds and the README's C#
#                              blocks, for a machine without MinGW-w64, Wine
#                              or Mono
set -eu
cd "$(dirname "$0")/.."
native=""
if [ "${1:-}" = --native ]; then
    native=--native
fi
scripts/setup.sh $native
# One Python for every test, the one the set-up installs the packages for.
python=$(scripts/setup.sh --python)
presets="native win32 win64 asan tsan"
csharp=ON
if [ -n "$native" ]; then
    presets="native asan tsan"
    csharp=OFF
fi
configure() {
    cmake "$@" -DPython3_EXECUTABLE="$python" -DKELVORN_README_CSHARP=$csharp >/dev/null
}
started=$(date +%s)
stage() { echo "== $1 ($(($(date +%s) - started)) s in)"; }

for preset in $presets; do
    stage "$preset: build"
    configure --preset "$preset"
    cmake --build --preset "$preset"
    stage "$preset: tests"
    ctest --preset "$preset"
done

stage "release: build, from a copy at a path with a space and a non-ASCII character"
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
checkout="$copy/kelvorn Prüfung"
mkdir "$checkout"
git ls-files -z | tar --null -T - -cf - | tar -C "$checkout" -xf -
configure -S "$checkout" --preset release
cmake --build "$checkout/build/release" -j 2
stage "release: tests"
ctest --test-dir "$checkout/build/release" --output-on-failure -j 2
rm -rf "$copy"

stage fuzz
scripts/fuzz.sh 60

stage reproducible
tests/reproducible/build_twice.sh $native -DPython3_EXECUTABLE="$python"

stage clang-tidy
# The libraries' and the tool's sources as the build compiles them; the
# headers they include are checked with them (.clang-tidy's HeaderFilterRegex).
# Two at a time, a file a process: kelvorn_ext's source alone takes minutes.
"$python" - build/native/compile_commands.json "$(pwd)" <<'PY' | tr '\n' '\0' | xargs -0 -n 1 -P 2 clang-tidy --quiet -p build/native
import json, os, sys
folders = tuple(os.path.join(os.path.realpath(sys.argv[2]), folder) + os.sep for folder in ("src", "tool"))
files = sorted({os.path.realpath(entry["file"]) for entry in json.load(open(sys.argv[1]))} - {""})
files = [file for file in files if file.startswith(folders)]
if not files:
    sys.exit("compile_commands.json lists no sources of src/ or tool/")
print("\n".join(files))
PY

stage clang-format
find include src tool tests bench fuzz examples -name '*.[ch]' -o -name '*.[ch]pp' |
    xargs clang-format --dry-run --Werror
stage "all passed"
