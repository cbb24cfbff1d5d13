#!/bin/sh
# The Python package as a user installs it: a fresh virtual environment with
# the system's packages, pip without a network or build isolation, the
# library bundled from this build; then the package's tests and doctests run
# from that environment, which finds the library it bundled.
#
# usage: venv_install.sh PYTHON SOURCE_DIR LIBRARY SCRATCH
# PYTHON is the interpreter whose packages (setuptools, wheel, pytest) the
# environment takes.
set -eu
python=$1 source_dir=$2 library=$3 scratch=$4
rm -rf "$scratch"
mkdir -p "$scratch"
# A copy of the package and the project's VERSION beside it, as in the
# checkout, so that the build leaves nothing in the source tree.
mkdir "$scratch/checkout"
cp -r "$source_dir/python" "$source_dir/VERSION" "$scratch/checkout/"
rm -rf "$scratch/checkout/python/build" "$scratch/checkout/python/src/kelvorn.egg-info"
"$python" -m venv --system-site-packages "$scratch/venv"
KELVORN_EXT_LIBRARY=$library "$scratch/venv/bin/pip" install --quiet --no-build-isolation --no-index \
    --disable-pip-version-check --root-user-action=ignore "$scratch/checkout/python"
unset KELVORN_EXT_LIBRARY
cd "$scratch"
"$scratch/venv/bin/python" - <<'PY'
import os
import kelvorn
assert os.path.exists(os.path.join(os.path.dirname(kelvorn.__file__), "libkelvorn_ext.so.1")), "not bundled"
assert kelvorn.is_valid("luhn", "4111111111111111") is True
assert kelvorn.check_digit("codabar", "A1234B") == "5"
print("installed:", kelvorn.__file__, "library", kelvorn.library_version())
PY
PYTHONDONTWRITEBYTECODE=1 "$scratch/venv/bin/python" -m pytest -q -p no:cacheprovider --doctest-modules \
    "$scratch/venv/lib/"python3*/site-packages/kelvorn "$source_dir/python/tests"
