"""ISO/IEC 7064 MOD 11,10, shaped as python-stdnum's
``stdnum.iso7064.mod_11_10``: the same functions, run by the library's
``iso7064-11-10`` row.

>>> from kelvorn.iso7064 import mod_11_10
>>> mod_11_10.calc_check_digit("0794")
'5'
>>> mod_11_10.validate("07945")
'07945'
>>> mod_11_10.checksum("07945")
1
"""
from .. import check_digit as _check_digit
from .._shaped import hybrid_checksum, verdicts

__all__ = ["checksum", "calc_check_digit", "validate", "is_valid"]

_SCHEME = "iso7064-11-10"
_is_valid, _validate = verdicts(_SCHEME)


def checksum(number: str) -> int:
    """The system's running value after all of ``number``, 1 for a valid
    number."""
    return hybrid_checksum(int(_check_digit(_SCHEME, number)), 10)


def calc_check_digit(number: str) -> str:
    """The check digit to append to ``number``."""
    return _check_digit(_SCHEME, number)


def validate(number: str) -> str:
    """``number`` itself when its check digit is right; else raises a
    ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is digits whose last is their check digit."""
    return _is_valid(number)
