#!/bin/sh
# Instructions per call of every export at its greatest accepted length,
# counted by callgrind in the calling loop alone (release build, this
# machine's architecture), less what the loop costs with a call of an empty
# function. Counts do not depend on the machine's load.
#   bench/instructions.sh [SIZE]     SIZE: longest (default), short, refused
set -eu
cd "$(dirname "$0")/.."
size=${1:-longest}
calls=100000
cmake --preset bench >/dev/null
cmake --build --preset bench --target kelvorn_call_loop >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {
    valgrind --tool=callgrind --callgrind-out-file="$out/$1" --toggle-collect='measured_loop*' \
        build/bench/bin/kelvorn_call_loop "$1" "$size" "$calls" >/dev/null 2>&1
    callgrind_annotate "$out/$1" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}
loop=$(count baseline)
printf 'the loop itself: %d instructions per call, subtracted below\n' $((loop / calls))
printf '%-10s %s\n' export "instructions per call ($size)"
for name in 7CHK 7CHKtavex 9CHK Loons M10W21 M10W31 M11W2_7 M11W1_0 WM11 W12 M16 M43; do
    printf '%-10s %d\n' "$name" $((($(count "$name") - loop) / calls))
done
