"""What the modules shaped as python-stdnum's share. The library does the
work, through the package's own functions; these take stdnum's arguments
and give its kinds of answer."""
from functools import partial
from typing import Callable, Tuple

from . import _number
from . import compact as _compact
from . import format as _format
from . import is_valid as _is_valid
from . import validate as _validate

DIGITS = "0123456789"
ALPHANUMERIC = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def only_default(given: object, default: object, what: str) -> None:
    """Refuses an argument other than its default: each of the library's
    algorithms has one alphabet, or one table."""
    if given is not default and given != default:
        raise ValueError(f"kelvorn takes only the default {what}, {default!r}")


def pure_checksum(check: int, modulus: int, inverse_radix: int) -> int:
    """stdnum's checksum of a number under a pure ISO/IEC 7064 system, from
    the check the library computes for it as data. The check c completes a
    number of checksum s to a code of checksum s * r + c, which is 1 modulo
    m; so s = (1 - c) / r modulo m."""
    return (1 - check) * inverse_radix % modulus


def hybrid_checksum(check: int, modulus: int) -> int:
    """The same for a hybrid system M+1,M: the check c completes a number of
    checksum s to one of checksum ((s or M) * 2 mod (M+1) + c) mod M, which
    is 1; (s or M) * 2 mod (M+1) runs over 1 to M as s does, so it is
    (1 - c) mod M, read as M where that is 0."""
    doubled = (1 - check) % modulus or modulus
    # Halved modulo M+1: times (M+2)/2, the inverse of 2.
    return doubled * (modulus + 2) // 2 % (modulus + 1) % modulus


def verdicts(scheme: str, answer: Callable[[str], str] = lambda code: code
             ) -> Tuple[Callable[[str], bool], Callable[[str], str]]:
    """``is_valid`` and ``validate`` for one scheme: the package's own
    ``is_valid``, whose way to the library is the shortest, bound to the
    scheme; ``validate`` gives ``answer`` of a valid code (the code itself,
    or an identifier's compact form), and has the package explain a
    refusal."""
    is_valid = partial(_is_valid, scheme)

    def validate(code: str) -> str:
        if is_valid(code):
            return answer(code)
        return answer(_validate(scheme, code))  # raises, with the reason and position

    return is_valid, validate


def identifier(scheme: str) -> Tuple[Callable[[str], str], Callable[[str], bool], Callable[[str], str]]:
    """``compact``, ``is_valid`` and ``validate`` for an identifier: its
    separators and case are the library's to fold, and ``validate`` gives
    the compact form, as stdnum's does."""
    number = _number(scheme)  # found once: an int goes straight to the library

    def compact(text: str) -> str:
        return _compact(number, text)

    is_valid, validate = verdicts(scheme, compact)
    return compact, is_valid, validate


def printed(scheme: str) -> Callable[[str], str]:
    """``format`` for an identifier: its usual printed form."""
    number = _number(scheme)

    def format(text: str) -> str:  # noqa: A001 - stdnum's name
        return _format(number, text)

    return format
