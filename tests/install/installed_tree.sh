#!/bin/sh
# Installs the build into a scratch tree and builds a consumer against it
# twice: through find_package and through pkg-config, and a program on both
# libraries through kelvorn.pc and kelvorn_ext.pc. They, and the installed
# tool, must run from the tree and print the expected lines. A C++ program
# on the C++ API is built against the same tree three times, on the shared
# library (kelvorn::cpp), on the static one (kelvorn::cpp_static) and
# through kelvorn_cpp.pc (Linux), and must print its own expected lines.
#   installed_tree.sh [--unpacked TREE] BUILD_DIR SOURCE_DIR VERSION              (Linux)
#   installed_tree.sh BUILD_DIR SOURCE_DIR VERSION TOOLCHAIN CC RUNNER...  (Windows)
# VERSION is the project's, as CMake has it (for example 1.1.2.0).
# With --unpacked, TREE is a tree laid out already (an unpacked package),
# checked as it is instead of one installed from the build.
# A Windows build's programs run through RUNNER (Wine); when it cannot run
# them (exit 77) everything is still built and checked, and the test is
# reported as skipped.
set -eu
tree=""
if [ "$1" = --unpacked ]; then
    tree=$2
    shift 2
fi
build=$1
source=$2
version=$3
shift 3
if [ -z "$tree" ]; then
    tree=$build/installed-tree
    rm -rf "$tree"
    cmake --install "$build" --prefix "$tree" >/dev/null
fi
work=$tree-consumer
expected=$source/examples/expected_output.txt
rm -rf "$work"
mkdir -p "$work"

fail() { echo "installed_tree: $*" >&2; exit 1; }

