"""CUSIPs, shaped as python-stdnum's ``stdnum.cusip``: the same functions,
run by the library's ``cusip`` row.

>>> from kelvorn import cusip
>>> cusip.validate("DUS0421C5")
'DUS0421C5'
>>> cusip.calc_check_digit("DUS0421C")
'5'
>>> cusip.is_valid("DUS0421CN")
False
>>> cusip.to_isin("91324PAE2")
'US91324PAE25'
"""
from . import check_digit as _check_digit
from . import complete as _complete
from ._shaped import identifier

__all__ = ["compact", "calc_check_digit", "validate", "is_valid", "to_isin"]

_SCHEME = "cusip"
_compact, _is_valid, _validate = identifier(_SCHEME)


def compact(number: str) -> str:
    """``number`` without its spaces and hyphens, in capitals."""
    return _compact(number)


def calc_check_digit(number: str) -> str:
    """The check digit to append to the CUSIP's first 8 characters."""
    return _check_digit(_SCHEME, number)


def validate(number: str) -> str:
    """The compact form of ``number`` when it is a valid CUSIP; else raises a
    ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is a CUSIP, separators aside, with its right check
    digit."""
    return _is_valid(number)


def to_isin(number: str) -> str:
    """The ISIN of a US security: US, the CUSIP and the ISIN's check digit.
    A CUSIP that is not valid is refused, as ``validate`` refuses it."""
    return _complete("isin", "US" + _validate(number))
