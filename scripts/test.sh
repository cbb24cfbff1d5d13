#!/bin/bash
# Builds and runs every test:
#  - the suite natively, from a copy of the checkout at a path with a space
#    and a non-ASCII character, with every host snippet of the docs, the
#    Python package, the parent project and the packages;
#  - the suite under Wine for 32- and 64-bit Windows (where this machine
#    cannot run 32-bit Windows programs, CTest reports those test programs as
#    skipped), and against the 32-bit kelvorn.dll's own code in an x86
#    emulator, which runs everywhere;
#  - the suite under AddressSanitizer with UndefinedBehaviorSanitizer, and
#    under ThreadSanitizer;
#  - the fuzzers for a minute each (scripts/fuzz.sh runs them longer);
#  - the npm package: the core compiled to WebAssembly, its tests under
#    Node's test runner, and its demo page in headless Chromium (a
#    screenshot kept in build/artefacts/js/);
#  - the benchmarks built, not run;
#  - the release artefacts built a second time, the libraries and the tool
#    alone, in the other folder, and compared byte for byte with those of
#    the builds above;
#  - clang-tidy over the libraries' and the tool's sources and the headers
#    they include, and a clang-format check of every C and C++ source.
# Independent stages run side by side, two cores each, on a machine with
# more than three; a table of every stage and its seconds ends the run.
#   scripts/test.sh            all of it
#   scripts/test.sh --native   without the Windows builds and the docs' C#
#                              blocks, for a machine without MinGW-w64, Wine
#                              or Mono
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
native=""
if [ "${1:-}" = --native ]; then
    native=--native
fi
# Seconds since the epoch: bash starts SECONDS again in every subshell.
now() { date +%s; }
started=$(now)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
times=$work/times
: >"$times"

# stage NAME COMMAND...: runs the command, with its seconds and outcome in
# the table; returns its status, with -e as the caller had it. Never called
# in a condition (see lane).
stage() {
    local - name=$1 start status=0
    start=$(now)
    shift
    echo "== $name ($(($(now) - started)) s in)"
    set +e
    (
        set -e
        "$@"
    )
    status=$?
    printf '%s\t%s\t%s\n' "$name" $(($(now) - start)) "$([ $status = 0 ] && echo passed || echo "FAILED ($status)")" >>"$times"
    return $status
}

table() {
    echo
    printf '%-58s %8s  %s\n' stage seconds result
    while IFS="$(printf '\t')" read -r name seconds result; do
        printf '%-58s %8s  %s\n' "$name" "$seconds" "$result"
    done <"$times"
    printf '%-58s %8s\n' "wall time, $(nproc) processors" $(($(now) - started))
    [ -z "${tested:-}" ] || printf '%-58s %8s\n' "wall time beyond the set-up" $(($(now) - tested))
}

set +e
stage setup scripts/setup.sh $native
status=$?
set -e
if [ $status != 0 ]; then
    table
    exit 1
fi
tested=$(now)
# One Python for every test, the one the set-up installs the packages for.
python=$(scripts/setup.sh --python)
csharp=ON
[ -z "$native" ] || csharp=OFF
# The commit's time, for the copy too, which has no history.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

processors=$(nproc)
# Two processors a stage; on a machine with fewer than four, one stage at a time.
slots=$((processors / 2))
[ "$slots" -ge 1 ] || slots=1
jobs=$((processors / slots))
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs

# The native suite runs from this copy, whose path has a space and a
# non-ASCII character; the libraries built a second time for the byte
# comparison are built there too for Windows, and in the checkout for Linux.
copy="$work/kelvorn Prüfung"
mkdir "$copy"
git ls-files -z | tar --null -T - -cf - | tar -C "$copy" -xf -

