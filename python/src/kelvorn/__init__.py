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
(``"check_digit_Loons"``), an alias (``"luhn"``), all in any case, or its
ordinal (``4``). Data and codes may be ``str`` or ``bytes``: a ``str`` is
read a character a byte, U+0000 to U+00FF as that byte (Latin-1) and any
character beyond as a byte that is neither a digit nor in any character set,
so positions count characters either way. Data may be as long as the scheme
allows (WM11 has weights for 11 digits; the others have no limit).

Digits are read strictly: a byte other than 0 to 9, and empty data, are
refused. With ``strict=False`` such a byte counts as 0, as in kelvorn.dll's
exports. The barcode schemes (Codabar, Code 39) refuse any character outside
their set either way.
"""

import ctypes
import struct
import sys
from array import array
from typing import Iterable, List, NamedTuple, Optional, Union

from . import _library
from ._version import __version__

__all__ = [
    "Scheme", "ValidationError", "InvalidLength", "InvalidFormat", "InvalidChecksum", "check_digit", "complete",
    "is_valid", "validate", "check_digit_many", "is_valid_many", "schemes", "library_version",
]

SchemeName = Union[str, bytes, int]
Text = Union[str, bytes]


class ValidationError(ValueError):
    """Data or a code that a scheme refuses.

    ``reason`` names the rule (``"too_long"``, ``"not_a_digit"``,
    ``"not_in_set"``, ``"empty"``, ``"too_short"``, or
    ``"invalid_checksum"``); ``position`` is the refused character's place,
    counted from 1, or ``None`` when no one character is to blame. In the
    batch forms, ``index`` is the item's index in the list.
    """

    def __init__(self, message: str, reason: str, position: Optional[int] = None) -> None:
        super().__init__(message)
        self.reason = reason
        self.position = position
        self.index: Optional[int] = None


class InvalidLength(ValidationError):
    """Too long for the scheme, empty, or too short to hold a check character."""


class InvalidFormat(ValidationError):
    """A character that the scheme does not take."""


class InvalidChecksum(ValidationError):
    """A complete code whose check digit or character is not the right one."""


class Scheme(NamedTuple):
    """One scheme, as the library lists it."""

    tag: str
    ordinal: int
    kind: str  # "digits", "digits with mode" (takes "dr" or "sr") or "characters"
    description: str


# The library's reasons, by their negative result.
_BAD_MODE = -3
_UNKNOWN_SCHEME = -9
_REASONS = {
    -1: ("missing_argument", ValueError),
    -2: ("too_long", InvalidLength),
    -3: ("bad_mode", ValueError),
    -4: ("not_a_digit", InvalidFormat),
    -5: ("not_in_set", InvalidFormat),
    -6: ("empty", InvalidLength),
    -7: ("too_short", InvalidLength),
    -8: ("no_room", ValueError),
    -9: ("unknown_scheme", ValueError),
    -10: ("bad_reading", ValueError),
}
_KINDS = ("digits", "digits with mode", "characters")

# A check's result as text: a digit's value 0 to 9 becomes its digit; a
# check character's byte value is already the character.
_CHARACTERS = tuple(str(value) if value < 10 else chr(value) for value in range(256))
_DIGITS_AS_TEXT = bytes(range(256)).translate(bytes.maketrans(bytes(range(10)), b"0123456789"))

# Scheme numbers by the names and ordinals asked for so far.
_numbers = {ordinal: ordinal for ordinal in range(1, _library.scheme_count() + 1)}

# Items per crossing into the library in the batch forms.
_CHUNK = 65536
_LOW_BYTE = 0 if sys.byteorder == "little" else 3
assert array("i").itemsize == 4


def _number(scheme: SchemeName) -> int:
    """The scheme number of a name or ordinal, found once and then kept."""
    number = _numbers.get(scheme)
    if number is not None:
        return number
    if isinstance(scheme, str):
        name = scheme.encode("latin-1", "replace")
    elif isinstance(scheme, bytes):
        name = scheme
    else:
        raise ValueError(f"no scheme has the number {scheme!r}") if isinstance(scheme, int) else TypeError(
            f"a scheme is named by str, bytes or int, not {type(scheme).__name__}")
    number = _library.find(name, len(name))
    if number < 0:
        raise ValueError(f"no scheme has the name {scheme!r}")
    _numbers[scheme] = number
    return number


def _bytes(data: Text) -> bytes:
    """A str as one byte a character; bytes as they are; nothing else."""
    if isinstance(data, str):
        raw = data.encode()
        return raw if len(raw) == len(data) else data.encode("latin-1", "replace")
    if isinstance(data, bytes):
        return bytes(data)
    raise TypeError(f"expected str or bytes, not {type(data).__name__}")


def _mode(mode: Text) -> bytes:
    raw = _bytes(mode)
    if b"\0" in raw:
        raise ValueError(f"the mode {mode!r} holds a NUL")
    return raw


def _refusal(result: int, call, raw: bytes, what: str = "data") -> Exception:
    """The exception for a negative result; `call(position)` runs the call
    again with a pointer for the position."""
    name, kind = _REASONS.get(result, ("refused", ValueError))
    message = _library.text(_library.reason, result)
    if not issubclass(kind, ValidationError):
        return kind(message)
    position = ctypes.c_int32(0)
    call(ctypes.byref(position))
    at = position.value or None
    if at is not None:
        message += f" (position {at}: {raw[at - 1:at]!r})"
    return kind(message, name, at)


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
    kelvorn.InvalidFormat: a byte is not a digit (position 9: b'a')
    >>> check_digit("luhn", "79927398a1", strict=False)
    '0'
    >>> check_digit("luhn", 7992739871)
    Traceback (most recent call last):
    TypeError: expected str or bytes, not int
    """
    # Kept thin: one dict look-up, one encode, one call, one tuple index.
    number = _numbers.get(scheme) or _number(scheme)
    if type(data) is str:
        raw = data.encode()
        if len(raw) != len(data):
            raw = data.encode("latin-1", "replace")
    elif type(data) is bytes:
        raw = data
    else:
        raw = _bytes(data)
    if mode is not None:
        mode = _mode(mode)
    reading = 0 if strict else 1
    try:
        result = _library.check(number, raw, len(raw), mode, reading, None)
    except ctypes.ArgumentError:
        raise InvalidLength("the data is longer than the library takes", "too_long") from None
    if result >= 0:
        return _CHARACTERS[result]
    raise _refusal(result, lambda at: _library.check(number, raw, len(raw), mode, reading, at), raw)


