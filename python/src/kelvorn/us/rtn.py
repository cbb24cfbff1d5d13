"""US bank routing numbers, shaped as python-stdnum's ``stdnum.us.rtn``:
the same functions, run by the library's ``aba`` row.

>>> from kelvorn.us import rtn
>>> rtn.calc_check_digit("11100002")
'5'
>>> rtn.validate("111000025")
'111000025'
>>> rtn.is_valid("112000025")
False
"""
from .. import check_digit as _check_digit
from .._shaped import identifier

__all__ = ["compact", "calc_check_digit", "validate", "is_valid"]

_SCHEME = "aba"
_compact, _is_valid, _validate = identifier(_SCHEME)


def compact(number: str) -> str:
    """``number`` without its spaces and hyphens."""
    return _compact(number)


def calc_check_digit(number: str) -> str:
    """The check digit to append to the routing number's first 8 digits."""
    return _check_digit(_SCHEME, number)


def validate(number: str) -> str:
    """The compact form of ``number`` when it is a valid routing number; else
    raises a ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is a routing number of 9 digits, separators aside,
    with its right check digit."""
    return _is_valid(number)
