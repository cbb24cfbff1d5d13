"""Freight container numbers (ISO 6346), shaped as python-stdnum's
``stdnum.iso6346``: the same functions, run by the library's ``iso6346``
row (an owner code of three letters, the category U, J or Z, six digits and
a check digit).

>>> from kelvorn import iso6346
>>> iso6346.validate("csqu3054383")
'CSQU3054383'
>>> iso6346.calc_check_digit("TASU117000")
'0'
>>> iso6346.is_valid("CSQU3054384")
False
>>> iso6346.format("tasu117 000 0")
'TASU 117000 0'
"""
from . import check_digit as _check_digit
from ._shaped import identifier, printed

__all__ = ["compact", "calc_check_digit", "validate", "is_valid", "format"]

_SCHEME = "iso6346"
_compact, _is_valid, _validate = identifier(_SCHEME)
_format = printed(_SCHEME)


def compact(number: str) -> str:
    """``number`` without its spaces and hyphens, in capitals."""
    return _compact(number)


def calc_check_digit(number: str) -> str:
    """The check digit to append to the owner code, category and serial
    number (the first 10 characters)."""
    return _check_digit(_SCHEME, number)


def validate(number: str) -> str:
    """The compact form of ``number`` when it is a valid container number;
    else raises a ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is a container number, separators aside, with its
    right check digit."""
    return _is_valid(number)


def format(number: str) -> str:  # noqa: A001 - stdnum's name
    """The number as it is painted on a container: owner code and category,
    serial number, check digit (``CSQU 305438 3``)."""
    return _format(number)
