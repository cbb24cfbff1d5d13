"""The package against the library it loads: tables of calls, the errors,
str and bytes, the batch forms against the single calls, and the Luhn and
Code 39 schemes against plain models in Python."""
import random

import pytest

import kelvorn

# (scheme, data, mode, strict, check digit or character, complete code)
CHECKS = [
    ("luhn", "7992739871", None, True, "3", "79927398713"),
    ("LUHN", "411111111111111", None, True, "1", "4111111111111111"),  # beyond the DLL's 12 digits
    (4, "7992739871", None, True, "3", "79927398713"),  # by ordinal
    ("check_digit_Loons", "7992739871", None, True, "3", "79927398713"),  # by export name
    ("luhn", "79927398a1", None, False, "0", "79927398a10"),  # laxly a letter counts as 0
    ("luhn", "", None, False, "0", "0"),
    ("7CHK", "12345", "sr", True, "3", "123453"),
    ("7CHK", "12345", b"dr", True, "4", "123454"),
    ("ean", "400638133393", None, True, "1", "4006381333931"),
    ("WM11", "11111111", None, True, "3", "111111113"),
    ("codabar", "A1234B", None, True, "5", "A12345B"),  # the check character before the stop
    ("codabar", "1", None, True, "+", "+1"),
    ("code39", "CODE39", None, True, "W", "CODE39W"),
    ("code39", "HELLO WORLD", None, True, ".", "HELLO WORLD."),
]


@pytest.mark.parametrize("scheme, data, mode, strict, check, code", CHECKS)
def test_check_digit_and_complete(scheme, data, mode, strict, check, code):
    for given in (data, data.encode()):
        assert kelvorn.check_digit(scheme, given, mode=mode, strict=strict) == check
        assert kelvorn.complete(scheme, given, mode=mode, strict=strict) == code
    assert kelvorn.is_valid(scheme, code, mode=mode, strict=strict)
    assert kelvorn.validate(scheme, code, mode=mode, strict=strict) == code
    assert kelvorn.validate(scheme, code.encode(), mode=mode, strict=strict) == code.encode()


# (call, scheme, text, strict, exception, reason, position)
REFUSALS = [
    (kelvorn.check_digit, "luhn", "79927398a1", True, kelvorn.InvalidFormat, "not_a_digit", 9),
    (kelvorn.check_digit, "luhn", "", True, kelvorn.InvalidLength, "empty", None),
    (kelvorn.check_digit, "WM11", "1" * 12, True, kelvorn.InvalidLength, "too_long", 12),
    (kelvorn.check_digit, "codabar", "A12*4B", False, kelvorn.InvalidFormat, "not_in_set", 4),
    (kelvorn.check_digit, "code39", "code39", True, kelvorn.InvalidFormat, "not_in_set", 1),
    (kelvorn.complete, "code39", "CODE*9", True, kelvorn.InvalidFormat, "not_in_set", 5),
    (kelvorn.validate, "luhn", "4111111111111112", True, kelvorn.InvalidChecksum, "invalid_checksum", None),
    (kelvorn.validate, "luhn", "5", True, kelvorn.InvalidLength, "too_short", None),
    (kelvorn.validate, "luhn", "411111111111111x", True, kelvorn.InvalidFormat, "not_a_digit", 16),
    # A character beyond U+00FF is no digit and in no set, at its own place.
    (kelvorn.check_digit, "luhn", "7992739\u20ac871", True, kelvorn.InvalidFormat, "not_a_digit", 8),
    (kelvorn.check_digit, "luhn", "799\u00e9", True, kelvorn.InvalidFormat, "not_a_digit", 4),
]


@pytest.mark.parametrize("call, scheme, text, strict, exception, reason, position", REFUSALS)
def test_refusals_say_why_and_where(call, scheme, text, strict, exception, reason, position):
    with pytest.raises(exception) as raised:
        call(scheme, text, strict=strict)
    assert isinstance(raised.value, kelvorn.ValidationError) and isinstance(raised.value, ValueError)
    assert (raised.value.reason, raised.value.position) == (reason, position)
    if call is kelvorn.validate:
        assert not kelvorn.is_valid(scheme, text, strict=strict)


def test_characters_beyond_latin1_count_as_no_digit_laxly():
    assert kelvorn.check_digit("luhn", "7992739\u20ac71", strict=False) == kelvorn.check_digit(
        "luhn", "7992739071", strict=False)


@pytest.mark.parametrize("not_text", [7992739871, bytearray(b"1"), memoryview(b"1"), None, ["1"], 1.5])
def test_only_str_and_bytes(not_text):
    for call in (kelvorn.check_digit, kelvorn.complete, kelvorn.is_valid, kelvorn.validate):
        with pytest.raises(TypeError):
            call("luhn", not_text)
    with pytest.raises(TypeError):
        kelvorn.check_digit_many("luhn", ["1", not_text])
    with pytest.raises(TypeError):
        kelvorn.is_valid_many("luhn", [not_text])
    if not_text is not None:  # None is no mode
        with pytest.raises(TypeError):
            kelvorn.check_digit("7CHK", "1", mode=not_text)


