#!/bin/sh
# Builds kelvorn for Linux and for 32- and 64-bit Windows, and shows it working.
#   scripts/build.sh            Linux and both Windows builds, with their packages
#   scripts/build.sh --native   the Linux build alone, for a machine without
#                               MinGW-w64, Wine or Mono
set -eu
cd "$(dirname "$0")/.."
native=""
presets="native win32 win64"
if [ "${1:-}" = --native ]; then
    native=--native
    presets=native
fi
scripts/setup.sh $native
python=$(scripts/setup.sh --python)

for preset in $presets; do
    cmake --preset "$preset" -DPython3_EXECUTABLE="$python" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
    scripts/cpack.sh --config "build/$preset/CPackConfig.cmake" -B "build/$preset/package" >/dev/null
done

# The Python package as a Linux wheel, with the libkelvorn_ext.so just built
# bundled; Debian's setuptools and wheel build it without a network.
rm -rf build/python
KELVORN_EXT_LIBRARY=$(pwd)/build/native/lib/libkelvorn_ext.so.1 "$python" -m pip wheel --quiet --no-deps --no-build-isolation --no-index --disable-pip-version-check \
    --wheel-dir build/python ./python

echo
echo "Linux library:        $(pwd)/build/native/lib/libkelvorn.so"
echo "Linux tool:           $(pwd)/build/native/bin/kelvorn"
if [ -z "$native" ]; then
    echo "32-bit Windows DLL:   $(pwd)/build/win32/bin/kelvorn.dll (import library build/win32/lib/libkelvorn.dll.a, tool kelvorn.exe beside it)"
    echo "64-bit Windows DLL:   $(pwd)/build/win64/bin/kelvorn.dll (import library build/win64/lib/libkelvorn.dll.a, tool kelvorn.exe beside it)"
fi
packages=$(pwd)/build/native/package
echo "Linux packages:       $(ls "$packages"/kelvorn-*.tar.gz "$packages"/kelvorn_*.deb | grep -v -- '-debug\.' | tr '\n' ' ')"
echo "Linux debug files:    $(ls "$packages"/kelvorn-*-debug.tar.gz) (for the packages' stripped library and tool)"
if [ -z "$native" ]; then
    echo "Windows packages:     $(ls "$(pwd)"/build/win*/package/kelvorn-*.zip | tr '\n' ' ')"
    echo "Extended library:     $(pwd)/build/native/lib/libkelvorn_ext.so, kelvorn_ext.dll in build/win32/bin/ and build/win64/bin/"
else
    echo "Extended library:     $(pwd)/build/native/lib/libkelvorn_ext.so"
fi
echo "Python wheel:         $(ls "$(pwd)"/build/python/kelvorn-*.whl)"
echo "                      install: python3 -m venv kelvorn-env && kelvorn-env/bin/pip install build/python/kelvorn-*.whl"
echo
echo "The command-line tool:"
tool=build/native/bin/kelvorn
for call in "luhn 7992739871" "7CHK 12345 sr" "codabar A1234B" "--complete codabar A1234B" \
    "--verify luhn 4111111111111111"; do
    # shellcheck disable=SC2086 # each call is split into its arguments
    echo "  \$ kelvorn $call  ->  $($tool $call)"
done
echo
echo "A sample call, through Python's ctypes against the Linux library:"
"$python" - build/native/lib/libkelvorn.so <<'PY'
import ctypes, sys
kelvorn = ctypes.CDLL(sys.argv[1])
for function, arguments in [(kelvorn.check_digit_Loons, 1), (kelvorn.check_digit_7CHK, 2), (kelvorn.check_digit_M16, 2)]:
    function.argtypes = [ctypes.c_char_p] * arguments
    function.restype = ctypes.c_int32
print('  check_digit_Loons("7992739871") =', kelvorn.check_digit_Loons(b"7992739871"))
print('  check_digit_7CHK("12345", "sr") =', kelvorn.check_digit_7CHK(b"12345", b"sr"))
out = ctypes.create_string_buffer(13)
status = kelvorn.check_digit_M16(b"A1234B", out)
print('  check_digit_M16("A1234B", out)  =', status, ' out =', out.value.decode())
PY
echo
echo "The Python package, from the tree (the wheel bundles the same library):"
KELVORN_EXT_LIBRARY=build/native/lib/libkelvorn_ext.so.1 PYTHONPATH=python/src PYTHONDONTWRITEBYTECODE=1 "$python" - <<'PY'
import kelvorn
print('  kelvorn.is_valid("luhn", "4111111111111111") =', kelvorn.is_valid("luhn", "4111111111111111"))
print('  kelvorn.check_digit("codabar", "A1234B")     =', repr(kelvorn.check_digit("codabar", "A1234B")))
PY
