#!/bin/sh
# Compares the release artefacts of two builds of one preset byte for byte:
# the DLLs, the programs, the import libraries, the Linux libraries and the
# packages (the .deb and the debug archive among them). Names each file that
# differs and where. The artefacts' names (version, architecture) are the
# ones the first build gives.
#   tests/reproducible/compare_builds.sh PRESET FIRST_BUILD SECOND_BUILD
# Each BUILD is a binary folder of PRESET whose packages CPack has made, in
# BUILD/package.
set -eu
preset=$1
first=$2
second=$3

# What the first build says of itself.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$first/CMakeCache.txt"; }
packaged() { sed -n "s/^set($1 \"\(.*\)\")\$/\1/p" "$first/CPackConfig.cmake"; }
version=$(cached CMAKE_PROJECT_VERSION)
package=$(packaged CPACK_PACKAGE_FILE_NAME)
if [ "$preset" = native ]; then
    artefacts="lib/libkelvorn.so.${version%.*} lib/libkelvorn_ext.so.${version%.*} bin/kelvorn
      package/$package.tar.gz package/$(packaged CPACK_KELVORN_DEBUG_NAME).tar.gz"
    deb=$(packaged CPACK_DEBIAN_FILE_NAME)
    [ -z "$deb" ] || artefacts="$artefacts package/$deb"
else
    artefacts="bin/kelvorn.exe package/$package.zip"
    for library in kelvorn kelvorn_ext; do
        artefacts="$artefacts bin/$library.dll lib/lib$library.dll.a lib/$library.lib"
    done
fi

failed=0
for artefact in $artefacts; do
    one=$first/$artefact
    other=$second/$artefact
    if [ ! -f "$one" ] || [ ! -f "$other" ]; then
        failed=1
        echo "MISSING: $preset/$artefact"
    elif cmp -s "$one" "$other"; then
        echo "same: $preset/$artefact $(sha256sum <"$one" | cut -c1-16)"
    else
        failed=1
        echo "DIFFERENT: $preset/$artefact ($(wc -c <"$one") and $(wc -c <"$other") bytes); first differing bytes (offset, octal):"
        cmp -l "$one" "$other" | head -10
        if command -v diffoscope >/dev/null 2>&1; then
            diffoscope --text - "$one" "$other" | head -40
        fi
    fi
done
exit $failed
