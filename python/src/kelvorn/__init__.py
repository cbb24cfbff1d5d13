"""Check digits and check characters under kelvorn's twelve schemes.

A thin layer over the kelvorn_ext library, which does all the work; the
names follow python-stdnum's modules::

    >>> import kelvorn
    >>> kelvorn.check_digit("luhn", "7992739871")
    '3'
    >>> kelvorn.complete("luhn", "7992739871")
    '79927398713'
    >>> kelvorn.is_valid("luhn", "4111111111111111")
    True
    >>> kelvorn.check_digit("codabar", "A1234B")
    '5'
    >>> kelvorn.check_digit("7CHK", "12345", mode="sr")
    '3'

A scheme is named by its tag (``"Loons"``), its export's name
(``"check_digit_Loons"``), an alias (``"luhn"``), all in any case, as
``str`` or ``bytes``, or by its ordinal (``4``, an ``int`` but not a
``bool``). Data and codes are ``str`` or ``bytes``: a ``str`` is read a
character a byte, U+0000 to U+00FF as that byte (Latin-1); any other
character (a lone surrogate too) is neither a digit nor in any character
set, and is refused as such at its own position. Data may be as long as the
scheme allows (WM11 has weights for 11 digits; the others have none) and
the library takes (2,147,483,647 bytes; beyond, ``InvalidLength``).

Digits are read strictly: a byte other than 0 to 9, and empty data, are
refused. With ``strict=False`` such a byte counts as 0, as in kelvorn.dll's
exports. The barcode schemes (Codabar, Code 39) refuse any character outside
their set either way.
"""

import ctypes
import sys
from array import array
from itertools import count, islice
from types import MappingProxyType
from typing import (TYPE_CHECKING, Callable, Dict, Iterable, Iterator, List, Mapping, NamedTuple, Optional, Tuple,
                    Union)

from . import _library
from ._version import __version__

if TYPE_CHECKING:  # neither is needed, but for arrays and Series
    import numpy
    import pandas

__all__ = [
    "Scheme", "Verdict", "ValidationError", "InvalidLength", "InvalidFormat", "InvalidComponent", "InvalidChecksum",
    "check_digit",
    "complete", "is_valid", "validate", "check_digit_many", "is_valid_many", "validate_many", "schemes",
    "library_version", "compact", "format", "REASONS", "profile", "ERROR_CLASSES",
]

SchemeName = Union[str, bytes, int]
Text = Union[str, bytes]


class ValidationError(ValueError):
    """Data or a code that a scheme refuses.

    ``reason`` names the rule (``"too_long"``, ``"not_a_digit"``,
    ``"not_in_set"``, ``"empty"``, ``"too_short"``, or
    ``"invalid_checksum"``); ``position`` is the refused character's place,
    counted from 1, or ``None`` when no one character is to blame. In the
    batch forms, ``index`` is the item's index among the items. It pickles
    and copies with all three, so it crosses into and out of other
    processes (``multiprocessing``, ``concurrent.futures``).
    """

    def __init__(self, message: str, reason: str, position: Optional[int] = None) -> None:
        super().__init__(message)
        self.reason = reason
        self.position = position
        self.index: Optional[int] = None

    def __reduce__(self):
        # The default would call the class with args alone, the message.
        return type(self), (self.args[0], self.reason, self.position), self.__dict__


class InvalidLength(ValidationError):
    """Too long for the scheme or the library, empty, or too short to hold a
    check character."""


class InvalidFormat(ValidationError):
    """A character that the scheme does not take."""


class InvalidComponent(ValidationError):
    """An identifier without the prefix or part its format requires, or with
    a country code that names no country it is issued for."""


class InvalidChecksum(ValidationError):
    """A complete code whose check (a digit, two digits or a character) is not the right one."""


class Scheme(NamedTuple):
    """One scheme, as the library lists it."""

    tag: str
    ordinal: int
    kind: str  # "digits", "digits with mode" (takes "dr" or "sr"), "characters" or "two digits"
    description: str


class Verdict(NamedTuple):
    """One code's verdict in ``validate_many``: whether it is valid, else
    the reason and position that ``validate`` would raise with. True or
    false as ``valid`` is."""

    valid: bool
    reason: Optional[str] = None
    position: Optional[int] = None

    def __bool__(self) -> bool:
        return self.valid


def _listed(give, numbers: Iterable[int]) -> Iterator[Tuple[int, str]]:
    """The names a library function gives for the numbers, up to the first
    it names none for."""
    for number in numbers:
        name = _library.text(give, number)
        if name is None:
            return
        yield number, name


# The library's reasons, by their negative result: each one's name and
# sentence, and the exception it raises. A reason about the data is a
# ValidationError; one about the call (a mode, a scheme) a plain ValueError.
_ABOUT_THE_DATA = {"too_long": InvalidLength, "empty": InvalidLength, "too_short": InvalidLength,
                   "wrong_length": InvalidLength, "not_a_digit": InvalidFormat, "not_in_set": InvalidFormat,
                   "wrong_component": InvalidComponent, "unknown_country": InvalidComponent}