@pytest.mark.parametrize("call", [kelvorn.check_digit, kelvorn.complete, kelvorn.is_valid, kelvorn.validate,
                                  kelvorn.check_digit_many, kelvorn.is_valid_many])
def test_scheme_and_mode_mistakes_are_plain_value_errors(call):
    text = ["123"] if call in (kelvorn.check_digit_many, kelvorn.is_valid_many) else "123"
    for scheme, mode in [("no-such-scheme", None), (0, None), (13, None), ("7CHK", None), ("7CHK", "DR"),
                         ("7CHK", "dr\0"), ("luhn", "dr")]:
        with pytest.raises(ValueError) as raised:
            call(scheme, text, mode=mode)
        assert not isinstance(raised.value, kelvorn.ValidationError), (scheme, mode)
    with pytest.raises(TypeError):
        call(["luhn"], text)


def luhn(digits):
    total = 0
    for place, digit in enumerate(reversed(digits)):
        value = int(digit) * (2 if place % 2 == 0 else 1)
        total += value - 9 if value > 9 else value
    return str(-total % 10)


CODE39 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"


def code39(text):
    return CODE39[sum(CODE39.index(c) for c in text) % 43]


def test_against_plain_models_at_any_length():
    generator = random.Random(7)
    for _ in range(2000):
        digits = "".join(generator.choice("0123456789") for _ in range(generator.randrange(1, 60)))
        assert kelvorn.check_digit("luhn", digits) == luhn(digits)
        text = "".join(generator.choice(CODE39) for _ in range(generator.randrange(1, 60)))
        assert kelvorn.check_digit("code39", text) == code39(text)
        assert kelvorn.is_valid("code39", text + code39(text))


def test_batches_agree_with_single_calls():
    generator = random.Random(11)
    pool = "0123456789" * 5 + "x-AB $"
    items = ["".join(generator.choice(pool) for _ in range(generator.randrange(0, 20))) for _ in range(3000)]
    for scheme in ("luhn", "W12", "codabar", "code39"):
        for strict in (True, False):
            singles = []
            for item in items:
                try:
                    singles.append(kelvorn.check_digit(scheme, item, strict=strict))
                except kelvorn.ValidationError:
                    singles.append(None)
            accepted = [item for item, single in zip(items, singles) if single is not None]
            assert kelvorn.check_digit_many(scheme, accepted, strict=strict) == [s for s in singles if s is not None]
            assert kelvorn.is_valid_many(scheme, items, strict=strict) == [
                kelvorn.is_valid(scheme, item, strict=strict) for item in items]


def test_batches_take_bytes_mixed_lists_and_iterables():
    expected = ["3", "1", "8"]
    assert kelvorn.check_digit_many("luhn", [b"7992739871", b"411111111111111", b"1"]) == expected
    assert kelvorn.check_digit_many("luhn", ["7992739871", b"411111111111111", "1"]) == expected
    assert kelvorn.check_digit_many("luhn", (text for text in ["7992739871", "411111111111111", "1"])) == expected
    assert kelvorn.check_digit_many("7CHK", ["12345", "1"], mode="sr") == ["3", "6"]
    assert kelvorn.check_digit_many("luhn", []) == []
    assert kelvorn.is_valid_many("luhn", ()) == []
    assert kelvorn.is_valid_many("luhn", ["4111111111111111", "", "\u20ac"]) == [True, False, False]


def test_batches_cross_chunks_and_name_the_refused_item():
    count = 2 * 65536 + 5  # three chunks
    numbers = [str(100000 + i) for i in range(count)]
    checks = kelvorn.check_digit_many("luhn", numbers)
    assert len(checks) == count
    for index in (0, 65535, 65536, count - 1):
        assert checks[index] == luhn(numbers[index])
    assert kelvorn.is_valid_many("luhn", [n + c for n, c in zip(numbers, checks)]) == [True] * count
    numbers[65536 + 3] = "12a4"
    with pytest.raises(kelvorn.InvalidFormat) as raised:
        kelvorn.check_digit_many("luhn", numbers)
    assert (raised.value.index, raised.value.position) == (65536 + 3, 3)


def test_schemes_lists_the_library():
    listed = kelvorn.schemes()
    assert [scheme.ordinal for scheme in listed] == list(range(1, 13))
    assert len({scheme.tag for scheme in listed}) == 12
    assert {scheme.kind for scheme in listed} == {"digits", "digits with mode", "characters"}
    for scheme in listed:
        assert scheme.description
        mode = "dr" if scheme.kind == "digits with mode" else None
        data = "A1B" if scheme.tag == "M16" else "1"
        assert kelvorn.check_digit(scheme.tag, data, mode) == kelvorn.check_digit(scheme.ordinal, data, mode)
