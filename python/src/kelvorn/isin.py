"""ISINs, shaped as python-stdnum's ``stdnum.isin``: the same functions,
run by the library's ``isin`` row.

>>> from kelvorn import isin
>>> isin.validate("US0378331005")
'US0378331005'
>>> isin.calc_check_digit("US037833100")
'5'
>>> isin.is_valid("US0378331003")
False
>>> isin.from_natid("gb", "BYXJL75")
'GB00BYXJL758'
"""
from . import check_digit as _check_digit
from . import complete as _complete
from ._shaped import identifier

__all__ = ["compact", "calc_check_digit", "validate", "is_valid", "from_natid"]

_SCHEME = "isin"
_compact, _is_valid, _validate = identifier(_SCHEME)


def compact(number: str) -> str:
    """``number`` without its spaces and hyphens, in capitals."""
    return _compact(number)


def calc_check_digit(number: str) -> str:
    """The check digit to append to the ISIN's first 11 characters."""
    return _check_digit(_SCHEME, number)


def validate(number: str) -> str:
    """The compact form of ``number`` when it is a valid ISIN; else raises a
    ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is an ISIN, separators aside, with its right check
    digit."""
    return _is_valid(number)


def from_natid(country_code: str, number: str) -> str:
    """The ISIN of a national security identifier: the country code, the
    identifier with 0s before it to 9 characters, and the check digit."""
    return _complete(_SCHEME, _compact(country_code + _compact(number).rjust(9, "0")))