_REASONS = {number: (name, _ABOUT_THE_DATA.get(name, ValueError), _library.text(_library.reason, number))
            for number, name in _listed(_library.reason_name, count(-1, -1))}
_NUMBERS = {name: number for number, (name, _, _) in _REASONS.items()}
if not _ABOUT_THE_DATA.keys() <= _NUMBERS.keys():
    raise ImportError(f"kelvorn: the library names no reason {sorted(_ABOUT_THE_DATA.keys() - _NUMBERS.keys())}")
_KINDS = dict(_listed(_library.kind_name, count(0)))
_TOO_LONG = _NUMBERS["too_long"]
_MISSING = _NUMBERS["missing_argument"]
_BAD_MODE = _NUMBERS["bad_mode"]
# The refusals about the call, which every item of a batch gets alike: a
# verdict of False for each would hide them.
_ABOUT_THE_CALL = (_BAD_MODE, _NUMBERS["bad_reading"])
_SCHEMES = _library.scheme_count()
# The schemes whose check is two digits: their result is the number the two
# write, 2 to 98, and a complete code is two characters longer.
_TWO_DIGITS = frozenset(number for number in range(1, _SCHEMES + 1)
                        if _KINDS.get(_library.scheme_kind(number)) == "two digits")
_IDENTIFIERS = frozenset(number for number in range(1, _SCHEMES + 1) if _library.scheme_identifier(number) == 1)

# The classes of error a profile counts, in the library's order.
ERROR_CLASSES: Tuple[str, ...] = tuple(name for _, name in _listed(_library.error_class_name, count(0)))
# What kelvorn_profile writes: its samples, then three counts a class.
_PROFILE_SIZE = 1 + 3 * len(ERROR_CLASSES)

# The reasons that validate_many gives for an array, as small integers: 0
# for none (a valid code), 1 for a wrong check, then the library's reasons
# about the data in the library's order.
REASONS: Mapping[int, Optional[str]] = MappingProxyType(dict(enumerate(
    [None, "invalid_checksum"] + [name for _, (name, kind, _) in sorted(_REASONS.items(), reverse=True)
                                  if issubclass(kind, ValidationError)])))

# The longest text the library takes: its lengths are int32_t. A complete
# code needs two bytes more room, for the check and the NUL.
_LONGEST = _library.INT32_MAX

# A check's result as text: a digit's value 0 to 9 becomes its digit; a
# check character's byte value is already the character.
_CHARACTERS = tuple(str(value) if value < 10 else chr(value) for value in range(256))
_DIGITS_AS_TEXT = bytes(range(256)).translate(bytes.maketrans(bytes(range(10)), b"0123456789"))
# Each scheme's results as text, by scheme number: a single call's check in
# one look-up. Two check digits write their number, 2 to 98.
_TWO_DIGITS_AS_TEXT = tuple(f"{value:02d}" for value in range(256))
_CHECK_TEXTS = (None,) + tuple(_TWO_DIGITS_AS_TEXT if number in _TWO_DIGITS else _CHARACTERS
                                for number in range(1, _SCHEMES + 1))

# The single calls' bindings as names of this module: an attribute of
# _library costs a look-up a call.
_check_call, _check_strict_call = _library.check_unchecked, _library.check_strict_unchecked
_verify_call, _verify_strict_call = _library.verify_unchecked, _library.verify_strict_unchecked
# Whether an ASCII str goes to the library as it is, read where it lies
# (the compiled module), or encoded to bytes first (ctypes).
_TAKES_STR = _library.TAKES_STR
# The list forms' common run answered whole by the compiled module; None
# through ctypes.
_check_list, _verify_list = _library.check_list, _library.verify_list

# Scheme numbers by the str or bytes names asked for so far; never an int
# key, so that True (== 1) and 4.0 (== 4) are never found in it but go to
# _number, which refuses them. Cleared when full, which keeps it small
# whatever names are asked for.
_names: dict = {}
_NAMES_KEPT = 64


def _number(scheme: SchemeName) -> int:
    """The scheme number of a name or ordinal."""
    if isinstance(scheme, bool) or not isinstance(scheme, (str, bytes, int)):
        raise TypeError(f"a scheme is named by str, bytes or int, not {type(scheme).__name__}")
    if isinstance(scheme, int):
        if 1 <= scheme <= _SCHEMES:
            return int(scheme)
        raise ValueError(f"no scheme has the number {scheme!r}")
    try:
        name = scheme.encode("latin-1") if isinstance(scheme, str) else bytes(scheme)
    except UnicodeEncodeError:
        name = b""  # no name holds such a character
    number = _library.find(name, len(name)) if 0 < len(name) <= _LONGEST else -1
    if number < 0:
        raise ValueError(f"no scheme has the name {scheme!r}")
    if len(_names) >= _NAMES_KEPT:
        _names.clear()
    _names[scheme] = number
    return number


