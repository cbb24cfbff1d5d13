"""Legal Entity Identifiers, shaped as python-stdnum's ``stdnum.lei``: the
same functions, run by the library's ``lei`` row.

>>> from kelvorn import lei
>>> lei.validate("213800KUD8LAJWSQ9D15")
'213800KUD8LAJWSQ9D15'
>>> lei.is_valid("213800KUD8LXJWSQ9D15")
False
"""
from ._shaped import identifier

__all__ = ["compact", "validate", "is_valid"]

_compact, _is_valid, _validate = identifier("lei")


def compact(number: str) -> str:
    """``number`` without its spaces and hyphens, in capitals."""
    return _compact(number)


def validate(number: str) -> str:
    """The compact form of ``number`` when it is a valid LEI; else raises a
    ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is a LEI, separators aside, with its right check
    digits."""
    return _is_valid(number)
