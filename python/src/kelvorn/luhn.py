"""The Luhn algorithm, shaped as python-stdnum's ``stdnum.luhn``: the same
functions, run by the library's ``luhn`` row.

>>> from kelvorn import luhn
>>> luhn.calc_check_digit("7992739871")
'3'
>>> luhn.validate("79927398713")
'79927398713'
>>> luhn.is_valid("79927398710")
False
>>> luhn.checksum("79927398710")
7

Only the default alphabet, the ten digits, is taken; a number of one digit
has no data before its check and is not valid.
"""
from . import check_digit as _check_digit
from ._shaped import DIGITS, only_default, verdicts

__all__ = ["checksum", "calc_check_digit", "validate", "is_valid"]

_SCHEME = "luhn"
_is_valid, _validate = verdicts(_SCHEME)


def checksum(number: str, alphabet: str = DIGITS) -> int:
    """The Luhn sum of ``number`` modulo 10, 0 for a valid number."""
    if alphabet is not DIGITS:  # the default: no call
        only_default(alphabet, DIGITS, "alphabet")
    # A 0 appended shifts the doubled places by one and adds nothing: the
    # check that completes it to a multiple of 10 is minus the sum.
    return -int(_check_digit(_SCHEME, number + "0")) % 10


def calc_check_digit(number: str, alphabet: str = DIGITS) -> str:
    """The check digit to append to ``number``."""
    if alphabet is not DIGITS:  # the default: no call
        only_default(alphabet, DIGITS, "alphabet")
    return _check_digit(_SCHEME, number)


def validate(number: str, alphabet: str = DIGITS) -> str:
    """``number`` itself when its check digit is right; else raises a
    ``kelvorn.ValidationError`` that says why."""
    if alphabet is not DIGITS:  # the default: no call
        only_default(alphabet, DIGITS, "alphabet")
    return _validate(number)


def is_valid(number: str, alphabet: str = DIGITS) -> bool:
    """Whether ``number`` is digits whose last is their Luhn check digit."""
    if alphabet is not DIGITS:  # the default: no call
        only_default(alphabet, DIGITS, "alphabet")
    return _is_valid(number)