def _raw(data: Text) -> Optional[bytes]:
    """A str as one byte a character, bytes as they are; None for a text
    longer than the library takes."""
    if isinstance(data, str):
        if len(data) > _LONGEST:  # before encoding: no copy of a text that is refused anyway
            return None
        try:
            raw = data.encode()
        except UnicodeEncodeError:  # a lone surrogate
            raw = b""
        # "?" stands for a character beyond U+00FF: no digit, in no set.
        return raw if len(raw) == len(data) else data.encode("latin-1", "replace")
    if isinstance(data, bytes):
        return None if len(data) > _LONGEST else bytes(data)
    raise TypeError(f"expected str or bytes, not {type(data).__name__}")


def _mode(mode: Optional[Text]) -> Optional[bytes]:
    if mode is None:
        return None
    raw = _raw(mode)
    if raw is None or b"\0" in raw:
        raise ValueError(f"the mode {mode!r} is none the library takes")
    return raw


def _error(result: int, data: Text, position: Optional[int], index: Optional[int] = None,
           message: Optional[str] = None) -> Exception:
    """The exception for a negative result, its message in the caller's terms:
    "character" for a str, the character as given."""
    name, kind, sentence = _REASONS.get(result, ("refused", ValueError, "refused"))
    message = message or sentence
    if not issubclass(kind, ValidationError):
        return ValueError(message)
    if isinstance(data, str):
        message = message.replace("a byte", "a character")
        # The library shows the byte it was given; the user wrote this
        # character (é, or € where the library read "?").
        if position and message.startswith('"') and not data[position - 1:position].isascii():
            character = data[position - 1]
            shown = character if character.isprintable() else repr(character)[1:-1]
            message = '"' + shown + message[message.index('" at position '):]
    error = kind(message + (f" (item {index})" if index is not None else ""), name, position or None)
    error.index = index
    return error


def _too_long(data: Text, room: int = 0, index: Optional[int] = None) -> Exception:
    """A text the library cannot be given (`room` bytes fewer for a complete
    code): its first character beyond is to blame, as for a scheme's own
    limit."""
    longest = _LONGEST - room
    unit = "characters" if isinstance(data, str) else "bytes"
    message = f"the text is longer than the library takes, {longest:,} {unit}"
    return _error(_TOO_LONG, data, longest + 1, index, message)


def _position(function, number: int, raw: bytes, mode: Optional[bytes], reading: int) -> int:
    """The refused byte's place, from the call run again with somewhere to
    put it (a refusal is the rare case; the first call passes none)."""
    position = ctypes.c_int32(0)
    function(number, raw, len(raw), mode, reading, position)
    return position.value


def _explained(function, number: int, raw: bytes, mode: Optional[bytes], reading: int) -> str:
    """The library's sentence for a refusal of `function` (check or
    verify), or for a code that is not valid."""
    out = ctypes.create_string_buffer(256)
    length = _library.explain(number, raw, len(raw), mode, reading, int(function is _library.verify), out, len(out))
    return out.raw[:length].decode("latin-1") if length > 0 else ""


def _refusal(result: int, data: Text, function, number: int, raw: bytes, mode: Optional[bytes], reading: int,
             index: Optional[int] = None) -> Exception:
    """The exception for the library's refusal of `raw`, or for a code that
    is not valid (a result of 0), in its words."""
    if result == 0:
        return InvalidChecksum(_explained(function, number, raw, mode, reading), "invalid_checksum")
    return _error(result, data, _position(function, number, raw, mode, reading), index,
                  _explained(function, number, raw, mode, reading))


def check_digit(scheme: SchemeName, data: Text, mode: Optional[Text] = None, strict: bool = True) -> str:
    """The check digit, or check character, of ``data``.

    >>> check_digit("luhn", "7992739871")
    '3'
    >>> check_digit("mod10-31", b"400638133393")
    '1'
    >>> check_digit("M43", "CODE39")
    'W'
    >>> check_digit("luhn", "79927398a1")
    Traceback (most recent call last):
    kelvorn.InvalidFormat: "a" at position 9 is not a digit
    >>> check_digit("luhn", b"79927398a1")
    Traceback (most recent call last):
    kelvorn.InvalidFormat: "a" at position 9 is not a digit
    >>> check_digit("luhn", "79927398a1", strict=False)
    '0'
    >>> check_digit("luhn", 7992739871)
    Traceback (most recent call last):
    TypeError: expected str or bytes, not int
    """
    # Kept thin for the common case: one dict look-up, one encode, one call,
    # one tuple index.
    number = _names.get(scheme) or _number(scheme)
    if type(data) is str and data.isascii() and len(data) <= _LONGEST:
        raw = data if _TAKES_STR else data.encode()  # a byte a character
    elif type(data) is bytes and len(data) <= _LONGEST:
        raw = data
    else:
        raw = _raw(data)
        if raw is None:
            raise _too_long(data)
    # Every argument checked above, as the unchecked bindings need; the
    # common call, strict and without a mode, in three arguments, which
    # ctypes passes in about half the time of six.
    if mode is None and strict:
        result = _check_strict_call(number, raw, len(raw))
        reading = 0
    else:
        mode = _mode(mode)
        reading = 0 if strict else 1
        result = _check_call(number, raw, len(raw), mode, reading, None)
    if result >= 0:
        return _CHECK_TEXTS[number][result]
    raise _refusal(result, data, _library.check, number, raw, mode, reading)


