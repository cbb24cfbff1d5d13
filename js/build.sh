#!/bin/sh
# The npm package: kelvorn_ext's sources compiled to WebAssembly by
# Emscripten, a standalone module without imports, beside the loader and
# its declarations.
#   js/build.sh [FOLDER]   the package folder, build/js by default
set -eu
cd "$(dirname "$0")/.."
out=${1:-build/js}
version=$(cat VERSION)
work=$out.work
rm -rf "$out" "$work"
mkdir -p "$out/demo" "$work/include/kelvorn"
sed "s/@PROJECT_VERSION@/$version/" include/kelvorn/version.hpp.in >"$work/include/kelvorn/version.hpp"

# The sources of src/ext/CMakeLists.txt and src/library/sources.cmake, as
# their libraries are compiled: no exceptions, no RTTI, warnings as errors.
# kelvorn_ext's calls and the batch loops at -O2, the rest at -Os: 65 KB
# gzipped with the loader, where -O2 throughout gives 84 KB for a third
# less time a single call (bench/js). The memory is the loader's to grow,
# past the core's data and stack at __heap_base. Debian's Emscripten finds
# its acorn through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
compile() {
    emcc -std=c++20 "$1" -Wall -Wextra -Werror -fno-exceptions -fno-rtti -Iinclude -Isrc -I"$work/include" \
        -c "$2" -o "$work/$(basename "$2" .cpp).o"
}
compile -O2 src/ext/ext.cpp
# kelvorn_ext's functions, as its compiled source defines them, are the
# module's exports, and nothing else of the core's.
exports=$(emnm -g --defined-only "$work/ext.o" | awk '$2 == "T" && $3 ~ /^kelvorn_/ { print "_" $3 }' | paste -sd, -)
[ -n "$exports" ] || { echo "js/build.sh: $work/ext.o defines no kelvorn_ function" >&2; exit 1; }
compile -O2 src/library/batch.cpp
compile -Os src/library/profile.cpp
compile -Os src/library/run_time.cpp
compile -Os js/wasm/abort.cpp
emcc -Os "$work"/*.o -sSTANDALONE_WASM --no-entry -sEXPORTED_FUNCTIONS="$exports" -Wl,--export=__heap_base \
    -sINITIAL_MEMORY=1MB -sALLOW_MEMORY_GROWTH -sMAXIMUM_MEMORY=2GB -sTOTAL_STACK=64KB -o "$out/kelvorn.wasm"
rm -rf "$work"

cp js/kelvorn.js js/kelvorn.d.ts js/README.md LICENSE "$out/"
cp js/demo/* "$out/demo/"
sed "s/\"version\": \"[^\"]*\"/\"version\": \"$(echo "$version" | cut -d. -f1-3)\"/" js/package.json >"$out/package.json"
echo "npm package:          $(pwd)/$out (npm install $(pwd)/$out; demo page: $out/demo/index.html)"
