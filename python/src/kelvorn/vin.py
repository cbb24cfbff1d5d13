"""Vehicle identification numbers, run by the library's ``vin`` row: 17
digits and letters but I, O and Q, the ninth the check digit (``X`` for
10), as North American and Chinese VINs carry it. VINs of other regions
need carry none: there the ninth character is the maker's, and such a VIN
is refused here at position 9. python-stdnum has no VIN module; the
functions are those of its other modules.

>>> from kelvorn import vin
>>> vin.validate("1m8gdm9axkp042788")
'1M8GDM9AXKP042788'
>>> vin.calc_check_digit("1M8GDM9AKP042788")
'X'
>>> vin.is_valid("1HGCM82643A004352")
False
"""
from . import check_digit as _check_digit
from ._shaped import identifier

__all__ = ["compact", "calc_check_digit", "validate", "is_valid"]

_SCHEME = "vin"
_compact, _is_valid, _validate = identifier(_SCHEME)


def compact(number: str) -> str:
    """``number`` without its spaces and hyphens, in capitals."""
    return _compact(number)


def calc_check_digit(number: str) -> str:
    """The check digit of the 16 characters around it: a VIN without its
    ninth character."""
    return _check_digit(_SCHEME, number)


def validate(number: str) -> str:
    """The compact form of ``number`` when it is a valid VIN; else raises a
    ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is a VIN, separators aside, with its right check
    digit in ninth place."""
    return _is_valid(number)
