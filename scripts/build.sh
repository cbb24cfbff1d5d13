#!/bin/sh
# Builds kelvorn and shows it working.
#   scripts/build.sh            the Linux libraries (kelvorn's twelve exports,
#                               kelvorn_ext, the C++ API's kelvorn_cpp), the
#                               tool and the Python package, without the
#                               tests: under a minute
#   scripts/build.sh --native   the Linux build with every test program, and
#                               its packages
#   scripts/build.sh --all      that, and the 32- and 64-bit Windows DLLs with
#                               their packages
#   scripts/build.sh --js       the npm package alone, the core compiled to
#                               WebAssembly, in build/js: 10 s
set -eu
cd "$(dirname "$0")/.."
if [ "${1:-}" = --js ]; then
    scripts/setup.sh --js
    js/build.sh build/js
    echo
    echo "The npm package, in Node:"
    node --input-type=module -e "
const { iban, card, isbn } = await import('$(pwd)/build/js/kelvorn.js');
console.log('  iban.isValid(\"DE89 3704 0044 0532 0130 00\")  =', iban.isValid('DE89 3704 0044 0532 0130 00'));
console.log('  iban.validate(\"DE88 3704 0044 0532 0130 00\") =', JSON.stringify(iban.validate('DE88 3704 0044 0532 0130 00')));
console.log('  card.checkDigit(\"4111 1111 1111 111\")        =', JSON.stringify(card.checkDigit('4111 1111 1111 111')));
console.log('  isbn.compact(\"978-0-306-40615-7\")            =', JSON.stringify(isbn.compact('978-0-306-40615-7')));
"
    echo "The demo page: python3 -m http.server -d build/js 8000, then http://localhost:8000/demo/"
    exit 0
fi
case ${1:-} in
    "") setup=--quick presets=quick ;;
    --native) setup=--native presets=native ;;
    --all) setup="" presets="native win32 win64" ;;
    *) echo "usage: scripts/build.sh [--native | --all | --js]" >&2; exit 2 ;;
esac
# shellcheck disable=SC2086 # no option, or one
scripts/setup.sh $setup
python=$(scripts/setup.sh --python)

for preset in $presets; do
    cmake --preset "$preset" -DPython3_EXECUTABLE="$python" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
    if [ "$preset" != quick ]; then
        scripts/cpack.sh --config "build/$preset/CPackConfig.cmake" -B "build/$preset/package" >/dev/null
    fi
done
linux=build/${presets%% *}

# The Python package as a Linux wheel for this Python, with the compiled
# module the build has just made for it (where the module cannot be built,
# the libkelvorn_ext.so just built bundled instead; the package's own build
# backend needs no network), installed into a virtual environment of its own.
rm -rf build/python build/venv
"$python" -m venv build/venv
KELVORN_EXT_LIBRARY=$(pwd)/$linux/lib/libkelvorn_ext.so.1 build/venv/bin/pip wheel --quiet --no-deps --no-index \
    --disable-pip-version-check --wheel-dir build/python ./python
build/venv/bin/pip install --quiet --no-index --disable-pip-version-check build/python/kelvorn-*.whl

echo
echo "Linux library:        $(pwd)/$linux/lib/libkelvorn.so (the twelve exports)"
echo "Extended library:     $(pwd)/$linux/lib/libkelvorn_ext.so"
echo "Linux tool:           $(pwd)/$linux/bin/kelvorn"
case $presets in
    *win32*)
        echo "32-bit Windows DLL:   $(pwd)/build/win32/bin/kelvorn.dll (import library build/win32/lib/libkelvorn.dll.a, tool kelvorn.exe beside it)"
        echo "64-bit Windows DLL:   $(pwd)/build/win64/bin/kelvorn.dll (import library build/win64/lib/libkelvorn.dll.a, tool kelvorn.exe beside it)"
        echo "Windows packages:     $(ls "$(pwd)"/build/win*/package/kelvorn-*.zip | tr '\n' ' ')"
        echo "Windows kelvorn_ext:  kelvorn_ext.dll in build/win32/bin/ and build/win64/bin/"
        ;;
esac
if [ "$linux" = build/native ]; then
    packages=$(pwd)/build/native/package
    echo "Linux packages:       $(ls "$packages"/kelvorn-*.tar.gz "$packages"/kelvorn_*.deb | grep -v -- '-debug\.' | tr '\n' ' ')"
    echo "Linux debug files:    $(ls "$packages"/kelvorn-*-debug.tar.gz) (for the packages' stripped library and tool)"
fi
echo "Python wheel:         $(ls "$(pwd)"/build/python/kelvorn-*.whl), installed in build/venv"
echo
echo "The command-line tool:"
tool=$linux/bin/kelvorn
for call in 'verify card "4111 1111 1111 1111"' 'verify iban "DE89 3704 0044 0532 0130 00"' \
    'check isbn 0-8044-2957' 'format iban de89370400440532013000' 'luhn 7992739871'; do
    echo "  \$ kelvorn $call  ->  $(eval "$tool $call")"
done
echo
echo "The twelve exports, through Python's ctypes against the Linux library:"
"$python" - "$linux/lib/libkelvorn.so" <<'PY'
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
echo "The Python package, installed from the wheel (build/venv/bin/python):"
venv_python=$(pwd)/build/venv/bin/python
(cd / && env -u KELVORN_EXT_LIBRARY "$venv_python" - <<'PY'
from kelvorn import iban, isbn
import kelvorn
print('  iban.validate("DE89 3704 0044 0532 0130 00") =', repr(iban.validate("DE89 3704 0044 0532 0130 00")))
print('  isbn.validate("0-8044-2957-X")               =', repr(isbn.validate("0-8044-2957-X")))
print('  kelvorn.is_valid("card", "4111 1111 1111 1111") =', kelvorn.is_valid("card", "4111 1111 1111 1111"))
print('  through', kelvorn._library.BACKEND)
PY
)
