"""EAN, UPC and GTIN codes, shaped as python-stdnum's ``stdnum.ean``: the
same functions, run by the library's ``gtin`` row (8, 12, 13 or 14 digits).

>>> from kelvorn import ean
>>> ean.validate("978-0-471-11709-4")
'9780471117094'
>>> ean.calc_check_digit("400638133393")
'1'
>>> ean.is_valid("4006381333932")
False
"""
from . import check_digit as _check_digit
from ._shaped import identifier

__all__ = ["compact", "calc_check_digit", "validate", "is_valid"]

_SCHEME = "gtin"
_compact, _is_valid, _validate = identifier(_SCHEME)


def compact(number: str) -> str:
    """``number`` without its spaces and hyphens."""
    return _compact(number)


def calc_check_digit(number: str) -> str:
    """The check digit to append to ``number``, the code's 7, 11, 12 or 13
    digits before it."""
    return _check_digit(_SCHEME, number)


def validate(number: str) -> str:
    """The compact form of ``number`` when it is a valid GTIN; else raises a
    ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is a GTIN of 8, 12, 13 or 14 digits, separators
    aside, with its right check digit."""
    return _is_valid(number)