configure() {
    cmake "$@" -DPython3_EXECUTABLE="$python" -DKELVORN_README_CSHARP=$csharp >/dev/null
}
build() {
    configure -S "$1" --preset "$2"
    cmake --build "$1/build/$2" -j "$jobs"
}
# The libraries, the tool and the packages alone.
build_libraries() {
    local source=$1 preset=$2 binary=$3
    cmake -S "$source" -B "$binary" --preset "$preset" -DKELVORN_TESTS=OFF -DKELVORN_EXAMPLES=OFF \
        -DPython3_EXECUTABLE="$python" >/dev/null
    cmake --build "$binary" -j "$jobs"
}
# The Windows builds' tests one at a time: Debian's Wine server quits as
# soon as its last program has, and a program started just then can lose it
# ("recvmsg: Connection reset by peer"), as happened to one example in two
# full runs of four side by side on a loaded machine.
build_and_test() {
    local tests=$jobs
    case $2 in win*) tests=1 ;; esac
    stage "$2: build" build "$1" "$2"
    stage "$2: tests" ctest --test-dir "$1/build/$2" --output-on-failure -j "$tests"
}
# The libraries' and the tool's sources as the build compiles them; the
# headers they include are checked with them (.clang-tidy's
# HeaderFilterRegex). A file a process: kelvorn_ext's source alone takes
# minutes.
tidy() {
    "$python" - "$1/compile_commands.json" "$copy" <<'PY' | tr '\n' '\0' | xargs -0 -n 1 -P "$jobs" clang-tidy --quiet -p "$1"
import json, os, sys
folders = tuple(os.path.join(os.path.realpath(sys.argv[2]), folder) + os.sep for folder in ("src", "tool"))
files = sorted({os.path.realpath(entry["file"]) for entry in json.load(open(sys.argv[1]))} - {""})
files = [file for file in files if file.startswith(folders)]
if not files:
    sys.exit("compile_commands.json lists no sources of src/ or tool/")
print("\n".join(files))
PY
}
format_check() {
    find include src tool tests bench fuzz examples js/wasm python/extension -name '*.[ch]' -o -name '*.[ch]pp' |
        xargs clang-format --dry-run --Werror
}
# The npm package built and tested in the copy, its tests' own packages
# (playwright-core, TypeScript) installed from the lock file; the JavaScript
# benchmarks only checked to parse, as the C++ ones are only built.
js_tests() {
    cd "$copy"
    js/build.sh build/js
    (cd js/test && npm ci --no-audit --no-fund --prefer-offline --loglevel=error)
    KELVORN_ARTEFACTS="$root/build/artefacts/js" node --test js/test/*.test.js
    for bench in bench/js/*.mjs; do
        node --check "$bench"
    done
}
bench_build() {
    cmake --preset bench >/dev/null
    cmake --build --preset bench -j "$jobs"
}
# Every package made, and each artefact of the builds above compared with
# its second build.
reproducible() {
    local preset first second build status=0
    for preset in native win32 win64; do
        [ -z "$native" ] || [ "$preset" = native ] || continue
        if [ "$preset" = native ]; then
            first="$copy/build/native" second="$root/build/second/native"
        else
            first="$root/build/$preset" second="$copy/build/$preset"
        fi
        for build in "$first" "$second"; do
            scripts/cpack.sh --config "$build/CPackConfig.cmake" -B "$build/package" >/dev/null
        done
        tests/reproducible/compare_builds.sh "$preset" "$first" "$second" || status=1
    done
    return $status
}

# The lanes: each a series of stages that needs no other lane's results,
# stopped by its first failure.
lane_native() {
    build_and_test "$copy" native
    stage clang-tidy tidy "$copy/build/native"
}
lane_win32() { build_and_test "$root" win32; }
lane_win64() { build_and_test "$root" win64; }
lane_asan() { build_and_test "$root" asan; }
lane_tsan() { build_and_test "$root" tsan; }
lane_fuzz() { stage "fuzz: build, and each fuzzer for 60 s" scripts/fuzz.sh 60; }
lane_bench() { stage "bench: build, nothing run" bench_build; }
lane_js() { stage "js: the npm package built, its Node and Chromium tests" js_tests; }
lane_second() {
    stage "native: the libraries built again, in the checkout" build_libraries "$root" native "$root/build/second/native"
    if [ -z "$native" ]; then
        stage "win32: the libraries built again, in the copy" build_libraries "$copy" win32 "$copy/build/win32"
        stage "win64: the libraries built again, in the copy" build_libraries "$copy" win64 "$copy/build/win64"
    fi
}
lane_format() { stage clang-format format_check; }
# lane NAME: the lane in a shell of its own, so that its first failure ends
# it and no other. Never called in a condition: bash ignores -e in every
# shell started from one.
lane() {
    local - status
    set +e
    (
        set -e
        "lane_$1"
    )
    status=$?
    return $status
}

# The longest first, so that side by side they end about together.
lanes="native asan win64 win32 tsan fuzz js second bench format"
[ -z "$native" ] || lanes="native asan tsan fuzz js second bench format"
failed=0
if [ "$slots" = 1 ]; then
    for name in $lanes; do
        set +e
        lane "$name"
        status=$?
        set -e
        [ $status = 0 ] || failed=1
    done
else
    # Each lane's output is shown whole when it ends.
    mkdir "$work/logs"
    running=0
    for name in $lanes; do
        if [ "$running" -ge "$slots" ]; then
            wait -n || failed=1
            running=$((running - 1))
        fi
        (
            set +e
            lane "$name" >"$work/logs/$name" 2>&1
            status=$?
            flock "$work/logs" cat "$work/logs/$name"
            exit $status
        ) &
        running=$((running + 1))
    done
    while [ "$running" -gt 0 ]; do
        wait -n || failed=1
        running=$((running - 1))
    done
fi

if [ "$failed" = 0 ]; then
    set +e
    stage "reproducible: the packages made, every artefact compared" reproducible
    status=$?
    set -e
    [ $status = 0 ] || failed=1
else
    printf '%s\t-\t%s\n' reproducible "not run: a stage before it failed" >>"$times"
fi

table
if [ "$failed" != 0 ]; then
    echo "FAILED"
    exit 1
fi
echo "all passed"
