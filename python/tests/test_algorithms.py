"""The check-digit algorithms without an export, through the package: the
published examples, and agreement with python-stdnum both ways over random
data and corrupted codes (stdnum computes and kelvorn judges, and the
reverse)."""
import random

import pytest

import kelvorn

DIGITS = "0123456789"
ALPHANUMERIC = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"

# Scheme, data, check, complete code: the examples the standards and the
# algorithms' authors publish.
EXAMPLES = [
    ("verhoeff", "236", "3", "2363"),
    ("verhoeff", "12345", "1", "123451"),
    ("damm", "572", "4", "5724"),
    ("iso7064-11-2", "079", "X", "079X"),
    ("iso7064-11-2", "000000021825009", "7", "0000000218250097"),  # ORCID iD 0000-0002-1825-0097
    ("iso7064-11-2", "000000021694233", "X", "000000021694233X"),  # ORCID iD 0000-0002-1694-233X
    ("iso7064-11-10", "0794", "5", "07945"),
    ("iso7064-37-2", "G123489654321", "Y", "G123489654321Y"),
    ("iso7064-37-36", "A12425GABC1234002", "M", "A12425GABC1234002M"),
    ("iso7064-97-10", "794", "44", "79444"),
    ("iso7064-97-10", "370400440532013000DE", "89", "370400440532013000DE89"),  # IBAN DE89 3704 ..., rearranged
    ("mod11-x", "030640615", "2", "0306406152"),  # ISBN 0-306-40615-2
    ("mod11-x", "2434561", "X", "2434561X"),      # ISSN 2434-561X
    ("mod11-x", "0378595", "5", "03785955"),      # ISSN 0378-5955
]


@pytest.mark.parametrize("scheme, data, check, code", EXAMPLES)
def test_published_examples(scheme, data, check, code):
    assert kelvorn.check_digit(scheme, data) == check
    assert kelvorn.complete(scheme, data) == code
    assert kelvorn.complete(scheme, data.encode()) == code.encode()
    assert kelvorn.is_valid(scheme, code)
    assert kelvorn.check_digit_many(scheme, [data, data]) == [check, check]
    # Any other check is wrong.
    for other in ("0", "1", "X", "Z", "*", "00", "99"):
        if len(other) == len(check) and other != check:
            assert not kelvorn.is_valid(scheme, data + other)


@pytest.mark.parametrize("scheme, text, reason", [
    ("verhoeff", "12a", "not_a_digit"),
    ("damm", "", "empty"),
    ("iso7064-37-2", "ab", "not_in_set"),        # letters are upper case
    ("iso7064-37-2", "A-B", "not_in_set"),
    ("mod11-x", "1234567890", "too_long"),       # nine digits at most
])
def test_refused_data(scheme, text, reason):
    with pytest.raises(kelvorn.ValidationError) as raised:
        kelvorn.check_digit(scheme, text)
    assert raised.value.reason == reason


@pytest.mark.parametrize("scheme, code, reason", [
    ("iso7064-97-10", "79", "too_short"),        # two check digits and no data
    ("iso7064-97-10", "794X", "not_in_set"),
    ("mod11-x", "0306406152X", "too_long"),
    ("iso7064-11-2", "079Y", "not_in_set"),
])
def test_refused_codes(scheme, code, reason):
    with pytest.raises(kelvorn.ValidationError) as raised:
        kelvorn.validate(scheme, code)
    assert raised.value.reason == reason


def test_read_strictly_only():
    for call in (kelvorn.check_digit, kelvorn.complete, kelvorn.is_valid):
        with pytest.raises(ValueError) as raised:
            call("verhoeff", "236", strict=False)
        assert not isinstance(raised.value, kelvorn.ValidationError)


# The peer compared with, Debian's python3-stdnum, which the set-up script
# installs: a test, never a dependency of the package.
from stdnum import damm, isbn, issn, verhoeff  # noqa: E402
from stdnum.iso7064 import mod_11_2, mod_11_10, mod_37_2, mod_37_36, mod_97_10  # noqa: E402


def isbn10_check(data):
    return isbn._calc_isbn10_check_digit(data)


def issn_check(data):
    return issn.calc_check_digit(data)


# kelvorn's name, stdnum's calc, stdnum's validity test of a complete code,
# the data's alphabet and its lengths.
PEERS = [
    ("verhoeff", verhoeff.calc_check_digit, verhoeff.is_valid, DIGITS, range(1, 40)),
    ("damm", damm.calc_check_digit, damm.is_valid, DIGITS, range(1, 40)),
    ("iso7064-11-2", mod_11_2.calc_check_digit, mod_11_2.is_valid, DIGITS, range(1, 40)),
    ("iso7064-11-10", mod_11_10.calc_check_digit, mod_11_10.is_valid, DIGITS, range(1, 40)),
    ("iso7064-37-2", mod_37_2.calc_check_digit, mod_37_2.is_valid, ALPHANUMERIC, range(1, 40)),
    ("iso7064-37-36", mod_37_36.calc_check_digit, mod_37_36.is_valid, ALPHANUMERIC, range(1, 40)),
    ("iso7064-97-10", mod_97_10.calc_check_digits, mod_97_10.is_valid, ALPHANUMERIC, range(1, 40)),
    ("isbn-10-rule", isbn10_check, lambda code: isbn.is_valid(code) and len(code) == 10, DIGITS, [9]),
    ("issn-rule", issn_check, issn.is_valid, DIGITS, [7]),
]

ROUNDS = 10_000


def corrupted(code, alphabet, rng):
    """One error a person makes: a character changed, or two neighbours
    swapped."""
    chars = list(code)
    at = rng.randrange(len(chars))
    if rng.random() < 0.5 and len(chars) > 1:
        at = min(at, len(chars) - 2)
        chars[at], chars[at + 1] = chars[at + 1], chars[at]
    else:
        chars[at] = rng.choice(alphabet.replace(chars[at], "") or alphabet)
    return "".join(chars)


@pytest.mark.parametrize("name, calc, valid, alphabet, lengths", PEERS, ids=[peer[0] for peer in PEERS])
def test_agrees_with_stdnum(name, calc, valid, alphabet, lengths):
    rng = random.Random(name)
    lengths = list(lengths)
    datas = ["".join(rng.choice(alphabet) for _ in range(rng.choice(lengths))) for _ in range(ROUNDS)]
    # kelvorn computes, stdnum judges; and stdnum computes, kelvorn judges.
    ours = kelvorn.check_digit_many(name, datas)
    theirs = [calc(data) for data in datas]
    assert all(valid(data + check) for data, check in zip(datas, ours))
    assert kelvorn.is_valid_many(name, [data + check for data, check in zip(datas, theirs)]) == [True] * ROUNDS
    assert [(data, mine) for data, mine, peer in zip(datas, ours, theirs) if mine != peer] == []
    # Corrupted codes: the same verdict from both, but for one class, by
    # choice: MOD 97-10's check is two digits here, while stdnum reads a
    # letter in their place as two digits more and may find the number
    # valid (1TI32M7: ...M7 leaves 1).
    codes = [corrupted(data + check, alphabet + ("X" if "X" in check else ""), rng)
             for data, check in zip(datas, ours)]
    differ = [code for code, mine in zip(codes, kelvorn.is_valid_many(name, codes)) if mine != bool(valid(code))]
    if name == "iso7064-97-10":
        assert all(valid(code) and not code[-2:].isdigit() for code in differ), differ[:5]
    else:
        assert differ == []
