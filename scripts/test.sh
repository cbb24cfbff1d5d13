#!/bin/sh
# Builds and runs every test:
#  - the suite natively, and under Wine for 32- and 64-bit Windows (where this
#    machine cannot run 32-bit Windows programs, CTest reports those test
#    programs as skipped), and against the 32-bit kelvorn.dll's own code in
#    an x86 emulator, which runs everywhere;
#  - every host snippet of the README;
#  - the suite under AddressSanitizer with UndefinedBehaviorSanitizer, and
#    under ThreadSanitizer;
#  - the fuzzer for a minute (scripts/fuzz.sh runs it longer);
#  - the release artefacts built twice, in two folders, and compared byte
#    for byte;
#  - clang-tidy over the library's and the tool's sources, and a clang-format
#    check of every C and C++ source.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh

for preset in native win32 win64 asan tsan; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

echo "== fuzz"
scripts/fuzz.sh 60

echo "== reproducible"
tests/reproducible/build_twice.sh

echo "== clang-tidy"
clang-tidy --quiet -p build/native src/interface/exports.cpp src/ext/ext.cpp tool/main.cpp tool/command.cpp tool/evaluation.cpp

echo "== clang-format"
find include src tool tests bench fuzz examples -name '*.[ch]' -o -name '*.[ch]pp' |
    xargs clang-format --dry-run --Werror
