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

# kelvorn_ext's functions, as the header declares them, are the module's
# exports, and nothing else of the core's.
exports=$(grep -o 'KELVORN_EXT_CALL kelvorn_[a-z_]*' include/kelvorn_ext.h | sed 's/.* /_/' | paste -sd, -)
# The sources of src/ext/CMakeLists.txt and src/library/sources.cmake, as
# their libraries are compiled: no exceptions, no RTTI, warnings as errors.
# -Os: the size of -Oz within 2 %, faster (bench/js). The memory is the
# loader's to grow, past the core's data and stack at __heap_base.
# Debian's Emscripten finds its acorn through NODE_PATH.
NODE_PATH=${NODE_PATH:-/usr/share/nodejs} emcc -std=c++20 -Os -Wall -Wextra -Werror -fno-exceptions -fno-rtti \
    -Iinclude -Isrc -I"$work/include" \
    src/ext/ext.cpp src/library/batch.cpp src/library/profile.cpp src/library/run_time.cpp js/wasm/abort.cpp \
    -sSTANDALONE_WASM --no-entry -sEXPORTED_FUNCTIONS="$exports" -Wl,--export=__heap_base \
    -sINITIAL_MEMORY=1MB -sALLOW_MEMORY_GROWTH -sMAXIMUM_MEMORY=2GB -sTOTAL_STACK=64KB -o "$out/kelvorn.wasm"
rm -rf "$work"

cp js/kelvorn.js js/kelvorn.d.ts js/README.md LICENSE "$out/"
cp js/demo/* "$out/demo/"
sed "s/\"version\": \"[^\"]*\"/\"version\": \"$(echo "$version" | cut -d. -f1-3)\"/" js/package.json >"$out/package.json"
echo "npm package:          $(pwd)/$out (npm install $(pwd)/$out; demo page: $out/demo/index.html)"
