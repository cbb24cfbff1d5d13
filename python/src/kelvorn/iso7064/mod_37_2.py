"""ISO/IEC 7064 MOD 37-2, shaped as python-stdnum's
``stdnum.iso7064.mod_37_2``: the same functions, run by the library's
``iso7064-37-2`` row.

>>> from kelvorn.iso7064 import mod_37_2
>>> mod_37_2.calc_check_digit("G123489654321")
'Y'
>>> mod_37_2.validate("G123489654321Y")
'G123489654321Y'
>>> mod_37_2.checksum("G123489654321Y")
1

Only the default alphabet, digits, capitals and ``*``, is taken.
"""
from .. import check_digit as _check_digit
from .._shaped import ALPHANUMERIC, only_default, pure_checksum, verdicts

__all__ = ["checksum", "calc_check_digit", "validate", "is_valid"]

_SCHEME = "iso7064-37-2"
_is_valid, _validate = verdicts(_SCHEME)
_ALPHABET = ALPHANUMERIC + "*"


def checksum(number: str, alphabet: str = _ALPHABET) -> int:
    """``number`` read as a number modulo 37, 1 for a valid number."""
    if alphabet is not _ALPHABET:  # the default: no call
        only_default(alphabet, _ALPHABET, "alphabet")
    if number[-1:] == "*":
        # *, 36, is the last character only; Z and one more count the same.
        return (checksum(number[:-1] + "Z") + 1) % 37
    return pure_checksum(_ALPHABET.index(_check_digit(_SCHEME, number)), 37, 19)


def calc_check_digit(number: str, alphabet: str = _ALPHABET) -> str:
    """The check character to append to ``number``."""
    if alphabet is not _ALPHABET:  # the default: no call
        only_default(alphabet, _ALPHABET, "alphabet")
    return _check_digit(_SCHEME, number)


def validate(number: str, alphabet: str = _ALPHABET) -> str:
    """``number`` itself when its check character is right; else raises a
    ``kelvorn.ValidationError`` that says why."""
    if alphabet is not _ALPHABET:  # the default: no call
        only_default(alphabet, _ALPHABET, "alphabet")
    return _validate(number)


def is_valid(number: str, alphabet: str = _ALPHABET) -> bool:
    """Whether ``number`` is digits and capitals and its right check
    character."""
    if alphabet is not _ALPHABET:  # the default: no call
        only_default(alphabet, _ALPHABET, "alphabet")
    return _is_valid(number)
