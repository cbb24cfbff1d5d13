#!/bin/sh
# What the run-time calls cost to compile: processor time (user and system)
# of one compile, median of three, for
#  - a file that includes <kelvorn/kelvorn.hpp> and nothing more;
#  - a file that calls check, verify and complete on a Scheme found at run
#    time, and feeds a Stream, over that header;
#  - the same file against a copy of the sources whose registry has 160
#    synthetic rows more (copies of the identifier and algorithm rows under
#    new names), over the figure without them: what the next rows cost a
#    caller;
#  - src/ext/ext.cpp, with the flags of the quick preset's build;
# all at -O2 (ext.cpp at its own), and with --total the CPU time of the
# whole native preset's build from an empty folder. Times depend on the
# machine and its load; run it on a quiet one.
#   bench/compile_cost.sh [--total] [COMPILER]
set -eu
cd "$(dirname "$0")/.."
total=""
if [ "${1:-}" = --total ]; then
    total=yes
    shift
fi
compiler=${1:-g++}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cmake --preset quick >/dev/null
cmake --build --preset quick --target kelvorn_ext >/dev/null
flags="-std=c++20 -O2 -Iinclude -Isrc -Ibuild/quick/include"

printf '#include <kelvorn/kelvorn.hpp>\nint main() { return 0; }\n' >"$out/header.cpp"
cat >"$out/calls.cpp" <<'EOF'
#include <kelvorn/kelvorn.hpp>

#include <array>
#include <cstdio>

int main(int argc, char **argv)
{
    const kelvorn::Scheme scheme = kelvorn::find(argc > 1 ? argv[1] : "card");
    const std::string_view text = argc > 2 ? argv[2] : "4111 1111 1111 111";
    std::array<char, 64> out{};
    kelvorn::Stream stream(scheme);
    stream.feed(text);
    std::printf("%d %d %zu %d\n", kelvorn::check(scheme, text).value, kelvorn::verify(scheme, text).valid,
                kelvorn::complete(scheme, text, out).size, stream.check().value);
}
EOF
# The copy with 160 rows more: each a copy of an existing row (the card
# number's, ISBN-13's, Luhn's, Damm's) under a new tag and number.
mkdir -p "$out/rows"
cp -r include src "$out/rows/"
"$(scripts/setup.sh --python)" - "$out/rows/include/kelvorn/detail/registry.hpp" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path).read()
rows = re.search(r"inline constexpr Rows<(.*?)>\s*registry\{\};", text, re.S)
names = [name.strip() for name in rows.group(1).split(",")]
models = ["card", "isbn_13", "luhn", "damm"]
first = len(names) + 1
added = []
for i in range(160):
    model = models[i % len(models)]
    body = re.search(r"inline constexpr (Entry<[^\n]*?>) " + model + r"\{(.*?)\n\};", text, re.S)
    entry = body.group(2)
    entry = re.sub(r'\.tag = "[^"]*"', f'.tag = "synthetic-{i}"', entry)
    entry = re.sub(r"\.ordinal = \d+", f".ordinal = {first + i}", entry)
    entry = re.sub(r"\.aliases = \{[^}]*\}", ".aliases = {}", entry)
    entry = re.sub(r"\.arguments = Arguments::\w+", ".arguments = Arguments::none", entry)
    entry = re.sub(r"\.export_limit = \d+", ".export_limit = 0", entry)
    added.append(f"inline constexpr {body.group(1)} synthetic_{i}{{{entry}\n}};\n")
    names.append(f"entries::synthetic_{i}")
at = text.index("// The registry's rows in the order of their numbers.")
closing = text.rindex("}  // namespace entries", 0, at)
text = text[:closing] + "".join(added) + text[closing:at] + text[at:]
text = text.replace(rows.group(0), "inline constexpr Rows<" + ", ".join(names) + ">\n    registry{};")
open(path, "w").write(text)
PY
rows_flags="-std=c++20 -O2 -I$out/rows/include -I$out/rows/src -Ibuild/quick/include"
# Each must compile: a failure would be timed as if it were cheap.
for file in header calls; do
    "$compiler" $flags -c "$out/$file.cpp" -o /dev/null
    "$compiler" $rows_flags -c "$out/$file.cpp" -o /dev/null
done
# ext.cpp's own command, as the build ran it for kelvorn_ext (the Python
# module compiles it too), without its output file.
ext_command=$("$(scripts/setup.sh --python)" - <<'PY'
import json, shlex
for entry in json.load(open("build/quick/compile_commands.json")):
    words = shlex.split(entry["command"])
    at = words.index("-o")
    if entry["file"].endswith("src/ext/ext.cpp") and "kelvorn_ext.dir" in words[at + 1]:
        print("cd " + shlex.quote(entry["directory"]) + " && " + shlex.join(words[:at] + ["-o", "/dev/null"] + words[at + 2:]))
        break
PY
)
median() {
    for run in 1 2 3; do
        /usr/bin/time -f '%U %S' sh -c "$1" 2>&1 >/dev/null | tail -1 | awk '{ print $1 + $2 }'
    done | sort -n | sed -n 2p
}
header=$(median "$compiler $flags -c $out/header.cpp -o /dev/null")
calls=$(median "$compiler $flags -c $out/calls.cpp -o /dev/null")
with_rows=$(median "$compiler $rows_flags -c $out/calls.cpp -o /dev/null")
ext=$(median "$ext_command")
printf 'the header alone, -O2:                         %6.2f s\n' "$header"
printf 'check, verify, complete and a Stream, over it: %6.2f s\n' "$(echo "$calls $header" | awk '{ print $1 - $2 }')"
printf 'the same file with 160 rows more, over it:     %6.2f s\n' "$(echo "$with_rows $calls" | awk '{ print $1 - $2 }')"
printf 'src/ext/ext.cpp:                               %6.2f s\n' "$ext"
if [ -n "$total" ]; then
    rm -rf "$out/native"
    cmake -S . -B "$out/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    spent=$(/usr/bin/time -f '%U %S' cmake --build "$out/native" -j "$(nproc)" 2>&1 >/dev/null | tail -1 |
        awk '{ print $1 + $2 }')
    printf 'the native build, every target, CPU time:      %6.0f s\n' "$spent"
fi
