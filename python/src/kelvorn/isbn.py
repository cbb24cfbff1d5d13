"""ISBNs, shaped as python-stdnum's ``stdnum.isbn``: the same functions,
run by the library's ``isbn`` row (ISBN-10 or ISBN-13).

>>> from kelvorn import isbn
>>> isbn.validate("978-0-306-40615-7")
'9780306406157'
>>> isbn.validate("0-306-40615-2", convert=True)
'9780306406157'
>>> isbn.is_valid("0-306-40615-3")
False
>>> isbn.isbn_type("0-306-40615-2")
'ISBN10'

``format`` gives the compact form: the hyphens between an ISBN's parts
need the registration groups' ranges, which kelvorn does not hold.
"""
from typing import Optional

from . import complete as _complete
from ._shaped import identifier, printed

__all__ = ["compact", "validate", "is_valid", "format", "isbn_type"]

_compact, _is_valid, _validate = identifier("isbn")
_format = printed("isbn")


def _as_isbn13(code: str) -> str:
    # An ISBN-10 is an ISBN-13 under the prefix 978, with its own check.
    return _complete("isbn-13", "978" + code[:9]) if len(code) == 10 else code


def compact(number: str, convert: bool = False) -> str:
    """``number`` without its spaces and hyphens, in capitals; an ISBN-10 as
    an ISBN-13 with ``convert``."""
    code = _compact(number)
    return _as_isbn13(code) if convert else code


def validate(number: str, convert: bool = False) -> str:
    """The compact form of ``number`` when it is a valid ISBN-10 or ISBN-13
    (an ISBN-10 as an ISBN-13 with ``convert``); else raises a
    ``kelvorn.ValidationError`` that says why."""
    code = _validate(number)
    return _as_isbn13(code) if convert else code


def is_valid(number: str) -> bool:
    """Whether ``number`` is an ISBN-10 or ISBN-13, separators aside, with
    its right check."""
    return _is_valid(number)


def format(number: str, separator: str = "-", convert: bool = False) -> str:  # noqa: A001 - stdnum's name
    """``number`` as kelvorn prints it: compact, without hyphens."""
    code = _format(number)
    return _as_isbn13(code) if convert else code


def isbn_type(number: str) -> Optional[str]:
    """``"ISBN10"`` or ``"ISBN13"`` for a valid ISBN, else None."""
    if not _is_valid(number):
        return None
    return "ISBN10" if len(_compact(number)) == 10 else "ISBN13"