def complete(scheme: SchemeName, data: Text, mode: Optional[Text] = None, strict: bool = True) -> Text:
    """``data`` with its check digit or character in its place: the caller's
    own text, ``str`` or ``bytes`` as given, with the check's characters
    more. An identifier's code is its data compacted (``compact``) with the
    check in place.

    >>> complete("luhn", "7992739871")
    '79927398713'
    >>> complete("codabar", "A1234B")
    'A12345B'
    >>> complete("7CHK", b"12345", mode="sr")
    b'123453'
    >>> complete("luhn", "12\\udc804", strict=False)  # a byte 0x80 of a file name, by surrogateescape
    '12\\udc8047'
    """
    number = _number(scheme)
    width = 2 if number in _TWO_DIGITS else 1
    raw = _raw(data)
    if raw is None or len(raw) > _LONGEST - 1 - width:
        raise _too_long(data, 1 + width)
    mode = _mode(mode)
    reading = 0 if strict else 1
    out = ctypes.create_string_buffer(len(raw) + 1 + width)
    result = _library.complete(number, raw, len(raw), mode, reading, out, len(out), None)
    if result < 0:
        position = ctypes.c_int32(0)
        _library.complete(number, raw, len(raw), mode, reading, out, len(out), position)
        raise _error(result, data, position.value, None, _explained(_library.check, number, raw, mode, reading))
    code = out.raw[:result]
    if isinstance(data, bytes):
        return code
    # The check goes where the library put it, among the caller's own
    # characters (a "?" in `raw` may stand for one beyond U+00FF).
    at = len(raw)
    if not code.startswith(raw):
        low = 0
        while low < at:
            middle = (low + at + 1) // 2
            if code[:middle] == raw[:middle]:
                low = middle
            else:
                at = middle - 1
    if code[at + width:] != raw[at:]:
        # An identifier's code is its data compacted: the library's own.
        return code.decode("latin-1")
    return data[:at] + code[at:at + width].decode("ascii") + data[at:]


def _verify(scheme: SchemeName, code: Text, mode: Optional[Text], strict: bool) -> Tuple[int, Callable[[], Exception]]:
    """The library's verdict on a code, and how to explain a refusal."""
    number = _number(scheme)
    raw = _raw(code)
    mode = _mode(mode)
    if raw is None:
        return _TOO_LONG, lambda: _too_long(code)
    reading = 0 if strict else 1
    result = _library.verify(number, raw, len(raw), mode, reading, None)
    return result, lambda: _refusal(result, code, _library.verify, number, raw, mode, reading)


def validate(scheme: SchemeName, code: Text, mode: Optional[Text] = None, strict: bool = True) -> Text:
    """The code when it is a valid complete code, an identifier's in its
    compact form (as python-stdnum's ``validate`` gives it); else raises a
    ``ValidationError`` that says why.

    >>> validate("luhn", "4111111111111111")
    '4111111111111111'
    >>> validate("isbn", "0-8044-2957-x")
    '080442957X'
    >>> validate("luhn", "4111111111111112")
    Traceback (most recent call last):
    kelvorn.InvalidChecksum: the check digit is not the right one
    >>> validate("code39", "CODE39*")
    Traceback (most recent call last):
    kelvorn.InvalidFormat: "*" at position 7 is not a Code 39 character
    >>> validate("luhn", "5")
    Traceback (most recent call last):
    kelvorn.InvalidLength: the code is too short to hold data and a check character
    """
    result, refusal = _verify(scheme, code, mode, strict)
    if result == 1:
        return compact(scheme, code) if _number(scheme) in _IDENTIFIERS else code
    raise refusal()


