"""SEDOLs, shaped as python-stdnum's ``stdnum.gb.sedol``: the same
functions, run by the library's ``sedol`` row.

>>> from kelvorn.gb import sedol
>>> sedol.validate("B15KXQ8")
'B15KXQ8'
>>> sedol.calc_check_digit("B15KXQ")
'8'
>>> sedol.is_valid("B15KXQ7")
False
>>> sedol.to_isin("B15KXQ8")
'GB00B15KXQ89'
"""
from .. import check_digit as _check_digit
from .. import complete as _complete
from .._shaped import identifier

__all__ = ["compact", "calc_check_digit", "validate", "is_valid", "to_isin"]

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


def to_isin(number: str) -> str:
    """The ISIN of a security the SEDOL names: GB00, the SEDOL and the
    ISIN's check digit.
    A SEDOL that is not valid is refused, as ``validate`` refuses it."""
    return _complete("isin", "GB00" + _validate(number))