if [ $# -gt 0 ]; then
    toolchain=$1 cc=$2
    shift 2
    exe=.exe
    files="bin/kelvorn.dll bin/kelvorn.exe lib/libkelvorn.dll.a lib/kelvorn.lib lib/kelvorn.def
           bin/libkelvorn_cpp.dll lib/libkelvorn_cpp.dll.a lib/libkelvorn_cpp.a"
else
    toolchain="" cc=cc exe=""
    files="lib/libkelvorn.so.${version%.*} bin/kelvorn lib/libkelvorn_cpp.so.${version%.*} lib/libkelvorn_cpp.a"
fi
skipped=0
# Runs a program of the build's platform and keeps its output, with LF line
# ends, in $work/printed. Fails when the program does; returns 1 when the
# runner cannot run it.
run() {
    status=0
    "$@" >"$work/output" || status=$?
    if [ "$status" -eq 77 ]; then
        skipped=1
        return 1
    fi
    [ "$status" -eq 0 ] || fail "$* exited with $status"
    tr -d '\r' <"$work/output" >"$work/printed"
}

for file in include/kelvorn.h include/kelvorn/kelvorn.hpp include/kelvorn/profile.hpp include/kelvorn/version.hpp \
            include/kelvorn/detail/registry.hpp include/kelvorn/detail/engine.hpp \
            include/kelvorn/detail/family/weights_from_right.hpp lib/pkgconfig/kelvorn.pc lib/pkgconfig/kelvorn_cpp.pc \
            lib/cmake/kelvorn/kelvornConfig.cmake \
            lib/cmake/kelvorn/kelvornConfigVersion.cmake $files; do
    [ -f "$tree/$file" ] || fail "missing $file"
done
# The C++ headers are include/kelvorn/ as the source has it (and the
# version header the build writes): nothing of src/ is installed.
(cd "$tree/include/kelvorn" && find . -type f) | while read -r header; do
    [ "$header" = ./version.hpp ] || [ -f "$source/include/kelvorn/$header" ] ||
        fail "include/kelvorn/$header is no header of the source's include/kelvorn/"
done
if [ -z "$toolchain" ]; then
    [ "$(readlink "$tree/lib/libkelvorn.so")" = libkelvorn.so.1 ] || fail "libkelvorn.so does not link to the soname"
    [ "$(readlink "$tree/lib/libkelvorn.so.1")" = "libkelvorn.so.${version%.*}" ] || fail "libkelvorn.so.1 does not link to the library"
fi
if run "$@" "$tree/bin/kelvorn$exe" Loons 7992739871; then
    [ "$(cat "$work/printed")" = 3 ] || fail "the installed tool printed $(cat "$work/printed")"
fi
if [ -z "$toolchain" ]; then
    # The tool's manual page renders, without a warning, and its bash
    # completion loads and completes from the installed tool.
    page=$tree/share/man/man1/kelvorn.1
    completion=$tree/share/bash-completion/completions/kelvorn
    [ -f "$page" ] || fail "missing share/man/man1/kelvorn.1"
    [ -f "$completion" ] || fail "missing share/bash-completion/completions/kelvorn"
    MANWIDTH=80 man --warnings -l "$page" >"$work/manual" 2>"$work/manual-warnings" || fail "man cannot render kelvorn.1"
    [ ! -s "$work/manual-warnings" ] || fail "man warns: $(cat "$work/manual-warnings")"
    grep -q -- "--as-export" "$work/manual" || fail "the rendered manual page lacks its options"
    completed=$(PATH=$tree/bin:$PATH bash -c '. "$1"; COMP_WORDS=(kelvorn codab); COMP_CWORD=1; _kelvorn; echo "${COMPREPLY[*]}"' \
        sh "$completion")
    [ "$completed" = codabar ] || fail "the installed completion gave [$completed] for codab"
fi

echo "== find_package"
cmake -S "$source/examples/consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$tree" \
    ${toolchain:+-DCMAKE_TOOLCHAIN_FILE="$toolchain"} >/dev/null
cmake --build "$work/cmake" >/dev/null
if run "$@" "$work/cmake/consumer$exe"; then
    diff "$expected" "$work/printed" || fail "the find_package consumer printed other lines"
fi

# The C++ API's example, on the shared and on the static library.
cpp_expected=$source/examples/cpp_api/expected_output.txt
for linked in shared static; do
    echo "== find_package, the C++ API, $linked"
    built=$work/cpp_api_$linked
    static=OFF
    [ "$linked" = static ] && static=ON
    cmake -S "$source/examples/cpp_api" -B "$built" -DCMAKE_PREFIX_PATH="$tree" -DAPP_STATIC=$static \
        ${toolchain:+-DCMAKE_TOOLCHAIN_FILE="$toolchain"} >/dev/null
    cmake --build "$built" >/dev/null
    # Its headers come from the tree alone. (CMake quotes a folder that
    # holds a space; with MinGW it writes the flags to a response file.)
    includes=$(grep '^CXX_INCLUDES' "$built/CMakeFiles/app.dir/flags.make" | sed 's/^CXX_INCLUDES = //')
    case $includes in
    @*) includes=$(cat "$built/${includes#@}") ;;
    esac
    [ "$(echo "$includes" | tr -d '"')" = "-isystem $tree/include" ] ||
        fail "the C++ API example includes other than the tree's include/: $includes"
    if [ -z "$toolchain" ]; then
        needs=$(readelf -d "$built/app" | grep -c 'NEEDED.*libkelvorn_cpp' || true)
        [ "$needs" = "$([ "$linked" = shared ] && echo 1 || echo 0)" ] ||
            fail "the $linked C++ API example has $needs libkelvorn_cpp among the libraries it needs"
    elif [ "$linked" = shared ]; then
        cp "$tree/bin/libkelvorn_cpp.dll" "$built/"  # Windows looks beside the program
    fi
    if run "$@" "$built/app$exe"; then
        diff "$cpp_expected" "$work/printed" || fail "the $linked C++ API example printed other lines"
    fi
done

# The version file refuses a request for another major version.
mkdir -p "$work/probe"
cat >"$work/probe/CMakeLists.txt" <<'PROBE'
cmake_minimum_required(VERSION 3.16)
project(probe NONE)
find_package(kelvorn 2 CONFIG QUIET)
if(kelvorn_FOUND)
  message(FATAL_ERROR "kelvorn ${kelvorn_VERSION} was accepted for version 2")
endif()
PROBE
cmake -S "$work/probe" -B "$work/probe/build" -DCMAKE_PREFIX_PATH="$tree" \
    ${toolchain:+-DCMAKE_TOOLCHAIN_FILE="$toolchain"} >/dev/null || fail "version 2 was accepted"

echo "== pkg-config"
export PKG_CONFIG_PATH="$tree/lib/pkgconfig"
# Builds PROGRAM from SOURCE with the flags of the pkg-config MODULEs, which
# escape a space or a non-ASCII byte for the shell, and so are read by eval.
#   build_with SOURCE PROGRAM MODULE...
build_with() {
    build_source=$1 build_program=$2
    shift 2
    eval "set -- $(pkg-config --cflags --libs "$@")"
    if [ -n "$toolchain" ]; then
        "$cc" -o "$build_program" "$build_source" "$@"
    else
        libdir=""
        eval "libdir=$(pkg-config --variable=libdir kelvorn)"
        "$cc" -o "$build_program" "$build_source" "$@" -Wl,-rpath,"$libdir"
    fi
}
for module in kelvorn kelvorn_ext kelvorn_cpp; do
    [ "$(pkg-config --modversion $module)" = "$version" ] || fail "$module.pc has another version"
done
mkdir -p "$work/pkg-config"
if [ -n "$toolchain" ]; then
    # Windows looks beside the program.
    cp "$tree/bin/kelvorn.dll" "$tree/bin/kelvorn_ext.dll" "$work/pkg-config/"
fi
program=$work/pkg-config/consumer$exe
build_with "$source/examples/consumer/main.c" "$program" kelvorn
if run "$@" "$program"; then
    diff "$expected" "$work/printed" || fail "the pkg-config consumer printed other lines"
fi
# A program on both libraries (the parent project's of tests/subproject).
program=$work/pkg-config/both$exe
build_with "$source/tests/subproject/main.c" "$program" kelvorn kelvorn_ext
if run "$@" "$program"; then
    [ "$(cat "$work/printed")" = "3 $version" ] || fail "the program on kelvorn_ext.pc printed $(cat "$work/printed")"
fi

# The C++ API's example through kelvorn_cpp.pc.
if [ -z "$toolchain" ]; then
    program=$work/pkg-config/cpp_api
    eval "set -- $(pkg-config --cflags --libs kelvorn_cpp)"
    eval "libdir=$(pkg-config --variable=libdir kelvorn_cpp)"
    c++ -std=c++20 -o "$program" "$source/examples/cpp_api/main.cpp" "$@" -Wl,-rpath,"$libdir"
    "$program" >"$work/printed" || fail "the C++ API example on kelvorn_cpp.pc exited with $?"
    diff "$cpp_expected" "$work/printed" || fail "the C++ API example on kelvorn_cpp.pc printed other lines"
fi

if [ "$skipped" -eq 1 ]; then
    echo "installed tree: built, but this machine cannot run its programs"
    exit 77
fi
echo "installed tree: ok"