def is_valid(scheme: SchemeName, code: Text, mode: Optional[Text] = None, strict: bool = True) -> bool:
    """Whether ``code`` is a valid complete code; a code that cannot be read
    is not.

    >>> is_valid("luhn", "4111111111111111")
    True
    >>> is_valid("luhn", "4111 1111 1111 1111")
    False
    >>> is_valid("codabar", "A12345B")
    True
    """
    # Kept as thin as check_digit.
    number = _names.get(scheme) or _number(scheme)
    if type(code) is str and code.isascii() and len(code) <= _LONGEST:
        raw = code if _TAKES_STR else code.encode()  # a byte a character
    elif type(code) is bytes and len(code) <= _LONGEST:
        raw = code
    else:
        raw = _raw(code)
    if mode is not None:
        mode = _mode(mode)
    if raw is None:  # longer than the library takes
        return False
    # Every argument checked above; three for the common call, as in
    # check_digit.
    if mode is None and strict:
        result = _verify_strict_call(number, raw, len(raw))
        reading = 0
    else:
        reading = 0 if strict else 1
        result = _verify_call(number, raw, len(raw), mode, reading, None)
    if result == 1:
        return True
    if result == 0 or _about_the_data(result):
        return False
    raise _refusal(result, code, _library.verify, number, raw, mode, reading)


def _about_the_data(result: int) -> bool:
    return issubclass(_REASONS.get(result, ("", ValueError))[1], ValidationError)


# The batch forms cross into the library once for a run of items: at most
# this many items, and this many bytes unless one item alone is longer. A
# run of fewer bytes than the library takes has no item too long for it.
# A run of 4,096 card numbers joined is 70 KB, which stays in the
# processor's cache from the join to the results; 65,536 would not.
_CHUNK = 4096
_CHUNK_BYTES = 1 << 24
assert _CHUNK_BYTES <= _LONGEST


def _items(items: Iterable[Text]) -> Iterator[Text]:
    if isinstance(items, (str, bytes)):
        raise TypeError(f"expected an iterable of str or bytes items, not one {type(items).__name__}")
    try:
        return iter(items)
    except TypeError:
        raise TypeError(f"expected an iterable of str or bytes items, not {type(items).__name__}") from None


class _Run(NamedTuple):
    """A run of items and the library's results for them."""

    start: int  # the index of its first item among all the items
    items: list
    results: bytes  # each item's result as a signed byte (-4 as 0xFC)
    lengths: Optional[array]  # the lengths passed, -1 for an item too long for the library; None when not passed
    answers: Optional[list] = None  # the answers themselves, from `listed`; results and lengths are then empty


def _runs(joined, many, number: int, items: Iterable[Text], mode: Optional[bytes], reading: int,
          listed: Optional[Callable[[list], Optional[list]]] = None) -> Iterator[_Run]:
    """The library's results for every run of items, read from the iterable
    a run at a time. A run of str goes to `joined` (kelvorn_check_joined or
    kelvorn_verify_joined) in one join and one encode, with no lengths to
    pack; anything else (bytes, an item with a NUL of its own, a run too
    long) item by item to `many`, with the lengths. `listed`, where given,
    answers a run first (the compiled module's check_list or verify_list:
    a run of ASCII str it takes whole, in no more than _CHUNK_BYTES, with
    nothing refused); None from it leaves the run to the rest."""
    iterator = _items(items)
    sliced = type(items) in (list, tuple)
    start = 0
    while True:
        # A list or tuple sliced (a copy of pointers), anything else read.
        chunk = items[start:start + _CHUNK] if sliced else list(islice(iterator, _CHUNK))
        if not chunk:
            return
        if listed is not None:
            answers = listed(chunk)
            if answers is not None:
                yield _Run(start, chunk, b"", None, answers)
                start += len(chunk)
                continue
        raw = _joined(chunk)
        if raw is not None:
            results = ctypes.create_string_buffer(len(chunk))
            status = joined(number, raw, len(raw), len(chunk), mode, reading, results)
            if status >= 0:
                yield _Run(start, chunk, results.raw, None)
            elif status != _MISSING:  # not a NUL inside an item, which the pieces take
                raise ValueError(_REASONS[status][2])
            else:
                raw = None
        if raw is None:
            yield from _pieces(many, number, start, chunk, mode, reading)
        start += len(chunk)


def _joined(chunk: list) -> Optional[Text]:
    """A run of str joined by NULs, one byte a character (an ASCII str as it
    is where the library takes one); None for a run with anything but str
    in it, or of more than _CHUNK_BYTES."""
    try:
        joined = "\0".join(chunk)
    except TypeError:
        return None
    if len(joined) > _CHUNK_BYTES:
        return None
    if _TAKES_STR and joined.isascii():
        return joined  # read where it lies
    try:
        raw = joined.encode()
    except UnicodeEncodeError:  # a lone surrogate
        raw = b""
    # "?" stands for a character beyond U+00FF: no digit, in no set.
    return raw if len(raw) == len(joined) else joined.encode("latin-1", "replace")


