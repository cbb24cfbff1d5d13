#!/bin/sh
# Checks the .deb that CPack made: what dpkg-deb lists in it, its control
# fields, that its md5sums matches its files, that its copyright file is the
# licence; then unpacks it with dpkg-deb -x into a scratch root and builds
# and runs consumers against the unpacked /usr, as installed_tree.sh does.
#   debian_package.sh DEB BUILD_DIR SOURCE_DIR VERSION
set -eu
deb=$1
build=$2
source=$3
version=$4
root=$build/debian-root
control=$build/debian-control
rm -rf "$root" "$control"

fail() { echo "debian_package: $*" >&2; exit 1; }

contents=$(dpkg-deb --contents "$deb") || fail "dpkg-deb cannot read $deb"
for entry in "./usr/lib/libkelvorn.so.${version%.*}" "./usr/lib/libkelvorn.so.1 -> libkelvorn.so.${version%.*}" \
             "./usr/lib/libkelvorn.so -> libkelvorn.so.1" ./usr/bin/kelvorn ./usr/include/kelvorn.h \
             ./usr/lib/cmake/kelvorn/kelvornConfig.cmake ./usr/lib/pkgconfig/kelvorn.pc \
             ./usr/share/doc/kelvorn/copyright ./usr/share/doc/kelvorn/docs/schemes.md; do
    printf '%s\n' "$contents" | grep -q -- " $entry\$" || fail "dpkg-deb --contents does not list $entry:
$contents"
done
# The package's own md5sums covers its files; the archives' SHA256SUMS has no
# place in an installed system, nor does a second licence file.
for unwanted in SHA256SUMS LICENSE; do
    if printf '%s\n' "$contents" | grep -q "/$unwanted\$"; then
        fail "the package holds a $unwanted"
    fi
done

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kelvorn ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ "$(basename "$deb")" = "kelvorn_${version}_$(dpkg --print-architecture).deb" ] || fail "named $(basename "$deb")"
[ "$(field Section)" = libs ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# What the library and the tool link: the C library, and the C++ runtime for
# the tool.
depends=", $(field Depends),"
for dependency in libc6 libstdc++6; do
    printf '%s\n' "$depends" | grep -Fq -e ", $dependency " -e ", $dependency," ||
        fail "Depends: $(field Depends) lacks $dependency"
done
# A synopsis, then a body of at least one paragraph.
description=$(field Description)
[ "$(printf '%s\n' "$description" | wc -l)" -ge 3 ] || fail "Description without a body: $description"
printf '%s\n' "$description" | head -1 | grep -q "check digits" || fail "Description's synopsis: $description"

dpkg-deb --extract "$deb" "$root"
dpkg-deb --control "$deb" "$control"
[ -s "$control/md5sums" ] || fail "no md5sums"
(cd "$root" && md5sum --check --quiet "$control/md5sums") || fail "md5sums does not match the files"
listed=$(wc -l <"$control/md5sums")
files=$(find "$root" -type f | wc -l)
[ "$listed" -eq "$files" ] || fail "md5sums lists $listed files; the package holds $files"
grep -q "^libkelvorn 1 kelvorn" "$control/shlibs" || fail "shlibs: $(cat "$control/shlibs")"
cmp -s "$root/usr/share/doc/kelvorn/copyright" "$source/LICENSE" || fail "the copyright file is not LICENSE"

echo "== the unpacked package"
sh "$source/tests/install/installed_tree.sh" --unpacked "$root/usr" "$build" "$source" "$version"
echo "debian package: ok"
