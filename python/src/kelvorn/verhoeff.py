"""The Verhoeff algorithm, shaped as python-stdnum's ``stdnum.verhoeff``:
the same functions, run by the library's ``verhoeff`` row.

>>> from kelvorn import verhoeff
>>> verhoeff.calc_check_digit("236")
'3'
>>> verhoeff.validate("2363")
'2363'
>>> verhoeff.checksum("2364")
1
"""
from . import check_digit as _check_digit
from ._shaped import verdicts

__all__ = ["checksum", "calc_check_digit", "validate", "is_valid"]

_SCHEME = "verhoeff"
_is_valid, _validate = verdicts(_SCHEME)

# Seven digits that the permutation takes to 0 at places 1 to 7 from the
# right: appended, they add nothing to the product and put the number's own
# digits where the permutation, of order 8, treats them as from place 0.
_NEUTRAL = "1589427"
# Each element's inverse in the dihedral group of order 10.
_INVERSE = (0, 4, 3, 2, 1, 5, 6, 7, 8, 9)


def checksum(number: str) -> int:
    """The Verhoeff product over ``number``, 0 for a valid number."""
    # The check that the library computes is the inverse of the product.
    return _INVERSE[int(_check_digit(_SCHEME, number + _NEUTRAL))]


def calc_check_digit(number: str) -> str:
    """The check digit to append to ``number``."""
    return _check_digit(_SCHEME, number)


def validate(number: str) -> str:
    """``number`` itself when its check digit is right; else raises a
    ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is digits whose last is their Verhoeff check digit."""
    return _is_valid(number)
