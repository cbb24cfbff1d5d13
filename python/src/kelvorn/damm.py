"""The Damm algorithm, shaped as python-stdnum's ``stdnum.damm``: the same
functions, run by the library's ``damm`` row.

>>> from kelvorn import damm
>>> damm.calc_check_digit("572")
'4'
>>> damm.validate("5724")
'5724'
>>> damm.checksum("5727")
9

Only the default table, Damm's own of order 10, is taken.
"""
from . import check_digit as _check_digit
from ._shaped import only_default, verdicts

__all__ = ["checksum", "calc_check_digit", "validate", "is_valid"]

_SCHEME = "damm"
_is_valid, _validate = verdicts(_SCHEME)


def checksum(number: str, table: None = None) -> int:
    """The interim digit after all of ``number``, 0 for a valid number."""
    if table is not None:  # the default: no call
        only_default(table, None, "table")
    # The table's diagonal is 0, so the check digit is the interim digit.
    return int(_check_digit(_SCHEME, number))


def calc_check_digit(number: str, table: None = None) -> str:
    """The check digit to append to ``number``."""
    if table is not None:  # the default: no call
        only_default(table, None, "table")
    return _check_digit(_SCHEME, number)


def validate(number: str, table: None = None) -> str:
    """``number`` itself when its check digit is right; else raises a
    ``kelvorn.ValidationError`` that says why."""
    if table is not None:  # the default: no call
        only_default(table, None, "table")
    return _validate(number)


def is_valid(number: str, table: None = None) -> bool:
    """Whether ``number`` is digits whose last is their Damm check digit."""
    if table is not None:  # the default: no call
        only_default(table, None, "table")
    return _is_valid(number)