def _pieces(many, number: int, start: int, chunk: list, mode: Optional[bytes], reading: int) -> Iterator[_Run]:
    """A run of items one by one, cut where its bytes would pass
    _CHUNK_BYTES. An item longer than the library takes is left out of the
    bytes, with the length -1, for which the library gives
    KELVORN_MISSING_ARGUMENT."""
    first, raws, lengths, size = 0, [], array("i"), 0
    for offset, item in enumerate(chunk):
        raw = _raw(item)
        length = -1 if raw is None else len(raw)
        if size + length > _CHUNK_BYTES and lengths:
            yield _called(many, number, start + first, chunk[first:offset], b"".join(raws), lengths, mode, reading)
            first, raws, lengths, size = offset, [], array("i"), 0
        if raw is not None:
            raws.append(raw)
            size += length
        lengths.append(length)
    yield _called(many, number, start + first, chunk[first:], b"".join(raws), lengths, mode, reading)


_LOW_BYTE = 0 if sys.byteorder == "little" else 3
assert array("i").itemsize == 4


def _called(many, number: int, start: int, chunk: list, raw: bytes, lengths: array, mode: Optional[bytes],
            reading: int) -> _Run:
    size = len(chunk)
    results = array("i", bytes(4 * size))
    status = many(number, raw, (ctypes.c_int32 * size).from_buffer(lengths), size, mode, reading,
                  (ctypes.c_int32 * size).from_buffer(results))
    if status < 0:
        raise ValueError(_REASONS[status][2])
    # The low byte of an int32_t result is the result as a signed byte.
    return _Run(start, chunk, memoryview(results).cast("B")[_LOW_BYTE::4].tobytes(), lengths)


def _result(run: _Run, offset: int) -> int:
    """An item's result, negative for a reason."""
    if run.lengths is not None and run.lengths[offset] < 0:
        return _TOO_LONG
    value = run.results[offset]
    return value - 256 if value >= 0x80 else value


def _refused(function, number: int, item: Text, result: int, mode: Optional[bytes], reading: int,
             index: int) -> Exception:
    """The exception for one refused item of a batch, found by its own call."""
    raw = _raw(item)
    if raw is None:
        return _too_long(item, index=index)
    return _refusal(result, item, function, number, raw, mode, reading, index)


# A result's byte marked 0xFF when it is negative, a reason.
_SIGNS = bytes(0xFF if value >= 0x80 else 0 for value in range(256))


def _negatives(results: bytes) -> Iterator[int]:
    """The offsets of the negative results."""
    marked = results.translate(_SIGNS)
    offset = marked.find(b"\xff")
    while offset >= 0:
        yield offset
        offset = marked.find(b"\xff", offset + 1)


def _is_array(items) -> bool:
    """Whether the items are a numpy array or a pandas Series, which only
    a program that has imported numpy or pandas can give."""
    numpy = sys.modules.get("numpy")
    pandas = sys.modules.get("pandas")
    return (numpy is not None and isinstance(items, numpy.ndarray)) or (
        pandas is not None and isinstance(items, pandas.Series))


def check_digit_many(scheme: SchemeName, datas: Iterable[Text], mode: Optional[Text] = None, strict: bool = True,
                     errors: str = "raise") -> Union[List[Optional[str]], "numpy.ndarray", "pandas.Series"]:
    """``check_digit`` of each item, crossing into the library once for many
    items at a time. A refused item raises its error, with ``index`` set;
    with ``errors="none"`` its check is None instead and every other item
    keeps its own. A numpy array gives a numpy array (see the project's
    docs/python.md).

    >>> check_digit_many("luhn", ["7992739871", "411111111111111", b"1"])
    ['3', '1', '8']
    >>> check_digit_many("luhn", ["7992739871", "12x"])
    Traceback (most recent call last):
    kelvorn.InvalidFormat: "x" at position 3 is not a digit (item 1)
    >>> check_digit_many("luhn", ["7992739871", "12x", "1"], errors="none")
    ['3', None, '8']
    """
    if errors not in ("raise", "none"):
        raise ValueError(f'errors is "raise" or "none", not {errors!r}')
    number = _number(scheme)
    mode = _mode(mode)
    reading = 0 if strict else 1
    if _is_array(datas):
        from . import _arrays as arrays  # numpy, imported only by now
        return arrays.check_digit_many(number, datas, mode, reading, errors)
    checks: List[Optional[str]] = []
    listed = None
    if _check_list is not None:
        texts = _CHECK_TEXTS[number]

        def listed(chunk):
            return _check_list(number, chunk, mode, reading, _CHUNK_BYTES, texts)
    for run in _runs(_library.check_joined, _library.check_many, number, datas, mode, reading, listed):
        if run.answers is not None:
            checks.extend(run.answers)
            continue
        if number in _TWO_DIGITS:
            found = [f"{value:02d}" for value in run.results]
            clean = max(run.results, default=0) < 0x80  # no negative result
        else:
            found = run.results.translate(_DIGITS_AS_TEXT).decode("latin-1")
            clean = found.isascii()  # no negative result, whose byte is 0x80 or more
        if clean:
            checks.extend(found)
            continue
        kept: List[Optional[str]] = list(found)
        for offset in _negatives(run.results):
            result = _result(run, offset)
            if errors == "raise" or not _about_the_data(result):
                raise _refused(_library.check, number, run.items[offset], result, mode, reading, run.start + offset)
            kept[offset] = None
        checks.extend(kept)
    return checks


