"""The package's own build backend (PEP 517): it needs nothing but Python, so
``pip install ./python`` builds the wheel without a network, with no
setuptools or wheel to fetch.

The wheel holds the package's compiled module, ``kelvorn._extension``, with
kelvorn_ext's code linked in, wherever it can be built: from a checkout,
with CMake and a C and C++ compiler, for a CPython whose headers are there
(Debian's python3-dev). It is built for the Python that runs the build, so
the wheel is for that version alone (cp311-cp311-linux_x86_64, say): see
pyproject.toml. ``KELVORN_EXTENSION`` may name a module already built for
this Python; ``KELVORN_BUILD_EXTENSION=0`` leaves it out.

Without the module, the package calls kelvorn_ext through ctypes, and the
wheel bundles the library, which makes it one for this platform: the
library that ``KELVORN_EXT_LIBRARY`` names, else one built in the checkout
(the newest ``build/*/lib/libkelvorn_ext.so.1``, or on Windows
``build/*/bin/kelvorn_ext.dll``), else one built here with CMake from the
checkout's sources, stripped as the packages hold it. Without a checkout
beside it (an sdist, a copy of this folder alone) the wheel is pure, and the
installed package uses the system's library.
"""
import base64
import hashlib
import io
import os
import shutil
import subprocess
import sys
import sysconfig
import tarfile
import tempfile
import zipfile

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))  # the python folder
CHECKOUT = os.path.dirname(HERE)
BUNDLED = "kelvorn_ext.dll" if sys.platform == "win32" else "libkelvorn_ext.so.1"
# The checkout's build folders a library may be bundled from (CMakePresets.json).
BUILDS = ("quick", "native", "release", "python-ext")

NAME = "kelvorn"
SUMMARY = "Check digits and identifiers (card numbers, IBAN, ISBN, GTIN, ISIN, LEI…), over the kelvorn_ext library"
REQUIRES_PYTHON = ">=3.8"
LICENSE = "MIT"
CLASSIFIERS = ["License :: OSI Approved :: MIT License", "Programming Language :: Python :: 3", "Typing :: Typed"]


def _version():
    """The project's version, from its VERSION file: the checkout's, or the
    copy an sdist holds."""
    for folder in (HERE, CHECKOUT):
        path = os.path.join(folder, "VERSION")
        if os.path.exists(path):
            with open(path, encoding="ascii") as file:
                return file.read().strip()
    raise RuntimeError("kelvorn: no VERSION file beside the package or in its checkout")


