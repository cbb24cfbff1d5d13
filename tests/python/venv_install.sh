#!/bin/sh
# The Python package as a user gets it: the wheel built from a copy of the
# package alone (no sources to compile its module from, so ctypes' way), with
# a stale build folder in it; the wheel holds this build's library,
# stripped, and says MIT. The install
# command of docs/python.md (the README's is the same), run as printed with
# the first python3 on PATH, installs
# it into a bare virtual environment (no wheel, no setuptools needed). Then
# the package's tests and doctests run against the installed wheel.
#
# usage: venv_install.sh PYTHON SOURCE_DIR LIBRARY SCRATCH
# PYTHON is the interpreter whose packages (setuptools, wheel, pytest) the
# environment takes.
set -eu
python=$1 source_dir=$2 library=$3 scratch=$4
rm -rf "$scratch"
mkdir -p "$scratch/build/python"
# A copy of the package, so that the build leaves nothing in the source tree;
# with what an earlier build would have left, which must not reach the wheel.
# The project's VERSION beside it, as in the checkout.
mkdir "$scratch/checkout"
cp -r "$source_dir/python" "$source_dir/VERSION" "$scratch/checkout/"
rm -rf "$scratch/checkout/python/build" "$scratch/checkout/python/src/kelvorn.egg-info"
mkdir -p "$scratch/checkout/python/build/lib/kelvorn"
echo "stale" >"$scratch/checkout/python/build/lib/kelvorn/libkelvorn_ext.so.1"
echo "raise ImportError('stale')" >"$scratch/checkout/python/build/lib/kelvorn/stale.py"

KELVORN_EXT_LIBRARY=$library "$python" -m pip wheel --quiet --no-deps --no-build-isolation --no-index \
    --disable-pip-version-check --wheel-dir "$scratch/build/python" "$scratch/checkout/python"
cp "$library" "$scratch/stripped.so"
strip "$scratch/stripped.so"

"$python" - "$scratch/build/python" "$scratch/stripped.so" "$source_dir" <<'PY'
import glob, pathlib, subprocess, sys, zipfile
folder, stripped, source = sys.argv[1:]
wheels = glob.glob(f"{folder}/*.whl")
assert len(wheels) == 1, wheels
with zipfile.ZipFile(wheels[0]) as wheel:
    names = wheel.namelist()
    package = sorted(name for name in names if name.startswith("kelvorn/"))
    # The package's modules, those shaped as stdnum's among them, and this build's library.
    modules = sorted(path.relative_to(f"{source}/python/src").as_posix()
                     for path in pathlib.Path(f"{source}/python/src/kelvorn").rglob("*.py"))
    assert package == sorted(modules + ["kelvorn/libkelvorn_ext.so.1", "kelvorn/py.typed"]), package
    assert wheel.read("kelvorn/libkelvorn_ext.so.1") == open(stripped, "rb").read(), "not this build's, stripped"
    info = next(name for name in names if name.endswith(".dist-info/WHEEL"))
    tags = [line for line in wheel.read(info).decode().splitlines() if line.startswith("Tag:")]
    assert len(tags) == 1 and tags[0].startswith("Tag: py3-none-") and not tags[0].endswith("-any"), tags
    metadata = wheel.read(info.replace("WHEEL", "METADATA")).decode()
    assert "License: MIT" in metadata.splitlines(), metadata
sections = subprocess.run(["readelf", "--sections", "--wide", stripped], capture_output=True, text=True,
                          check=True).stdout
assert ".symtab" not in sections and ".debug_" not in sections, sections
print("wheel:", wheels[0])
PY

# Built again without a library, over the build folder the first build left
# with one in it: a pure wheel, and no library in it.
env -u KELVORN_EXT_LIBRARY "$python" -m pip wheel --quiet --no-deps --no-build-isolation --no-index \
    --disable-pip-version-check --wheel-dir "$scratch/pure" "$scratch/checkout/python" 2>/dev/null
"$python" - "$scratch"/pure/*.whl <<'PY'
import sys, zipfile
assert sys.argv[1].endswith("-py3-none-any.whl"), sys.argv[1]
names = zipfile.ZipFile(sys.argv[1]).namelist()
assert not [name for name in names if ".so" in name or name.endswith("stale.py")], names
PY

# The commands of docs/python.md, as printed, with the first python3 on
# PATH and pip kept off the network: the wheel, from the checkout's root
# (here, the scratch folder, whose build/python holds it), and the
# package's folder in a checkout that holds a build (here, this build's
# library where a quick build leaves it). The README shows them too.
installs=$(grep '^    python3 -m venv' "$source_dir/docs/python.md" | sed 's/^    //')
test "$(echo "$installs" | wc -l)" -ge 2 || { echo "no install commands in docs/python.md" >&2; exit 1; }
grep '^ *python3 -m venv' "$source_dir/README.md" | sed 's/^ *//' | while IFS= read -r shown; do
    echo "$installs" | grep -qxF "$shown" || { echo "the README's install command ($shown) is not docs/python.md's" >&2; exit 1; }