def complete(scheme: SchemeName, data: Text, mode: Optional[Text] = None, strict: bool = True) -> str:
    """``data`` with its check digit or character in its place.

    >>> complete("luhn", "7992739871")
    '79927398713'
    >>> complete("codabar", "A1234B")
    'A12345B'
    >>> complete("7CHK", "12345", mode="sr")
    '123453'
    """
    number = _number(scheme)
    raw = _bytes(data)
    mode = None if mode is None else _mode(mode)
    reading = 0 if strict else 1
    out = ctypes.create_string_buffer(len(raw) + 2)
    try:
        result = _library.complete(number, raw, len(raw), mode, reading, out, len(out), None)
    except ctypes.ArgumentError:
        raise InvalidLength("the data is longer than the library takes", "too_long") from None
    if result >= 0:
        return out.raw[:result].decode("latin-1")
    raise _refusal(result, lambda at: _library.complete(number, raw, len(raw), mode, reading, out, len(out), at),
                   raw)


def _verify(scheme: SchemeName, code: Text, mode: Optional[Text], strict: bool):
    number = _number(scheme)
    raw = _bytes(code)
    mode = None if mode is None else _mode(mode)
    reading = 0 if strict else 1
    try:
        result = _library.verify(number, raw, len(raw), mode, reading, None)
    except ctypes.ArgumentError:
        raise InvalidLength("the code is longer than the library takes", "too_long") from None
    return result, lambda at: _library.verify(number, raw, len(raw), mode, reading, at), raw


def validate(scheme: SchemeName, code: Text, mode: Optional[Text] = None, strict: bool = True) -> Text:
    """``code`` itself when it is a valid complete code; else raises a
    ``ValidationError`` that says why.

    >>> validate("luhn", "4111111111111111")
    '4111111111111111'
    >>> validate("luhn", "4111111111111112")
    Traceback (most recent call last):
    kelvorn.InvalidChecksum: the check digit or character is not the right one
    >>> validate("code39", "CODE39*")
    Traceback (most recent call last):
    kelvorn.InvalidFormat: a character is outside the scheme's character set (position 7: b'*')
    >>> validate("luhn", "5")
    Traceback (most recent call last):
    kelvorn.InvalidLength: the code is too short to hold data and a check character
    """
    result, call, raw = _verify(scheme, code, mode, strict)
    if result == 1:
        return code
    if result == 0:
        raise InvalidChecksum("the check digit or character is not the right one", "invalid_checksum")
    raise _refusal(result, call, raw)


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
    result, call, raw = _verify(scheme, code, mode, strict)
    if result == 1:
        return True
    if result == 0 or issubclass(_REASONS.get(result, ("", ValueError))[1], ValidationError):
        return False
    raise _refusal(result, call, raw)