def _built_library():
    """The library to bundle, found or built; None for a pure wheel."""
    named = os.environ.get("KELVORN_EXT_LIBRARY")
    if named:
        return named
    pattern = "bin/kelvorn_ext.dll" if sys.platform == "win32" else "lib/libkelvorn_ext.so.1"
    # The builds a user makes, the newest first; never a sanitized one.
    found = [path for preset in BUILDS if os.path.exists(path := os.path.join(CHECKOUT, "build", preset, pattern))]
    if found:
        return max(found, key=os.path.getmtime)
    if not os.path.exists(os.path.join(CHECKOUT, "CMakeLists.txt")) or shutil.which("cmake") is None:
        print("kelvorn: no kelvorn_ext library to bundle; the installed package uses the system's", file=sys.stderr)
        return None
    # The library alone, without the tests: a minute at most.
    build = os.path.join(CHECKOUT, "build", "python-ext")
    subprocess.run(["cmake", "-S", CHECKOUT, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DKELVORN_TESTS=OFF"],
                   check=True, stdout=sys.stderr)
    subprocess.run(["cmake", "--build", build, "--target", "kelvorn_ext", "-j", str(os.cpu_count() or 1)],
                   check=True, stdout=sys.stderr)
    return os.path.join(build, pattern)


def _extension_suffix():
    """The file name ending this Python imports its extension modules by;
    None for a Python other than CPython 3.8 or later, which the module is
    not written for."""
    if sys.implementation.name != "cpython" or sys.version_info < (3, 8):
        return None
    return sysconfig.get_config_var("EXT_SUFFIX")


def _built_extension():
    """The compiled module to put in the wheel, found or built; None where
    it cannot be built here, for the package to go through ctypes."""
    suffix = _extension_suffix()
    named = os.environ.get("KELVORN_EXTENSION")
    if named:
        if suffix is None or not named.endswith(suffix):
            raise RuntimeError(f"kelvorn: KELVORN_EXTENSION names {named}, which this Python does not import "
                               f"(its modules end in {suffix})")
        return named
    if os.environ.get("KELVORN_BUILD_EXTENSION") == "0" or suffix is None:
        return None
    # Built by a build of the checkout for this Python, the newest first.
    found = [path for preset in BUILDS
             if os.path.exists(path := os.path.join(CHECKOUT, "build", preset, "python", "_extension" + suffix))]
    if found:
        return max(found, key=os.path.getmtime)
    headers = os.path.join(sysconfig.get_paths()["include"], "Python.h")
    missing = [what for what, there in (("a checkout", os.path.exists(os.path.join(CHECKOUT, "CMakeLists.txt"))),
                                        ("CMake", shutil.which("cmake") is not None),
                                        (f"CPython's headers ({headers})", os.path.exists(headers))) if not there]
    if missing:
        print(f"kelvorn: the compiled module is not built, for want of {', '.join(missing)}; "
              "the package goes through ctypes", file=sys.stderr)
        return None
    # The module alone, for this Python, in a build folder of its own: a
    # minute at most. A failure here is a fault to see, not a reason to go
    # without the module.
    build = os.path.join(CHECKOUT, "build", "python-" + sys.implementation.cache_tag)
    subprocess.run(["cmake", "-S", CHECKOUT, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DKELVORN_TESTS=OFF",
                    "-DKELVORN_EXAMPLES=OFF", "-DKELVORN_INSTALL=OFF", "-DKELVORN_PYTHON_EXTENSION=ON",
                    f"-DPython3_EXECUTABLE={sys.executable}"], check=True, stdout=sys.stderr)
    subprocess.run(["cmake", "--build", build, "--target", "kelvorn_python", "-j", str(os.cpu_count() or 1)],
                   check=True, stdout=sys.stderr)
    module = os.path.join(build, "python", "_extension" + suffix)
    if not os.path.exists(module):
        raise RuntimeError(f"kelvorn: the build made no {module}")
    return module


def _tag_with_extension():
    """The wheel's tag for a module built for this CPython: its version,
    with its ABI's flags (d for a debug build, t for one without the GIL)."""
    version = f"cp{sys.version_info.major}{sys.version_info.minor}"
    flags = ("d" if hasattr(sys, "gettotalrefcount") else "") + (
        "t" if sysconfig.get_config_var("Py_GIL_DISABLED") else "")
    return f"{version}-{version}{flags}-" + _platform()


def _platform():
    return sysconfig.get_platform().replace("-", "_").replace(".", "_")


def _metadata(version):
    lines = ["Metadata-Version: 2.1", f"Name: {NAME}", f"Version: {version}", f"Summary: {SUMMARY}",
             f"Requires-Python: {REQUIRES_PYTHON}", f"License: {LICENSE}"]
    lines += [f"Classifier: {classifier}" for classifier in CLASSIFIERS]
    return "\n".join(lines) + "\n"


def _package_files(version):
    """(path in the wheel, bytes) of the package's modules and data; its
    version written in, as the installed package has no checkout to read."""
    source = os.path.join(HERE, "src")
    files = []
    for folder, _, names in os.walk(os.path.join(source, NAME)):
        for name in names:
            if name.endswith(".py") or name == "py.typed":
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, source).replace(os.sep, "/")
                if relative == f"{NAME}/_version.py":
                    content = f'"""The package\'s version."""\n\n__version__ = "{version}"\n'.encode("ascii")
                else:
                    with open(path, "rb") as file:
                        content = file.read()
                files.append((relative, content))
    return sorted(files)


