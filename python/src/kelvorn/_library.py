"""The package's way to kelvorn_ext: its compiled module, or the library
through ctypes. Both give the same functions under the same names, taking
the same arguments (the module the library's own functions, linked in), so
the rest of the package calls whichever this module chose.

``KELVORN_BACKEND`` chooses: ``extension`` the compiled module
``kelvorn._extension`` (an ImportError where it was not built), ``ctypes``
the library, unset the module where it was built and the library
otherwise. ``KELVORN_EXTENSION`` may name the module's file, as a build
leaves it (``build/*/python/_extension.*.so``), for a package run from its
sources.

The library is looked for, in this order:

1. the file that the environment variable ``KELVORN_EXT_LIBRARY`` names;
2. the copy bundled in the package (the wheel that ``scripts/build.sh`` makes,
   or an install from a checkout after the build);
3. the system's: ``libkelvorn_ext.so.1`` where the dynamic loader looks, or
   ``kelvorn_ext.dll`` on the DLL search path.
"""

import ctypes
import importlib.machinery
import importlib.util
import os
import sys

if sys.platform == "win32":
    _FILE = "kelvorn_ext.dll"
    _Library = ctypes.WinDLL  # standard call on 32-bit Windows, the one convention on 64-bit
else:
    _FILE = "libkelvorn_ext.so.1"
    _Library = ctypes.CDLL

_CHOICES = ("extension", "ctypes")
_chosen = os.environ.get("KELVORN_BACKEND", "")
if _chosen not in _CHOICES + ("",):
    raise ImportError(f"kelvorn: KELVORN_BACKEND is {_chosen!r}, not one of {', '.join(_CHOICES)}")


def _extension():
    """The compiled module, or None where it was not built."""
    named = os.environ.get("KELVORN_EXTENSION")
    if named:
        loader = importlib.machinery.ExtensionFileLoader(f"{__package__}._extension", named)
        found = importlib.util.spec_from_file_location(loader.name, named, loader=loader)
        module = importlib.util.module_from_spec(found)
        loader.exec_module(module)
        sys.modules[loader.name] = module
        return module
    try:
        from . import _extension as module
    except ImportError as error:
        if _chosen == "extension":
            raise ImportError("kelvorn: KELVORN_BACKEND is extension, but the compiled module kelvorn._extension "
                              f"is not built or does not load ({error}); KELVORN_EXTENSION may name its file") from None
        return None
    return module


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


extension = None if _chosen == "ctypes" else _extension()
# Which one the package calls: "extension" or "ctypes".
BACKEND = "ctypes" if extension is None else "extension"
library = _load() if extension is None else None


# Every argument declared (but for check_unchecked below): ctypes would pass
# an undeclared int of more than 32 bits cut short or not at all. A declared
# c_int32 is cut short too (ctypes does no overflow check), so the package
# refuses a length beyond INT32_MAX before any call.
INT32_MAX = 2**31 - 1
_int = ctypes.c_int32
_text = ctypes.c_char_p  # bytes, or None for no mode
_out = ctypes.POINTER(ctypes.c_char)  # a buffer from create_string_buffer
_ints = ctypes.POINTER(ctypes.c_int32)  # an array, or byref() of one, or None
_address = ctypes.c_void_p  # bytes, a ctypes array, or an address (a numpy array's memory)


def _bound(name, *arguments):
    """The library's function kelvorn_NAME, with its argument types and its
    32-bit result; the module's NAME, which takes the same arguments."""
    if extension is not None:
        return getattr(extension, name)
    try:
        function = getattr(library, "kelvorn_" + name)
    except AttributeError:
        raise ImportError(f"kelvorn: the kelvorn_ext loaded ({library._name}) has no kelvorn_{name}; "
                          "an older one?") from None
    function.argtypes = arguments
    function.restype = _int
    return function


# The module takes a text as str too, an ASCII one read where it lies,
# without an encode; ctypes takes bytes alone.
TAKES_STR = extension is not None
# The module's own: a list form's run answered whole, from its list of str
# to its list of answers; ctypes has none.
check_list = None if extension is None else extension.check_list
verify_list = None if extension is None else extension.verify_list

version = _bound("version", _out, _int)
reason = _bound("reason", _int, _out, _int)
reason_name = _bound("reason_name", _int, _out, _int)
kind_name = _bound("kind_name", _int, _out, _int)
find = _bound("find", _text, _int)
scheme_count = _bound("scheme_count")
scheme_tag = _bound("scheme_tag", _int, _out, _int)
scheme_description = _bound("scheme_description", _int, _out, _int)
scheme_kind = _bound("scheme_kind", _int)
scheme_identifier = _bound("scheme_identifier", _int)
check = _bound("check", _int, _text, _int, _text, _int, _ints)
complete = _bound("complete", _int, _text, _int, _text, _int, _out, _int, _ints)
verify = _bound("verify", _int, _text, _int, _text, _int, _ints)
explain = _bound("explain", _int, _text, _int, _text, _int, _int, _out, _int)
check_many = _bound("check_many", _int, _text, _ints, _int, _text, _int, _ints)
verify_many = _bound("verify_many", _int, _text, _ints, _int, _text, _int, _ints)
compact = _bound("compact", _int, _text, _int, _out, _int)
format = _bound("format", _int, _text, _int, _out, _int)
check_fixed = _bound("check_fixed", _int, _address, _int, _int, _text, _int, _address)
verify_fixed = _bound("verify_fixed", _int, _address, _int, _int, _text, _int, _address)
check_joined = _bound("check_joined", _int, _address, _int, _int, _text, _int, _address)
verify_joined = _bound("verify_joined", _int, _address, _int, _int, _text, _int, _address)
error_class_name = _bound("error_class_name", _int, _out, _int)
profile = _bound("profile", _int, _int, _ints, _int)



def _unchecked(name):
    """kelvorn_NAME once more, as a function object of its own with its
    arguments undeclared: ctypes then converts them in C, which takes a
    third off a single call's time. Only for a caller that has checked
    every argument first: each int within 32 bits, the text bytes, the mode
    bytes or None. The module's own function, which checks them anyway."""
    if extension is not None:
        return getattr(extension, name)
    function = library["kelvorn_" + name]
    function.restype = _int
    return function


check_unchecked = _unchecked("check")
verify_unchecked = _unchecked("verify")
check_strict_unchecked = _unchecked("check_strict")
verify_strict_unchecked = _unchecked("verify_strict")


def text(give, *arguments):
    """A text the library writes into a buffer (a version, a reason, a tag),
    or None for a number that names none."""
    out = ctypes.create_string_buffer(512)
    length = give(*arguments, out, len(out))
    return out.raw[:length].decode("latin-1") if length >= 0 else None
