#!/bin/sh
# Builds the release artefacts twice, from two copies of the source in
# folders of different paths (the second's with a space and a non-ASCII
# character), one after the other, and compares them byte for byte: the
# DLLs, the programs, the import libraries, the Linux libraries and the
# packages (the .deb and the debug archive among them). Names each file that
# differs and where. The artefacts' names (version, architecture) are the
# ones the first build gives.
#   tests/reproducible/build_twice.sh [--native] [CMAKE_ARGUMENT]...
# --native builds the native preset alone; the CMake arguments go to every
# configure (scripts/test.sh gives -DPython3_EXECUTABLE).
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
        cmake --build "$tree/build/$preset" -j 2 >/dev/null
        cpack --config "$tree/build/$preset/CPackConfig.cmake" -B "$tree/build/$preset/package" >/dev/null
    done
    sleep 1  # a later second, for anything that would take the time
done

# What the first build says of itself.
cached() { sed -n "s/^$2:[A-Z]*=//p" "$first/build/$1/CMakeCache.txt"; }
packaged() { sed -n "s/^set($2 \"\(.*\)\")\$/\1/p" "$first/build/$1/CPackConfig.cmake"; }
artefacts=""
for preset in $presets; do
    version=$(cached "$preset" CMAKE_PROJECT_VERSION)
    package=$(packaged "$preset" CPACK_PACKAGE_FILE_NAME)
    if [ "$preset" = native ]; then
        artefacts="$artefacts native/lib/libkelvorn.so.${version%.*} native/lib/libkelvorn_ext.so.${version%.*}
          native/bin/kelvorn native/package/$package.tar.gz native/package/$(packaged native CPACK_KELVORN_DEBUG_NAME).tar.gz"
        deb=$(packaged native CPACK_DEBIAN_FILE_NAME)
        [ -z "$deb" ] || artefacts="$artefacts native/package/$deb"
    else
        for library in kelvorn kelvorn_ext; do
            artefacts="$artefacts $preset/bin/$library.dll $preset/lib/lib$library.dll.a $preset/lib/$library.lib"
        done
        artefacts="$artefacts $preset/bin/kelvorn.exe $preset/package/$package.zip"
    fi
done

failed=0
for artefact in $artefacts; do
    one=$first/build/$artefact
    other=$second/build/$artefact
    if [ ! -f "$one" ]; then
        failed=1
        echo "MISSING: $artefact"
    elif cmp -s "$one" "$other"; then
        echo "same: $artefact $(sha256sum <"$one" | cut -c1-16)"
    else
        failed=1
        echo "DIFFERENT: $artefact ($(wc -c <"$one") and $(wc -c <"$other") bytes); first differing bytes (offset, octal):"
        cmp -l "$one" "$other" | head -10
        if command -v diffoscope >/dev/null 2>&1; then
            diffoscope --text - "$one" "$other" | head -40
        fi
    fi
done
exit $failed
