"""IBANs, shaped as python-stdnum's ``stdnum.iban``: the same functions,
run by the library's ``iban`` row.

>>> from kelvorn import iban
>>> iban.validate("GR16 0110 1050 0000 1054 7023 795")
'GR1601101050000010547023795'
>>> iban.format("GR1601101050000010547023795")
'GR16 0110 1050 0000 1054 7023 795'
>>> iban.calc_check_digits("BExx435411161155")
'31'
>>> iban.is_valid("DE89 3704 0044 0532 0130 01")
False

The country code must be one the IBAN registry lists, and the BBAN of that
country's length and structure. No country's own BBAN rules are checked.
"""
from . import check_digit as _check_digit
from ._shaped import identifier, printed

__all__ = ["compact", "calc_check_digits", "validate", "is_valid", "format"]

_SCHEME = "iban"
_compact, _is_valid, _validate = identifier(_SCHEME)
_format = printed(_SCHEME)


def compact(number: str) -> str:
    """``number`` without its spaces, hyphens and dots, in capitals."""
    return _compact(number)


def calc_check_digits(number: str) -> str:
    """The two check digits for positions 3 and 4 of ``number``, a whole
    IBAN whose own check digits (any two characters) are passed over."""
    number = _compact(number)
    return _check_digit(_SCHEME, number[:2] + number[4:])


def validate(number: str, check_country: bool = True) -> str:
    """The compact form of ``number`` when it is a valid IBAN; else raises a
    ``kelvorn.ValidationError`` that says why, as ``kelvorn.validate``
    does: a character too few is an ``InvalidLength``, an unknown country
    an ``InvalidComponent`` (stdnum names wrong check digits first).
    ``check_country`` is taken for stdnum's callers and changes nothing:
    kelvorn checks no country's own BBAN rules."""
    return _validate(number)


def is_valid(number: str, check_country: bool = True) -> bool:
    """Whether ``number`` is an IBAN, separators aside, with its right check
    digits (``check_country`` as for ``validate``)."""
    return _is_valid(number)


def format(number: str, separator: str = " ") -> str:  # noqa: A001 - stdnum's name
    """``number`` as printed: groups of four characters, ``separator``
    between them."""
    formatted = _format(number)
    return formatted if separator == " " else formatted.replace(" ", separator)
