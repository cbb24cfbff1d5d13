#!/bin/sh
# Instructions per call of every export, for the calls the benchmarks make
# (SIZE: longest, the greatest accepted length, by default; short; refused):
#  - x86-64: counted by callgrind in the calling loop alone (release build),
#    less what the loop costs with a call of an empty function;
#  - i686: the 32-bit kelvorn.dll of the win32 build, counted in the x86
#    emulator from the export's first instruction to its return.
# Counts do not depend on the machine's load.
#   bench/instructions.sh [SIZE]
set -eu
cd "$(dirname "$0")/.."
size=${1:-longest}
calls=100000
cmake --preset bench >/dev/null
cmake --build --preset bench --target kelvorn_call_loop >/dev/null
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target kelvorn kelvorn_emulated >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {
    valgrind --tool=callgrind --callgrind-out-file="$out/$1" --toggle-collect='measured_loop*' \
        build/bench/bin/kelvorn_call_loop "$1" "$size" "$calls" >/dev/null 2>&1
    callgrind_annotate "$out/$1" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}
KELVORN_DLL=build/win32/bin/kelvorn.dll build/win32/emulated/kelvorn_emulated_count "$size" >"$out/i686"
loop=$(count baseline)
printf 'the x86-64 loop itself: %d instructions per call, subtracted below\n' $((loop / calls))
printf 'instructions per call (%s)\n%-10s %7s %7s\n' "$size" export x86-64 i686
for name in $(build/bench/bin/kelvorn_call_loop --names); do
    printf '%-10s %7d %7d\n' "$name" $((($(count "$name") - loop) / calls)) \
        "$(awk -v name="$name" '$1 == name { print $2 }' "$out/i686")"
done