done
mkdir -p "$scratch/checkout/build/quick/lib"
cp "$library" "$scratch/checkout/build/quick/lib/libkelvorn_ext.so.1"
echo "$installs" | while IFS= read -r install; do
    echo "docs/python.md: $install"
    case $install in
        *./python*) root=$scratch/checkout ;;
        *) root=$scratch ;;
    esac
    (cd "$root" && PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_ROOT_USER_ACTION=ignore sh -c "$install")
    environment=$(echo "$install" | sed -n 's/^python3 -m venv \([^ ]*\) .*/\1/p')
    "$root/$environment/bin/pip" show kelvorn | grep -x "License: MIT"
    # Away from the checkout, with no variable naming the library: the one bundled.
    (cd / && env -u KELVORN_EXT_LIBRARY "$root/$environment/bin/python" -c \
        "import kelvorn; print(kelvorn.check_digit('luhn', '7992739871'))") | grep -x 3
done
rm -r "$scratch/checkout/build"

# The tests, against the wheel installed where pytest is at hand.
"$python" -m venv --system-site-packages "$scratch/venv"
"$scratch/venv/bin/pip" install --quiet --no-index --disable-pip-version-check --root-user-action=ignore \
    "$scratch"/build/python/kelvorn-*.whl
cd "$scratch"
"$scratch/venv/bin/python" - <<'PY'
import os
import kelvorn
assert os.path.exists(os.path.join(os.path.dirname(kelvorn.__file__), "libkelvorn_ext.so.1")), "not bundled"
assert kelvorn.is_valid("luhn", "4111111111111111") is True
assert kelvorn.check_digit("codabar", "A1234B") == "5"
print("installed:", kelvorn.__file__, "library", kelvorn.library_version())
PY
KELVORN_BACKEND=ctypes PYTHONDONTWRITEBYTECODE=1 "$scratch/venv/bin/python" -m pytest -q -p no:cacheprovider \
    --doctest-modules "$scratch/venv/lib/"python3*/site-packages/kelvorn "$source_dir/python/tests"

# pip install ./python from a copy of the sources, offline, into a fresh
# environment: the backend builds the compiled module for this Python, the
# library linked in, and the wheel holds the module alone. The tests run
# through it, with no library anywhere to load.
sources=$scratch/sources
mkdir "$sources"
(cd "$source_dir" && cp -r CMakeLists.txt CMakePresets.json VERSION LICENSE cmake include src tool python "$sources/")
rm -rf "$sources/python/build" "$sources/build"
"$python" -m venv --system-site-packages "$scratch/compiled"
(cd "$sources" && env -u KELVORN_EXT_LIBRARY -u KELVORN_EXTENSION "$scratch/compiled/bin/pip" install --quiet \
    --no-build-isolation --no-index --disable-pip-version-check --root-user-action=ignore ./python)
site=$(echo "$scratch/compiled/lib/"python3*/site-packages)
"$scratch/compiled/bin/python" - "$site/kelvorn" <<'PY'
import os, sys, sysconfig
files = sorted(os.listdir(sys.argv[1]))
assert "_extension" + sysconfig.get_config_var("EXT_SUFFIX") in files, files
assert not [name for name in files if "kelvorn_ext" in name], files
PY
readelf --dyn-syms --wide "$site"/kelvorn/_extension.*.so | awk '$5 == "GLOBAL" && $7 != "UND" {print $8}' |
    grep -vx PyInit__extension && { echo "the module exports more than its entry point" >&2; exit 1; }
(cd / && KELVORN_BACKEND=extension KELVORN_EXT_LIBRARY=/nonexistent/libkelvorn_ext.so.1 PYTHONDONTWRITEBYTECODE=1 \
    "$scratch/compiled/bin/python" -m pytest -q -p no:cacheprovider --rootdir "$scratch" --doctest-modules \
    "$site/kelvorn" "$source_dir/python/tests")

# The same sources with the module left out: the library bundled, for ctypes.
(cd "$sources" && KELVORN_BUILD_EXTENSION=0 KELVORN_EXT_LIBRARY=$library "$python" -m pip wheel --quiet --no-deps \
    --no-build-isolation --no-index --disable-pip-version-check --wheel-dir "$scratch/without" ./python)
"$python" - "$scratch"/without/*.whl <<'PY'
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
assert "-py3-none-linux_" in sys.argv[1], sys.argv[1]
assert "kelvorn/libkelvorn_ext.so.1" in names and not [name for name in names if "_extension" in name], names
PY
