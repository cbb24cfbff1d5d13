"""The check-digit algorithms without an export, through the package: the
published examples, and agreement with python-stdnum both ways over random
data and corrupted codes (stdnum computes and kelvorn judges, and the
reverse)."""
import importlib
import random

import pytest
from cases import EXAMPLES, FACES, PRINTED, REFUSALS  # the cases every face is held to

import kelvorn

DIGITS = "0123456789"
ALPHANUMERIC = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


@pytest.mark.parametrize("scheme, data, check, code, mode", EXAMPLES)
def test_published_examples(scheme, data, check, code, mode):
    assert kelvorn.check_digit(scheme, data, mode) == check
    assert kelvorn.complete(scheme, data, mode) == code
    assert kelvorn.complete(scheme, data.encode("latin-1"), mode) == code.encode("latin-1")
    assert kelvorn.is_valid(scheme, code, mode)
    assert kelvorn.check_digit_many(scheme, [data, data], mode) == [check, check]
    # Any other check is wrong.
    for other in ("0", "1", "X", "Z", "*", "00", "99"):
        if len(other) == len(check) and other != check:
            assert not kelvorn.is_valid(scheme, data + other, mode)


@pytest.mark.parametrize("scheme, text, code, reason, position", REFUSALS)
def test_refusals(scheme, text, code, reason, position):
    with pytest.raises(kelvorn.ValidationError) as raised:
        if code:
            kelvorn.validate(scheme, text)
        else:
            kelvorn.check_digit(scheme, text)
    assert raised.value.reason == reason
    assert (raised.value.position or 0) == position


# The modules shaped as python-stdnum's, by the scheme they run.
MODULES = {"luhn": "luhn", "isbn": "isbn", "issn": "issn", "gtin": "ean", "lei": "lei", "iban": "iban"}


@pytest.mark.parametrize("scheme, text, code, reason, position, message, error", FACES)
def test_the_messages_of_every_face(scheme, text, code, reason, position, message, error):
    """The package and its stdnum-shaped module say what the library says:
    the same class, reason, place and sentence."""
    calls = [lambda t: kelvorn.validate(scheme, t)] if code else [lambda t: kelvorn.check_digit(scheme, t)]
    if code and scheme in MODULES:
        calls.append(importlib.import_module("kelvorn." + MODULES[scheme]).validate)
    for call in calls:
        for given in (text, text.encode("latin-1")):
            with pytest.raises(kelvorn.ValidationError) as raised:
                call(given)
            assert type(raised.value).__name__ == error
            assert raised.value.reason == (reason or "invalid_checksum")
            assert (raised.value.position or 0) == position
            assert str(raised.value) == message


@pytest.mark.parametrize("scheme, text, compacted, formatted", PRINTED)
def test_printed_forms(scheme, text, compacted, formatted):
    assert kelvorn.compact(scheme, text) == compacted
    assert kelvorn.format(scheme, text) == formatted


@pytest.mark.parametrize("scheme, text", [("card", "4111\u20ac1111"), ("isbn", "978030640615\u20ac"),
                                          ("iban", "DE89 3704 0044 0532 0130 0\u20ac"), ("luhn", "12\U0001F600"),
                                          ("code39", "AB\u0100")])
def test_printed_forms_hold_no_character_not_written(scheme, text):
    """A character beyond U+00FF is refused where it stands, as validate
    refuses it, never written as another."""
    with pytest.raises(kelvorn.ValidationError) as judged:
        kelvorn.validate(scheme, text)
    for call in (kelvorn.compact, kelvorn.format):
        with pytest.raises(kelvorn.ValidationError) as raised:
            call(scheme, text)
        assert (type(raised.value), raised.value.reason, raised.value.position, str(raised.value)) == \
            (type(judged.value), judged.value.reason, judged.value.position, str(judged.value))


def test_the_compact_form_of_a_text_of_a_gigabyte():
    """Room for twice the text would overflow the library's int32_t; a text
    within the library's limit is answered."""
    text = b"1" * 2**30
    assert kelvorn.compact("card", text) == text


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


# VINs have no module in stdnum: a model written from the published rule
# (transliteration, weights, the check in ninth place, 10 written X) judges
# them instead.
VIN_CHARACTERS = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ"
VIN_VALUES = dict(zip("ABCDEFGHJKLMNPRSTUVWXYZ", "12345678123457923456789"))
VIN_WEIGHTS = (8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2)


def vin_model(code):
    """Whether a code of 17 characters is a VIN with its right check."""
    if len(code) != 17 or any(c not in VIN_CHARACTERS for c in code) or code[8] not in DIGITS + "X":
        return False
    remainder = sum(int(VIN_VALUES.get(c, c)) * w for c, w in zip(code, VIN_WEIGHTS)) % 11
    return code[8] == ("X" if remainder == 10 else str(remainder))


def test_vins_agree_with_the_published_rule():
    rng = random.Random("vin")
    datas = ["".join(rng.choice(VIN_CHARACTERS) for _ in range(16)) for _ in range(ROUNDS)]
    codes = [kelvorn.complete("vin", data) for data in datas]
    assert all(vin_model(code) for code in codes)
    assert [code[:8] + code[9:] for code in codes] == datas
    # Every check a model's own remainder can give, X included.
    assert {code[8] for code in codes} == set(DIGITS + "X")
    # One error each, the check's place included; I, O and Q among the
    # characters tried.
    broken = [corrupted(code, VIN_CHARACTERS + "IOQX", rng) for code in codes]
    assert [code for code, mine in zip(broken, kelvorn.is_valid_many("vin", broken)) if mine != vin_model(code)] == []