# A verdict's byte: 1 for a valid code, anything else (0, or a negative
# reason's byte) for one that is not.
_VALID = bytes(1 if value == 1 else 0 for value in range(256))
_VERDICTS = (Verdict(False, "invalid_checksum"), Verdict(True))


def is_valid_many(scheme: SchemeName, codes: Iterable[Text], mode: Optional[Text] = None,
                  strict: bool = True) -> Union[List[bool], "numpy.ndarray", "pandas.Series"]:
    """``is_valid`` of each item, crossing into the library once for many
    items at a time. A numpy array gives a numpy array of ``bool``.

    >>> is_valid_many("luhn", ["4111111111111111", "4111111111111112", "x"])
    [True, False, False]
    """
    number = _number(scheme)
    mode = _mode(mode)
    reading = 0 if strict else 1
    if _is_array(codes):
        from . import _arrays as arrays
        return arrays.is_valid_many(number, codes, mode, reading)
    verdicts: List[bool] = []
    listed = None
    if _verify_list is not None:
        def listed(chunk):
            return _verify_list(number, chunk, mode, reading, _CHUNK_BYTES)
    for run in _runs(_library.verify_joined, _library.verify_many, number, codes, mode, reading, listed):
        if run.answers is not None:
            verdicts.extend(run.answers)
            continue
        for refusal in _ABOUT_THE_CALL:
            if (refusal & 0xFF) in run.results:
                raise ValueError(_REASONS[refusal][2])
        # Bytes of 0 and 1 read as bools, in C.
        verdicts.extend(memoryview(run.results.translate(_VALID)).cast("?").tolist())
    return verdicts


def validate_many(scheme: SchemeName, codes: Iterable[Text], mode: Optional[Text] = None,
                  strict: bool = True) -> Union[List[Verdict], "numpy.ndarray", "pandas.DataFrame"]:
    """A ``Verdict`` for each item, ``(valid, reason, position)``: the reason
    and position that ``validate`` would raise with, both None for a valid
    code; crossing into the library once for many items at a time. A numpy
    array gives a structured array (``valid``, ``reason`` a key of
    ``REASONS``, ``position`` 0 for none).

    >>> validate_many("luhn", ["79927398713", "7992739871x", "79927398710"])
    [Verdict(valid=True, reason=None, position=None), \
Verdict(valid=False, reason='not_a_digit', position=11), \
Verdict(valid=False, reason='invalid_checksum', position=None)]
    """
    number = _number(scheme)
    mode = _mode(mode)
    reading = 0 if strict else 1
    if _is_array(codes):
        from . import _arrays as arrays
        return arrays.validate_many(number, codes, mode, reading)
    verdicts: List[Verdict] = []
    for run in _runs(_library.verify_joined, _library.verify_many, number, codes, mode, reading):
        found = list(map(_VERDICTS.__getitem__, run.results.translate(_VALID)))
        for offset in _negatives(run.results):
            error = _refused(_library.verify, number, run.items[offset], _result(run, offset), mode, reading,
                             run.start + offset)
            if not isinstance(error, ValidationError):
                raise error
            found[offset] = Verdict(False, error.reason, error.position)
        verdicts.extend(found)
    return verdicts


def schemes() -> List[Scheme]:
    """The schemes, in the order of their ordinals.

    >>> [scheme.tag for scheme in schemes()][:4]
    ['7CHK', '7CHKtavex', '9CHK', 'Loons']
    >>> schemes()[10].kind
    'characters'
    """
    return [
        Scheme(_library.text(_library.scheme_tag, number), number, _KINDS[_library.scheme_kind(number)],
               _library.text(_library.scheme_description, number))
        for number in range(1, _SCHEMES + 1)
    ]


def _beyond_latin1(number: int, text: str, raw: bytes) -> Exception:
    """The refusal of a str with a character beyond U+00FF, which a printed
    form would hold as "?", a character the user did not write: at the
    first one, with the reason the library's judgement gives there (not a
    digit, or outside the set), else as outside the set."""
    index = next(index for index, character in enumerate(text) if ord(character) > 0xFF)
    position = ctypes.c_int32(0)
    result = _library.verify(number, raw, len(raw), None, 0, position)
    if position.value == index + 1 and result in (_NUMBERS["not_a_digit"], _NUMBERS["not_in_set"]):
        return _error(result, text, index + 1, None, _explained(_library.verify, number, raw, None, 0))
    # Refused for another reason before it: the character is still one no
    # scheme takes, and no printed form may hold it.
    return _error(_NUMBERS["not_in_set"], text, index + 1, None,
                  f'"{text[index]}" at position {index + 1} is not a character the scheme takes there')


