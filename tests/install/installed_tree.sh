#!/bin/sh
# Installs the Linux build into a scratch tree and builds a consumer against
# it twice: through find_package and through pkg-config. Both, and the
# installed tool, must run from the tree and print the expected lines.
#   installed_tree.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
tree=$build/installed-tree
work=$build/consumer-build
expected=$source/examples/expected_output.txt
rm -rf "$tree" "$work"
mkdir -p "$work"

cmake --install "$build" --prefix "$tree" >/dev/null

fail() { echo "installed_tree: $*" >&2; exit 1; }
for file in include/kelvorn.h lib/libkelvorn.so.1.1.2 bin/kelvorn lib/pkgconfig/kelvorn.pc \
            lib/cmake/kelvorn/kelvornConfig.cmake lib/cmake/kelvorn/kelvornConfigVersion.cmake; do
    [ -f "$tree/$file" ] || fail "missing $file"
done
[ "$(readlink "$tree/lib/libkelvorn.so")" = libkelvorn.so.1 ] || fail "libkelvorn.so does not link to the soname"
[ "$(readlink "$tree/lib/libkelvorn.so.1")" = libkelvorn.so.1.1.2 ] || fail "libkelvorn.so.1 does not link to the library"
[ "$("$tree/bin/kelvorn" Loons 7992739871)" = 3 ] || fail "the installed tool does not run"

echo "== find_package"
cmake -S "$source/examples/consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$tree" >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/consumer" | diff "$expected" - || fail "the find_package consumer printed other lines"

# The version file refuses a request for another major version.
mkdir -p "$work/probe"
cat > "$work/probe/CMakeLists.txt" <<'PROBE'
cmake_minimum_required(VERSION 3.16)
project(probe NONE)
find_package(kelvorn 2 CONFIG QUIET)
if(kelvorn_FOUND)
  message(FATAL_ERROR "kelvorn ${kelvorn_VERSION} was accepted for version 2")
endif()
PROBE
cmake -S "$work/probe" -B "$work/probe/build" -DCMAKE_PREFIX_PATH="$tree" >/dev/null || fail "version 2 was accepted"

echo "== pkg-config"
export PKG_CONFIG_PATH="$tree/lib/pkgconfig"
# shellcheck disable=SC2046 # the flags are meant to split
cc -o "$work/consumer-pc" "$source/examples/consumer/main.c" $(pkg-config --cflags --libs kelvorn) \
    -Wl,-rpath,"$(pkg-config --variable=libdir kelvorn)"
"$work/consumer-pc" | diff "$expected" - || fail "the pkg-config consumer printed other lines"
[ "$(pkg-config --modversion kelvorn)" = 1.1.2.0 ] || fail "kelvorn.pc has another version"
echo "installed tree: ok"
