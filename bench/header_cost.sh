#!/bin/sh
# What including <kelvorn/kelvorn.hpp> costs a file that includes it:
# processor time (user and system) of `g++ -std=c++20 -c` on a file that
# includes the header, less that of a file that includes only the standard
# headers the header and the headers it includes name; median of five runs
# of each. Times depend on the machine and its load; run it on a quiet one.
#   bench/header_cost.sh [COMPILER]
set -eu
cd "$(dirname "$0")/.."
compiler=${1:-g++}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '#include <kelvorn/kelvorn.hpp>\n' >"$out/header.cpp"
# The project's headers, as the compiler finds them, and the standard ones
# they include.
flags="-std=c++20 -Iinclude -Isrc"
"$compiler" $flags -MM "$out/header.cpp" | tr -d '\\' | tr ' ' '\n' | grep '\.hpp$' |
    xargs grep -h '^#include <' | sort -u >"$out/standard.cpp"
# Both must compile: a failure would be timed as if it were cheap.
"$compiler" $flags -c "$out/header.cpp" -o /dev/null
"$compiler" $flags -c "$out/standard.cpp" -o /dev/null
median() {
    for run in 1 2 3 4 5; do
        /usr/bin/time -f '%U %S' "$compiler" $flags -c "$1" -o /dev/null 2>&1 | awk '{ print $1 + $2 }'
    done | sort -n | sed -n 3p
}
header=$(median "$out/header.cpp")
standard=$(median "$out/standard.cpp")
printf 'standard headers alone: %s s\n<kelvorn/kelvorn.hpp>:    %s s\nthe header over them:   %s s\n' \
    "$standard" "$header" "$(echo "$header $standard" | awk '{ printf "%.2f", $1 - $2 }')"
