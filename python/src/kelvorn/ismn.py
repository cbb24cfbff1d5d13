"""ISMNs, shaped as python-stdnum's ``stdnum.ismn``: the same functions,
run by the library's ``ismn`` row (13 digits beginning 9790).

>>> from kelvorn import ismn
>>> ismn.validate("979-0-3452-4680-5")
'9790345246805'
>>> ismn.is_valid("9790060115614")
False
"""
from ._shaped import identifier

__all__ = ["compact", "validate", "is_valid"]

_compact, _is_valid, _validate = identifier("ismn")


def compact(number: str) -> str:
    """``number`` without its spaces and hyphens."""
    return _compact(number)


def validate(number: str) -> str:
    """The compact form of ``number`` when it is a valid ISMN of 13 digits;
    else raises a ``kelvorn.ValidationError`` that says why."""
    return _validate(number)


def is_valid(number: str) -> bool:
    """Whether ``number`` is an ISMN of 13 digits, separators aside, with its
    right check digit."""
    return _is_valid(number)
