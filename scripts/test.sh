#!/bin/sh
# Builds and runs every test: the suite natively and under Wine for 32- and
# 64-bit Windows. Where this machine cannot run 32-bit Windows programs, CTest
# reports those test programs as skipped.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh

for preset in native win32 win64; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
