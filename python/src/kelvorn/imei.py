"""IMEIs, shaped as python-stdnum's ``stdnum.imei``: the same functions,
run by the library's ``imei`` row (15 digits, the last a Luhn check).

>>> from kelvorn import imei
>>> imei.validate("35-417803-685978-9")
'354178036859789'
>>> imei.is_valid("35-417803-685978-1")
False
"""
from ._shaped import identifier

__all__ = ["compact", "validate", "is_valid"]

_compact, _is_valid, _validate = identifier("imei")


def compact(number: str) -> str:
    """``number`` without its spaces and hyphens."""
    return _compact(number)


def validate(number: str) -> str:
    """The compact form of ``number`` when it is a valid IMEI of 15 digits;
    else raises a ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is an IMEI of 15 digits, separators aside, with its
    right check digit."""
    return _is_valid(number)
