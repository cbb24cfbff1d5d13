#!/bin/sh
# Installs what building and testing kelvorn need on Debian 12, as root.
# Installs only what is missing, so it is quick once everything is there.
set -eu

packages="cmake make g++ python3 pkg-config googletest libbenchmark-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 wine32:i386
  clang clang-tidy clang-format libclang-rt-14-dev valgrind
  libunicorn-dev python3-pefile mono-mcs mono-runtime fp-compiler
  dpkg-dev file binutils gdb man-db groff-base bash time
  python3-venv python3-pip python3-setuptools python3-wheel python3-pytest python3-stdnum"

missing=""
for package in $packages; do
    dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing="$missing $package"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages:$missing; run as root to install them" >&2
    exit 1
fi
# 32-bit Wine comes from the i386 architecture.
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
apt-get update -q
DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
