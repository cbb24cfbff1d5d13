#!/bin/sh
# Builds the release artefacts twice, from two copies of the source in
# folders of different paths (the second's with a space and a non-ASCII
# character), one after the other, and compares them byte for byte
# (compare_builds.sh). scripts/test.sh makes the same comparison between the
# builds its tests use and a second build of the libraries alone.
#   tests/reproducible/build_twice.sh [--native] [CMAKE_ARGUMENT]...
# --native builds the native preset alone; the CMake arguments go to every
# configure.
set -eu
presets="native win32 win64"
if [ "${1:-}" = --native ]; then
    presets=native
    shift
fi
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The commit's time, as a rebuild from the commit would have it.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

first=$work/first/kelvorn
second="$work/second/a longer path/to/kelvorn-Quelle ü"
for tree in "$first" "$second"; do
    mkdir -p "$tree"
    git -C "$source" ls-files -z | tar -C "$source" --null -T - -cf - | tar -C "$tree" -xf -
    for preset in $presets; do
        cmake -S "$tree" --preset "$preset" -DKELVORN_TESTS=OFF -DKELVORN_EXAMPLES=OFF "$@" >/dev/null
        cmake --build "$tree/build/$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
        "$source/scripts/cpack.sh" --config "$tree/build/$preset/CPackConfig.cmake" -B "$tree/build/$preset/package" >/dev/null
    done
    sleep 1  # a later second, for anything that would take the time
done

failed=0
for preset in $presets; do
    "$source/tests/reproducible/compare_builds.sh" "$preset" "$first/build/$preset" "$second/build/$preset" || failed=1
done
exit $failed