def _chunks(items: Iterable[Text]):
    """Each chunk of items as one buffer of bytes and its lengths."""
    if not isinstance(items, (list, tuple)):
        items = list(items)
    for start in range(0, len(items), _CHUNK):
        chunk = items[start:start + _CHUNK]
        # The lengths as the library's int32_t array, packed in one call.
        lengths = struct.Struct(f"={len(chunk)}i").pack
        try:
            joined = "".join(chunk)
        except TypeError:
            raws = [_bytes(item) for item in chunk]
            yield start, chunk, b"".join(raws), lengths(*map(len, raws))
            continue
        raw = joined.encode()
        if len(raw) != len(joined):
            raw = joined.encode("latin-1", "replace")
        yield start, chunk, raw, lengths(*map(len, chunk))


def _many(function, number: int, items: Iterable[Text], mode: Optional[Text], strict: bool):
    """Runs a batch function over every chunk: each chunk's items, and the
    low byte of each result, which is all a result needs once no result in
    the chunk is negative."""
    mode = None if mode is None else _mode(mode)
    reading = 0 if strict else 1
    for start, chunk, raw, lengths in _chunks(items):
        count = len(chunk)
        if count == 0:
            continue
        results = array("i", bytes(4 * count))
        status = function(number, raw, lengths, count, mode, reading, (ctypes.c_int32 * count).from_buffer(results))
        if status < 0:
            raise _refusal(status, None, raw)
        as_bytes = memoryview(results).cast("B")
        yield start, chunk, results, as_bytes[_LOW_BYTE::4].tobytes(), as_bytes[3 - _LOW_BYTE::4].tobytes()


def check_digit_many(scheme: SchemeName, datas: Iterable[Text], mode: Optional[Text] = None,
                     strict: bool = True) -> List[str]:
    """``check_digit`` of each item, crossing into the library once for many
    items at a time. A refused item raises its error, with ``index`` set.

    >>> check_digit_many("luhn", ["7992739871", "411111111111111", b"1"])
    ['3', '1', '8']
    >>> check_digit_many("luhn", ["7992739871", "12x"])
    Traceback (most recent call last):
    kelvorn.InvalidFormat: a byte is not a digit (position 3: b'x')
    """
    number = _number(scheme)
    checks: List[str] = []
    for start, chunk, results, low, high in _many(_library.check_many, number, datas, mode, strict):
        if b"\xff" in high:  # a negative result: the item's own call says why
            index = high.index(b"\xff")
            try:
                check_digit(number, chunk[index], mode, strict)
            except ValidationError as error:
                error.index = start + index
                raise
        checks.extend(low.translate(_DIGITS_AS_TEXT).decode("latin-1"))
    return checks


def is_valid_many(scheme: SchemeName, codes: Iterable[Text], mode: Optional[Text] = None,
                  strict: bool = True) -> List[bool]:
    """``is_valid`` of each item, crossing into the library once for many
    items at a time.

    >>> is_valid_many("luhn", ["4111111111111111", "4111111111111112", "x"])
    [True, False, False]
    """
    number = _number(scheme)
    verdicts: List[bool] = []
    for _, _, results, low, _ in _many(_library.verify_many, number, codes, mode, strict):
        if (_BAD_MODE & 0xFF) in low and _BAD_MODE in results:
            raise ValueError(_library.text(_library.reason, _BAD_MODE))
        verdicts.extend(map(bool, low.translate(_VALID)))
    return verdicts


# A verdict's low byte: 1 for a valid code, anything else (0, or a negative
# reason's low byte) for one that is not.
_VALID = bytes(1 if value == 1 else 0 for value in range(256))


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
        for number in range(1, _library.scheme_count() + 1)
    ]


def library_version() -> str:
    """The version of the kelvorn_ext library loaded.

    >>> library_version() == __version__
    True
    """
    return _library.text(_library.version)
