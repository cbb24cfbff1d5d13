"""ISO/IEC 7064 MOD 97-10, shaped as python-stdnum's
``stdnum.iso7064.mod_97_10``: the same functions, run by the library's
``iso7064-97-10`` row.

>>> from kelvorn.iso7064 import mod_97_10
>>> mod_97_10.calc_check_digits("794")
'44'
>>> mod_97_10.validate("79444")
'79444'
>>> mod_97_10.checksum("79444")
1

The number's letters are capitals, each read as two digits (A = 10); its
check is two digits.
"""
from .. import check_digit as _check_digit
from .._shaped import pure_checksum, verdicts

__all__ = ["checksum", "calc_check_digits", "validate", "is_valid"]

_SCHEME = "iso7064-97-10"
_is_valid, _validate = verdicts(_SCHEME)


def checksum(number: str) -> int:
    """``number`` read as a number modulo 97, 1 for a valid number."""
    # Two check digits multiply the number by 100, which is 3 modulo 97;
    # 65 is its inverse.
    return pure_checksum(int(_check_digit(_SCHEME, number)), 97, 65)


def calc_check_digits(number: str) -> str:
    """The two check digits to append to ``number``."""
    return _check_digit(_SCHEME, number)


def validate(number: str) -> str:
    """``number`` itself when its check digits are right; else raises a
    ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is digits and capitals whose last two are their
    check digits."""
    return _is_valid(number)
