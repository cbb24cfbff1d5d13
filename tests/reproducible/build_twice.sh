#!/bin/sh
# Builds the release artefacts twice, from two copies of the source in
# folders of different paths, one after the other, and compares them byte
# for byte: the DLLs, the programs, the import libraries, the Linux library
# and the packages (the .deb and the debug archive among them). Names each
# file that differs and where.
#   tests/reproducible/build_twice.sh
set -eu
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The commit's time, as a rebuild from the commit would have it.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

artefacts="native/lib/libkelvorn.so.1.1.2 native/bin/kelvorn
  win32/bin/kelvorn.dll win32/bin/kelvorn.exe win32/lib/libkelvorn.dll.a win32/lib/kelvorn.lib
  win64/bin/kelvorn.dll win64/bin/kelvorn.exe win64/lib/libkelvorn.dll.a win64/lib/kelvorn.lib
  native/package/kelvorn-1.1.2.0-linux-x86_64.tar.gz native/package/kelvorn_1.1.2.0_amd64.deb
  native/package/kelvorn-1.1.2.0-linux-x86_64-debug.tar.gz
  win32/package/kelvorn-1.1.2.0-win32.zip win64/package/kelvorn-1.1.2.0-win64.zip"

for copy in first/kelvorn second/a/longer/path/to/kelvorn-source; do
    tree=$work/$copy
    mkdir -p "$tree"
    git -C "$source" ls-files -z | tar -C "$source" --null -T - -cf - | tar -C "$tree" -xf -
    for preset in native win32 win64; do
        cmake -S "$tree" --preset "$preset" -DKELVORN_TESTS=OFF -DKELVORN_EXAMPLES=OFF >/dev/null
        cmake --build "$tree/build/$preset" -j 2 >/dev/null
        cpack --config "$tree/build/$preset/CPackConfig.cmake" -B "$tree/build/$preset/package" >/dev/null
    done
    sleep 1  # a later second, for anything that would take the time
done

failed=0
for artefact in $artefacts; do
    first=$work/first/kelvorn/build/$artefact
    second=$work/second/a/longer/path/to/kelvorn-source/build/$artefact
    if cmp -s "$first" "$second"; then
        echo "same: $artefact $(sha256sum <"$first" | cut -c1-16)"
    else
        failed=1
        echo "DIFFERENT: $artefact ($(wc -c <"$first") and $(wc -c <"$second") bytes); first differing bytes (offset, octal):"
        cmp -l "$first" "$second" | head -10
        if command -v diffoscope >/dev/null 2>&1; then
            diffoscope --text - "$first" "$second" | head -40
        fi
    fi
done
exit $failed
