#!/bin/sh
# Runs each libFuzzer target (the exports, kelvorn_ext, then the engines'
# kernels against their scalar loops) for SECONDS (default 60) from its seed
# corpus, side by side, as many at a time as there are processors; each
# one's report is shown when it ends.
# New inputs go to a scratch folder, not into the repository; a finding
# stops the run with a report and a crash-* file in the current folder.
#   scripts/fuzz.sh [SECONDS]
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Each line: a target and its corpus, given to the shell after the scratch
# folder and the seconds.
printf '%s\n' "kelvorn_fuzz fuzz/corpus" "kelvorn_ext_fuzz fuzz/corpus_ext" "kelvorn_kernels_fuzz fuzz/corpus_kernels" |
    xargs -L 1 -P "$(nproc)" sh -c '
        mkdir "$0/$2"
        status=0
        "build/fuzz/bin/$2" -max_total_time="$1" -print_final_stats=1 "$0/$2" "$3" >"$0/$2.log" 2>&1 || status=$?
        flock "$0" cat "$0/$2.log"
        exit $status' "$scratch" "$seconds"
