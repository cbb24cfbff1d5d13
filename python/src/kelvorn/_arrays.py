"""The batch forms over numpy arrays and pandas Series, imported the first
time one is given: the package itself needs neither numpy nor pandas.

An array of fixed-width bytes (dtype ``S``) goes to the library as it lies
in memory, each item in its slot, ending at its first NUL (numpy pads with
NULs); an array of ``str`` (``U``, four bytes a character) is narrowed to
one byte a character a cache-sized block at a time, a character beyond
U+00FF or a NUL inside an item becoming a byte that is no digit and in no
set, as in the list forms; an array of objects, and a Series, go the way of
a list. The results come back as arrays, one byte an item from the library
to the answer.
"""
import functools
import importlib
import sys

import numpy

from . import _library

_kelvorn = importlib.import_module(__package__)

# A U array is narrowed this many bytes at a time, which stay in the cache
# between the narrowing and the library; an S array goes to the library this
# many items a call (its count is an int32_t).
_NARROWED_BYTES = 1 << 16
_ITEMS_A_CALL = 1 << 24

# validate_many's structured array: position 0 where none is given.
VERDICT = numpy.dtype([("valid", numpy.bool_), ("reason", numpy.uint8), ("position", numpy.int64)])


class _Given:
    """The items a batch form was given, and how to give the answers back
    in the same form: an array of the same shape, or a Series (a DataFrame
    for validate_many) with the same index."""

    def __init__(self, items):
        pandas = sys.modules.get("pandas")
        self.series = items if pandas is not None and isinstance(items, pandas.Series) else None
        if self.series is not None:
            values = items.to_numpy()
        else:
            values = items
        self.shape = values.shape
        flat = values.reshape(-1)
        kind = flat.dtype.kind
        if kind in "SU":
            if not flat.dtype.isnative:
                flat = flat.astype(flat.dtype.newbyteorder("="))
            self.array = numpy.ascontiguousarray(flat)
            self.list = None
            if self.array.dtype.itemsize > _kelvorn._LONGEST:
                raise ValueError(f"items of {self.array.dtype.itemsize:,} bytes are longer than the library takes")
        elif kind == "O":
            self.array = None
            self.list = flat.tolist()
        else:
            raise TypeError(f"expected an array of str or bytes items (dtype S, U or object), not {flat.dtype}")
        self.count = flat.size

    def _refuse_missing(self) -> None:
        """A Series with a missing value (None, NaN, NA) is refused by the
        first one's index. Looked for only once an item has been refused as
        no text, which keeps the common case quick."""
        if self.series is None:
            return
        missing = numpy.asarray(self.series.isna(), dtype=bool)
        if missing.any():
            first = int(missing.argmax())
            raise TypeError(f"expected str or bytes items; the Series has a missing value "
                            f"({self.series.iloc[first]!r}) at index {self.series.index[first]!r}") from None

    def item(self, index: int):
        """An item as the list forms take it: bytes or str, up to its first
        NUL for an S array, without the NULs that pad it for a U array."""
        if self.list is not None:
            return self.list[index]
        item = self.array[index].item()
        return item.split(b"\0", 1)[0] if isinstance(item, bytes) else item

    def results(self, function, number: int, mode, reading: int):
        """The library's result for each item as a signed byte: `function`
        is kelvorn_check or kelvorn_verify's form for fixed-width items,
        or, for a list, their joined and lengths forms."""
        results = numpy.empty(self.count, dtype=numpy.int8)
        if self.list is not None:
            joined, many = function
            try:
                for run in _kelvorn._runs(joined, many, number, self.list, mode, reading):
                    part = results[run.start:run.start + len(run.items)]
                    part[:] = numpy.frombuffer(run.results, dtype=numpy.int8)
                    if run.lengths is not None:  # an item too long for the library
                        part[numpy.frombuffer(run.lengths, dtype=numpy.int32) < 0] = _kelvorn._TOO_LONG
            except TypeError:
                self._refuse_missing()
                raise
            return results
        array = self.array
        if self.count == 0:
            return results
        # Items of no characters, U0's as S0's, are read in place: their
        # slots take no bytes.
        if array.dtype.kind == "S" or array.dtype.itemsize == 0:
            width = array.dtype.itemsize
            base = array.ctypes.data
            for start in range(0, self.count, _ITEMS_A_CALL):
                count = min(_ITEMS_A_CALL, self.count - start)
                _called(function(number, base + start * width, width, count, mode, reading,
                                 results.ctypes.data + start))
            return results
        # A U array: its characters as four-byte numbers, one row an item,
        # made one byte each (the byte 0xFF for any beyond U+00FF) a block at
        # a time.
        width = array.dtype.itemsize // 4
        characters = array.view(numpy.uint32).reshape(self.count, width)
        step = max(1, _NARROWED_BYTES // width)
        narrowed = numpy.empty((min(step, self.count), width), dtype=numpy.uint8)
        for start in range(0, self.count, step):
            block = characters[start:start + step]
            into = narrowed[:len(block)]
            if block.max() <= 0xFF:  # the common case, a plain copy
                numpy.copyto(into, block, casting="unsafe")
            else:
                numpy.minimum(block, 0xFF, out=into, casting="unsafe")
            # A NUL inside an item (not one of those that pad it) is one of
            # its characters, as in the list forms: made the byte 0xFF, which
            # no position takes, so that the library's read does not end
            # there. An item has one where a NUL comes before a character
            # that is not; its NULs after its last such character pad it.
            # (numpy.char.str_len would say where each item ends, at ten
            # times the cost of the pass over the block.)
            present = into != 0
            inner = numpy.flatnonzero((~present[:, :-1] & present[:, 1:]).any(axis=1))
            for row in inner:
                characters_of_item = into[row, :numpy.flatnonzero(present[row])[-1]]
                characters_of_item[characters_of_item == 0] = 0xFF
            _called(function(number, into.ctypes.data, width, len(block), mode, reading,
                             results.ctypes.data + start))
        return results

    def give(self, answers, frame: bool = False):
        """Answers for the flat items, in the form the items came."""
        if self.series is None:
            return answers.reshape(self.shape)
        pandas = sys.modules["pandas"]
        if frame:
            columns = {name: answers[name] for name in answers.dtype.names}
            # Reasons by name, as the list form gives them: a categorical,
            # a byte a row still; a valid code's is missing (NaN), as None.
            columns["reason"] = pandas.Categorical.from_codes(columns["reason"].astype(numpy.int16) - 1,
                                                              categories=_REASON_NAMES)
            return pandas.DataFrame(columns, index=self.series.index)
        return pandas.Series(answers, index=self.series.index, name=self.series.name)


def _called(status: int) -> None:
    if status < 0:
        raise ValueError(_kelvorn._REASONS[status][2])


def _fixed_or_listed(given: _Given, fixed, joined, many):
    return (joined, many) if given.list is not None else fixed


def _refusals(given: _Given, results, function, number: int, mode, reading: int, offsets):
    """The exception for each refused item at the offsets, found by its own
    call."""
    for offset in offsets:
        offset = int(offset)
        yield offset, _kelvorn._refused(function, number, given.item(offset), int(results[offset]), mode, reading,
                                        offset)


@functools.lru_cache(maxsize=None)
def _texts(objects: bool, two_digits: bool):
    """Each result byte's check as text: a digit, the check character, or
    two check digits; for a refusal b"" (None for objects)."""
    # Two check digits are 00 to 99: no byte above gives any.
    texts = [None if value >= (100 if two_digits else 0x80) else f"{value:02d}" if two_digits
             else _kelvorn._CHARACTERS[value] for value in range(256)]
    if objects:
        return numpy.array(texts, dtype=object)
    encoded = [b"" if text is None else text.encode("latin-1") for text in texts]
    return numpy.array(encoded, dtype=f"S{max(map(len, encoded))}")


def check_digit_many(number: int, items, mode, reading: int, errors: str):
    given = _Given(items)
    results = given.results(_fixed_or_listed(given, _library.check_fixed, _library.check_joined,
                                             _library.check_many), number, mode, reading)
    refused = numpy.flatnonzero(results < 0)
    if refused.size:
        # The first refusal raises; with errors="none" only the first about
        # the call (a mode), which every item has.
        if errors == "none":
            reasons = results[refused]
            about_the_call = [value for value in numpy.unique(reasons) if not _kelvorn._about_the_data(int(value))]
            refused = refused[numpy.isin(reasons, about_the_call)]
        for _, error in _refusals(given, results, _library.check, number, mode, reading, refused[:1]):
            raise error
    return given.give(numpy.take(_texts(given.series is not None, number in _kelvorn._TWO_DIGITS),
                                       results.view(numpy.uint8)))


def is_valid_many(number: int, items, mode, reading: int):
    given = _Given(items)
    results = given.results(_fixed_or_listed(given, _library.verify_fixed, _library.verify_joined,
                                             _library.verify_many), number, mode, reading)
    for refusal in _kelvorn._ABOUT_THE_CALL:
        if (results == refusal).any():
            raise ValueError(_kelvorn._REASONS[refusal][2])
    return given.give(results == 1)


# A verdict's byte as a reason's number in REASONS: a valid code none, an
# invalid one a wrong check, a refusal about the data its own (found again
# by the refused item's own call, which also gives its position).
_CODES = {name: code for code, name in _kelvorn.REASONS.items()}
_REASON_NAMES = [_kelvorn.REASONS[code] for code in range(1, len(_kelvorn.REASONS))]
_REASON_OF_BYTE = numpy.array([_CODES[None] if value == 1 else _CODES["invalid_checksum"] for value in range(256)],
                              dtype=numpy.uint8)


def validate_many(number: int, items, mode, reading: int):
    given = _Given(items)
    results = given.results(_fixed_or_listed(given, _library.verify_fixed, _library.verify_joined,
                                             _library.verify_many), number, mode, reading)
    verdicts = numpy.zeros(given.count, dtype=VERDICT)
    verdicts["valid"] = results == 1
    verdicts["reason"] = numpy.take(_REASON_OF_BYTE, results.view(numpy.uint8))
    refused = numpy.flatnonzero(results < 0)
    for offset, error in _refusals(given, results, _library.verify, number, mode, reading, refused):
        if not isinstance(error, _kelvorn.ValidationError):
            raise error
        verdicts["reason"][offset] = _CODES[error.reason]
        verdicts["position"][offset] = error.position or 0
    return given.give(verdicts, frame=True)
