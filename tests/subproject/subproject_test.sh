#!/bin/sh
# Builds tests/subproject, a parent project that adds kelvorn with
# add_subdirectory, on a machine made to have neither Python nor dpkg: in a
# mount namespace where each python* and dpkg* program is covered by an
# empty file; where no namespace can be made, with a PATH of only the build
# tools and CMake told to search no system folder. Then runs the parent's
# programs (on the C libraries, and on the C++ API) and kelvorn's tool.
#   subproject_test.sh SOURCE_DIR SCRATCH VERSION GENERATOR MAKE C_COMPILER CXX_COMPILER
set -eu
source=$1 scratch=$2 version=$3 generator=$4 make=$5 cc=$6 cxx=$7
rm -rf "$scratch"
mkdir -p "$scratch"
cmake=$(command -v cmake)

# The build, run as the machine without them would run it.
cat >"$scratch/build.sh" <<'BUILD'
set -eu
scratch=$1 source=$2 cmake=$3 generator=$4 make=$5 cc=$6 cxx=$7
fail() { echo "subproject: $*" >&2; exit 1; }
for program in python3 python dpkg; do
    if "$program" --version >/dev/null 2>&1; then
        fail "$program still runs here"
    fi
done
"$cmake" -S "$source/tests/subproject" -B "$scratch/build" -G "$generator" -DKELVORN_SOURCE="$source" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_MAKE_PROGRAM="$make" ${IGNORE:+"$IGNORE"} \
    >"$scratch/log" 2>&1 || fail "configure failed"
"$cmake" --build "$scratch/build" -j 2 >>"$scratch/log" 2>&1 || fail "build failed"
BUILD
fail() { echo "subproject: $*" >&2; exit 1; }

touch "$scratch/absent" "$scratch/log"
status=0
if unshare --mount true 2>/dev/null; then
    echo "== in a mount namespace without python* and dpkg*"
    # shellcheck disable=SC2016 # expanded in the namespace
    unshare --mount sh -c '
        set -eu
        absent=$1
        shift
        old_ifs=$IFS
        IFS=:
        for folder in $PATH /usr/local/bin /usr/bin /bin /usr/local/sbin /usr/sbin /sbin; do
            IFS=$old_ifs
            for program in "$folder"/python* "$folder"/dpkg*; do
                if [ -f "$program" ]; then
                    mount --bind "$absent" "$program"
                fi
            done
        done
        IFS=$old_ifs
        exec sh "$@"' sh "$scratch/absent" "$scratch/build.sh" "$scratch" "$source" "$cmake" "$generator" "$make" "$cc" "$cxx" || status=$?
else
    echo "== no mount namespace here: a PATH of only the build tools, and no system folder searched"
    mkdir "$scratch/tools"
    # The compilers, make, and the binutils the compilers run.
    for tool in "$cc" "$cxx" "$make" $(for binutil in as ld ar ranlib nm objcopy objdump readelf strip; do
                                           command -v "$binutil"; done); do
        ln -s "$tool" "$scratch/tools/"
    done
    PATH=$scratch/tools IGNORE="-DCMAKE_IGNORE_PREFIX_PATH=/;/usr;/usr/local" \
        /bin/sh "$scratch/build.sh" "$scratch" "$source" "$cmake" "$generator" "$make" "$cc" "$cxx" || status=$?
fi
[ "$status" -eq 0 ] || fail "$(cat "$scratch/log")"
for looked_for in Python DPKG; do
    if grep -q "$looked_for" "$scratch/build/CMakeCache.txt"; then
        fail "kelvorn looked for $looked_for: $(grep "$looked_for" "$scratch/build/CMakeCache.txt")"
    fi
done
printed=$("$scratch/build/parent")
[ "$printed" = "3 $version" ] || fail "the parent's program printed [$printed], not [3 $version]"
"$scratch/build/parent_cpp" >"$scratch/printed" || fail "the parent's C++ program failed"
diff "$source/examples/cpp_api/expected_output.txt" "$scratch/printed" || fail "the parent's C++ program printed other lines"
printed=$("$scratch/build/kelvorn/bin/kelvorn" luhn 7992739871)
[ "$printed" = 3 ] || fail "kelvorn's tool printed [$printed]"
echo "subproject: ok"
