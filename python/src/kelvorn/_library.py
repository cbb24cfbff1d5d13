"""Finds and loads kelvorn_ext, the library every call of the package goes
through, and declares its functions.

The library is looked for, in this order:

1. the file that the environment variable ``KELVORN_EXT_LIBRARY`` names;
2. the copy bundled in the package (the wheel that ``scripts/build.sh`` makes,
   or an install from a checkout after the build);
3. the system's: ``libkelvorn_ext.so.1`` where the dynamic loader looks, or
   ``kelvorn_ext.dll`` on the DLL search path.
"""

import ctypes
import os
import sys

if sys.platform == "win32":
    _FILE = "kelvorn_ext.dll"
    _Library = ctypes.WinDLL  # standard call on 32-bit Windows, the one convention on 64-bit
else:
    _FILE = "libkelvorn_ext.so.1"
    _Library = ctypes.CDLL


def _candidates():
    named = os.environ.get("KELVORN_EXT_LIBRARY")
    if named:
        return [named]
    bundled = os.path.join(os.path.dirname(os.path.abspath(__file__)), _FILE)
    return [bundled, _FILE] if os.path.exists(bundled) else [_FILE]


def _load():
    failures = []
    for candidate in _candidates():
        try:
            return _Library(candidate)
        except OSError as error:
            failures.append(f"{candidate}: {error}")
    raise ImportError("kelvorn: cannot load kelvorn_ext (set KELVORN_EXT_LIBRARY to its path): " +
                      "; ".join(failures))


library = _load()


# Every argument is a pointer or a 32-bit integer, which ctypes passes as
# they are without declared argument types; leaving them undeclared keeps
# the conversion out of each call. An int beyond 32 bits is refused by
# ctypes with ArgumentError rather than cut short.
def _bound(name):
    """The library's function kelvorn_NAME, with its 32-bit result."""
    function = getattr(library, "kelvorn_" + name)
    function.restype = ctypes.c_int32
    return function


version = _bound("version")
reason = _bound("reason")
find = _bound("find")
scheme_count = _bound("scheme_count")
scheme_tag = _bound("scheme_tag")
scheme_description = _bound("scheme_description")
scheme_kind = _bound("scheme_kind")
check = _bound("check")
complete = _bound("complete")
verify = _bound("verify")
check_many = _bound("check_many")
verify_many = _bound("verify_many")


def text(give, *arguments):
    """A text the library writes into a buffer (a version, a reason, a tag)."""
    out = ctypes.create_string_buffer(512)
    length = give(*arguments, out, len(out))
    return out.raw[:length].decode("latin-1") if length >= 0 else None
