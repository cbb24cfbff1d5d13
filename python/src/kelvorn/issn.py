"""ISSNs, shaped as python-stdnum's ``stdnum.issn``: the same functions,
run by the library's ``issn`` row.

>>> from kelvorn import issn
>>> issn.validate("0024-9319")
'00249319'
>>> issn.calc_check_digit("0024931")
'9'
>>> issn.format("00249319")
'0024-9319'
>>> issn.to_ean("0264-3596")
'9770264359008'
"""
from . import check_digit as _check_digit
from . import complete as _complete
from ._shaped import identifier, printed

__all__ = ["compact", "calc_check_digit", "validate", "is_valid", "format", "to_ean"]

_SCHEME = "issn"
_compact, _is_valid, _validate = identifier(_SCHEME)
_format = printed(_SCHEME)


def compact(number: str) -> str:
    """``number`` without its spaces and hyphens, in capitals."""
    return _compact(number)


def calc_check_digit(number: str) -> str:
    """The check character, a digit or X, to append to the ISSN's first 7
    digits."""
    return _check_digit(_SCHEME, number)


def validate(number: str) -> str:
    """The compact form of ``number`` when it is a valid ISSN; else raises a
    ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is an ISSN, separators aside, with its right check
    character."""
    return _is_valid(number)


def format(number: str) -> str:  # noqa: A001 - stdnum's name
    """``number`` as printed: ``NNNN-NNNN``."""
    return _format(number)


def to_ean(number: str, issue_code: str = "00") -> str:
    """The EAN-13 of a valid ISSN: 977, its first 7 digits, the issue code
    and the EAN's check digit."""
    return _complete("gtin-13", "977" + _validate(number)[:-1] + issue_code)