def _stripped(library):
    with open(library, "rb") as file:
        content = file.read()
    if sys.platform == "win32":
        return content
    with tempfile.TemporaryDirectory() as scratch:
        # The symbols and debug information stay with the build.
        copy = os.path.join(scratch, os.path.basename(library))
        with open(copy, "wb") as file:
            file.write(content)
        subprocess.run([os.environ.get("STRIP", "strip"), copy], check=True)
        with open(copy, "rb") as file:
            return file.read()


def _date_time():
    """The time every entry carries: SOURCE_DATE_EPOCH's, or zip's first, so
    that two builds of the same sources are the same bytes."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if epoch:
        import time
        return max(time.gmtime(int(epoch))[:6], (1980, 1, 1, 0, 0, 0))
    return (1980, 1, 1, 0, 0, 0)


def _record_line(path, content):
    digest = base64.urlsafe_b64encode(hashlib.sha256(content).digest()).rstrip(b"=").decode("ascii")
    return f"{path},sha256={digest},{len(content)}"


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    version = _version()
    files = _package_files(version)
    extension = _built_extension()
    library = None if extension else _built_library()
    if extension:
        # The library's code is in the module: nothing to load beside it.
        bundled = f"{NAME}/_extension{_extension_suffix()}"
        files.append((bundled, _stripped(extension)))
        tag = _tag_with_extension()
    elif library:
        bundled = f"{NAME}/{BUNDLED}"
        files.append((bundled, _stripped(library)))
        # Any Python 3 on this platform: the library is loaded through
        # ctypes, not as an extension of one Python.
        tag = "py3-none-" + _platform()
    else:
        bundled = None
        tag = "py3-none-any"
    info = f"{NAME}-{version}.dist-info"
    files.append((f"{info}/METADATA", _metadata(version).encode("utf-8")))
    files.append((f"{info}/WHEEL", (f"Wheel-Version: 1.0\nGenerator: kelvorn_build\n"
                                    f"Root-Is-Purelib: {'false' if bundled else 'true'}\nTag: {tag}\n").encode()))
    record = "\n".join([_record_line(path, content) for path, content in files] + [f"{info}/RECORD,,"]) + "\n"
    files.append((f"{info}/RECORD", record.encode("utf-8")))
    name = f"{NAME}-{version}-{tag}.whl"
    with zipfile.ZipFile(os.path.join(wheel_directory, name), "w", zipfile.ZIP_DEFLATED) as wheel:
        for path, content in files:
            entry = zipfile.ZipInfo(path, _date_time())
            entry.external_attr = (0o755 if path == bundled else 0o644) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            wheel.writestr(entry, content)
    return name


def build_sdist(sdist_directory, config_settings=None):
    """The package's sources with the project's VERSION, which the wheel
    built from them then reads; no library in it."""
    version = _version()
    root = f"{NAME}-{version}"
    name = f"{root}.tar.gz"
    with tarfile.open(os.path.join(sdist_directory, name), "w:gz", format=tarfile.PAX_FORMAT) as sdist:
        def add(path, content):
            entry = tarfile.TarInfo(f"{root}/{path}")
            entry.size = len(content)
            entry.mode = 0o644
            sdist.addfile(entry, io.BytesIO(content))

        for folder in ("backend", "src"):
            for parent, _, names in os.walk(os.path.join(HERE, folder)):
                for file_name in sorted(names):
                    if file_name.endswith((".py", ".typed")) and "__pycache__" not in parent:
                        path = os.path.join(parent, file_name)
                        with open(path, "rb") as file:
                            add(os.path.relpath(path, HERE).replace(os.sep, "/"), file.read())
        with open(os.path.join(HERE, "pyproject.toml"), "rb") as file:
            add("pyproject.toml", file.read())
        add("VERSION", (version + "\n").encode("ascii"))
        add("PKG-INFO", _metadata(version).encode("utf-8"))
    return name
