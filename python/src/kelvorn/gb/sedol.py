"""SEDOLs, shaped as python-stdnum's ``stdnum.gb.sedol``: the same
functions, run by the library's ``sedol`` row.

>>> from kelvorn.gb import sedol
>>> sedol.validate("B15KXQ8")
'B15KXQ8'
>>> sedol.calc_check_digit("B15KXQ")
'8'
>>> sedol.is_valid("B15KXQ7")
False
"""
from .. import check_digit as _check_digit
from .._shaped import identifier

__all__ = ["compact", "calc_check_digit", "validate", "is_valid"]

_SCHEME = "sedol"
_compact, _is_valid, _validate = identifier(_SCHEME)


def compact(number: str) -> str:
    """``number`` without its spaces and hyphens, in capitals."""
    return _compact(number)


def calc_check_digit(number: str) -> str:
    """The check digit to append to the SEDOL's first 6 characters."""
    return _check_digit(_SCHEME, number)


def validate(number: str) -> str:
    """The compact form of ``number`` when it is a valid SEDOL; else raises a
    ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is a SEDOL, separators aside, with its right check
    digit."""
    return _is_valid(number)
