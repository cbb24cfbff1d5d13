#!/bin/sh
# Runs each libFuzzer target (the exports, kelvorn_ext, then the engines'
# kernels against their scalar loops) for SECONDS
# (default 60) from its seed corpus.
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
build/fuzz/bin/kelvorn_fuzz -max_total_time="$seconds" -print_final_stats=1 "$scratch" fuzz/corpus
mkdir "$scratch/ext"
build/fuzz/bin/kelvorn_ext_fuzz -max_total_time="$seconds" -print_final_stats=1 "$scratch/ext" fuzz/corpus_ext
mkdir "$scratch/kernels"
build/fuzz/bin/kelvorn_kernels_fuzz -max_total_time="$seconds" -print_final_stats=1 "$scratch/kernels" fuzz/corpus_kernels
