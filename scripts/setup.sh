#!/bin/sh
# Installs what building and testing kelvorn need on Debian 12, as root.
# Installs only what is missing, so it is quick once everything is there.
#   scripts/setup.sh            everything: native, Windows (MinGW-w64, Wine), Mono
#   scripts/setup.sh --native   what the native builds and tests need alone
#   scripts/setup.sh --quick    what a build without the tests needs: a
#                               compiler, CMake, Python's venv
#   scripts/setup.sh --js       what the npm package's build needs:
#                               Emscripten and Node.js (the first two
#                               install them too, with Chromium for the
#                               package's tests)
#   scripts/setup.sh --python   prints the Python the packages are installed
#                               for, the one the builds and tests run
set -eu

# Debian's own Python, whatever python3 comes first on PATH: the one that
# python3-pytest, python3-pefile and the rest are installed for.
python=/usr/bin/python3
if [ "${1:-}" = --python ]; then
    echo "$python"
    exit 0
fi

# numpy and pandas for the tests of the Python package's array forms (the
# package needs neither), Dask for its example on a cluster; CPython's
# headers for the package's compiled module.
quick="cmake make g++ binutils python3 python3-dev python3-venv"
packages="cmake make g++ python3 pkg-config libgtest-dev libbenchmark-dev
  clang clang-tidy clang-format libclang-rt-14-dev valgrind fp-compiler
  dpkg-dev file binutils gdb man-db groff-base bash time
  python3-dev python3-venv python3-pip python3-setuptools python3-wheel python3-pytest python3-stdnum
  python3-numpy python3-pandas python3-dask python3-distributed"
# The npm package: Emscripten, whose optimiser runs on Node.js, and Debian's
# Chromium for the test of its page.
js="emscripten"
case ${1:-} in
    --quick) packages=$quick ;;
    --js) packages=$js ;;
    --native) packages="$packages $js chromium" ;;
    *)
        # The Windows builds (GoogleTest built from its sources for them),
        # Wine to run them, the x86 emulator and PE reader for the 32-bit
        # DLL, and Mono for the C# blocks of docs/.
        packages="$packages $js chromium googletest g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64
          wine32:i386 libunicorn-dev python3-pefile mono-mcs mono-runtime"
        ;;
esac

missing=""
for package in $packages; do
    dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing="$missing $package"
done
# Node.js and npm from Debian, unless a Node.js of another source (with its
# own npm) is there already.
if [ "${1:-}" != --quick ] && ! { command -v node && command -v npm; } >/dev/null; then
    missing="$missing nodejs npm"
fi
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages:$missing; run as root to install them" >&2
    exit 1
fi
# 32-bit Wine comes from the i386 architecture.
case $missing in
    *:i386*) dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386 ;;
esac
apt-get update -q
# shellcheck disable=SC2086 # one word a package
DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
