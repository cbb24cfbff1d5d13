"""ISO/IEC 7064 MOD 37,36, shaped as python-stdnum's
``stdnum.iso7064.mod_37_36``: the same functions, run by the library's
``iso7064-37-36`` row.

>>> from kelvorn.iso7064 import mod_37_36
>>> mod_37_36.calc_check_digit("A12425GABC1234002")
'M'
>>> mod_37_36.validate("A12425GABC1234002M")
'A12425GABC1234002M'
>>> mod_37_36.checksum("A12425GABC1234002M")
1

Only the default alphabet, digits and capitals, is taken.
"""
from .. import check_digit as _check_digit
from .._shaped import ALPHANUMERIC, hybrid_checksum, only_default, verdicts

__all__ = ["checksum", "calc_check_digit", "validate", "is_valid"]

_SCHEME = "iso7064-37-36"
_is_valid, _validate = verdicts(_SCHEME)


def checksum(number: str, alphabet: str = ALPHANUMERIC) -> int:
    """The system's running value after all of ``number``, 1 for a valid
    number."""
    if alphabet is not ALPHANUMERIC:  # the default: no call
        only_default(alphabet, ALPHANUMERIC, "alphabet")
    return hybrid_checksum(ALPHANUMERIC.index(_check_digit(_SCHEME, number)), 36)


def calc_check_digit(number: str, alphabet: str = ALPHANUMERIC) -> str:
    """The check character to append to ``number``."""
    if alphabet is not ALPHANUMERIC:  # the default: no call
        only_default(alphabet, ALPHANUMERIC, "alphabet")
    return _check_digit(_SCHEME, number)


def validate(number: str, alphabet: str = ALPHANUMERIC) -> str:
    """``number`` itself when its check character is right; else raises a
    ``kelvorn.ValidationError`` that says why."""
    if alphabet is not ALPHANUMERIC:  # the default: no call
        only_default(alphabet, ALPHANUMERIC, "alphabet")
    return _validate(number)


def is_valid(number: str, alphabet: str = ALPHANUMERIC) -> bool:
    """Whether ``number`` is digits and capitals whose last is their check
    character."""
    if alphabet is not ALPHANUMERIC:  # the default: no call
        only_default(alphabet, ALPHANUMERIC, "alphabet")
    return _is_valid(number)
