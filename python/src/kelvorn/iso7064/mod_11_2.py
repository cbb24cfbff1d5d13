"""ISO/IEC 7064 MOD 11-2, shaped as python-stdnum's
``stdnum.iso7064.mod_11_2``: the same functions, run by the library's
``iso7064-11-2`` row.

>>> from kelvorn.iso7064 import mod_11_2
>>> mod_11_2.calc_check_digit("079")
'X'
>>> mod_11_2.validate("079X")
'079X'
>>> mod_11_2.checksum("079X")
1
"""
from .. import check_digit as _check_digit
from .._shaped import pure_checksum, verdicts

__all__ = ["checksum", "calc_check_digit", "validate", "is_valid"]

_SCHEME = "iso7064-11-2"
_is_valid, _validate = verdicts(_SCHEME)


def checksum(number: str) -> int:
    """``number`` read as a number modulo 11, 1 for a valid number."""
    if number[-1:] == "X":
        # X, 10, is the last character only; 9 and one more count the same.
        return (checksum(number[:-1] + "9") + 1) % 11
    check = _check_digit(_SCHEME, number)
    return pure_checksum(10 if check == "X" else int(check), 11, 6)


def calc_check_digit(number: str) -> str:
    """The check character, a digit or X, to append to ``number``."""
    return _check_digit(_SCHEME, number)


def validate(number: str) -> str:
    """``number`` itself when its check character is right; else raises a
    ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is digits and its right check character."""
    return _is_valid(number)