def _written(give, scheme: SchemeName, text: Text, grows: bool) -> Text:
    """A text the library writes for an identifier, as the caller's type;
    `grows` where it may be longer than the text (grouping)."""
    number = _number(scheme)
    raw = _raw(text)
    if raw is None:
        raise _too_long(text, 1)
    if isinstance(text, str) and b"?" in raw and any(ord(character) > 0xFF for character in text):
        raise _beyond_latin1(number, text, raw)
    # Grouping adds at most one separator for every character; the room is
    # an int32_t, and a printed form longer than it can hold is too long.
    out = ctypes.create_string_buffer(min(2 * len(raw) + 1, _LONGEST) if grows else len(raw) + 1)
    length = give(number, raw, len(raw), out, len(out))
    if length == _NUMBERS["no_room"]:
        raise _error(_TOO_LONG, text, None,
                     message=f"the printed form is longer than the library writes, {_LONGEST - 1:,} bytes")
    if length < 0:
        raise ValueError(_REASONS[length][2])
    written = ctypes.string_at(out, length)
    return written if isinstance(text, bytes) else written.decode("latin-1")


def compact(scheme: SchemeName, text: Text) -> Text:
    """An identifier without its separators and in upper case; nothing is
    judged (``validate`` does). A scheme that is no identifier gives the text
    as it is.

    >>> compact("isbn", "978-0-306-40615-7")
    '9780306406157'
    >>> compact("card", b"4111 1111 1111 1111")
    b'4111111111111111'
    """
    return _written(_library.compact, scheme, text, grows=False)


def format(scheme: SchemeName, text: Text) -> Text:  # noqa: A001 (stdnum's name)
    """An identifier in its usual printed form: card numbers in groups of
    four, an ISSN as NNNN-NNNN; the compact form where there is none.

    >>> format("card", "4111111111111111")
    '4111 1111 1111 1111'
    >>> format("issn", "03785955")
    '0378-5955'
    """
    return _written(_library.format, scheme, text, grows=True)


def profile(scheme: SchemeName, length: Optional[int] = None) -> Dict[str, Tuple[int, int]]:
    """Which errors a scheme detects over data of ``length`` characters
    (None: the scheme's typical length, 15 for a card number's data): for
    each class of error in ``ERROR_CLASSES`` (single substitution, adjacent
    and jump transposition, twin, jump twin, phonetic), the cases detected
    and the cases, counted by the library's own verification, as
    ``kelvorn --profile`` prints them. A code changed so that it breaks an
    identifier's format counts as detected.

    >>> profile("luhn")["adjacent"]  # 09 <-> 90 is missed
    (1320, 1350)
    >>> detected, cases = profile("mod11-x", 9)["jump"]
    >>> detected == cases
    True
    """
    number = _number(scheme)
    if length is not None and (isinstance(length, bool) or not isinstance(length, int)):
        raise TypeError(f"a length is an int, not {type(length).__name__}")
    if length is not None and not 1 <= length <= _library.INT32_MAX:
        raise ValueError(f"no profile of {length!r} characters of data")
    if length is None:
        length = 0  # the library's word for the typical length
    results = (ctypes.c_int32 * _PROFILE_SIZE)()
    profiled = _library.profile(number, length, results, _PROFILE_SIZE)
    if profiled < 0:
        raise ValueError(f"no profile of {length or 'its typical'} characters of data: {_REASONS[profiled][2]}")
    return {name: (results[1 + 3 * k], results[3 + 3 * k]) for k, name in enumerate(ERROR_CLASSES)}


def library_version() -> str:
    """The version of the kelvorn_ext library loaded.

    >>> library_version() == __version__
    True
    """
    return _library.text(_library.version)


if _library.extension is not None:
    # check_digit's and is_valid's common call (a name found before, a text
    # of bytes or ASCII, no mode, strict) answered in C, is_valid's refusals
    # about the data too: a Python function's frame costs more than the
    # library's check. Each is the function it
    # stands for in all else (its doc, signature, doctests, its pickling by
    # name), and calls it for every other call.
    import functools as _functools

    # is_valid's answer of False for a refusal about the data, as its own.
    _DATA_REFUSALS = tuple(sorted(number for number in _REASONS if _about_the_data(number)))
    check_digit = _functools.update_wrapper(_library.extension.fast(0, globals(), check_digit, ()), check_digit)
    is_valid = _functools.update_wrapper(_library.extension.fast(1, globals(), is_valid, _DATA_REFUSALS), is_valid)
