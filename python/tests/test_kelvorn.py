"""The package against the library it loads: tables of calls, the errors,
str and bytes, the batch forms against the single calls, and the Luhn and
Code 39 schemes against plain models in Python."""
import copy
import functools
import itertools
import multiprocessing
import pickle
import random
import tracemalloc
from concurrent.futures import ProcessPoolExecutor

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
    for given, completed in ((data, code), (data.encode(), code.encode())):
        assert kelvorn.check_digit(scheme, given, mode=mode, strict=strict) == check
        assert kelvorn.complete(scheme, given, mode=mode, strict=strict) == completed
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
    # A character beyond U+00FF, or a lone surrogate (from surrogateescape:
    # file names, argv), is no digit and in no set, at its own place.
    (kelvorn.check_digit, "luhn", "7992739\u20ac871", True, kelvorn.InvalidFormat, "not_a_digit", 8),
    (kelvorn.check_digit, "luhn", "799\u00e9", True, kelvorn.InvalidFormat, "not_a_digit", 4),
    (kelvorn.check_digit, "luhn", "7992\udc80", True, kelvorn.InvalidFormat, "not_a_digit", 5),
    (kelvorn.validate, "ean", "\uff14006381333931", True, kelvorn.InvalidFormat, "not_a_digit", 1),
    (kelvorn.complete, "luhn", "12\ud800", True, kelvorn.InvalidFormat, "not_a_digit", 3),
    (kelvorn.check_digit, "codabar", "A1\udcff4B", False, kelvorn.InvalidFormat, "not_in_set", 3),
    (kelvorn.validate, "code39", "CODE\u263a9W", True, kelvorn.InvalidFormat, "not_in_set", 5),
    (kelvorn.complete, "code39", "\U0001f600", False, kelvorn.InvalidFormat, "not_in_set", 1),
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
    for other in ("\u20ac", "\udc80", "\U0001f600"):
        assert kelvorn.check_digit("luhn", f"7992739{other}71", strict=False) == kelvorn.check_digit(
            "luhn", "7992739071", strict=False)


# (call, text, message): the caller's own character and unit in the message.
MESSAGES = [
    (kelvorn.check_digit, "79927398a1", '"a" at position 9 is not a digit'),
    (kelvorn.check_digit, b"79927398a1", '"a" at position 9 is not a digit'),
    (kelvorn.validate, "\uff14006381333931", '"\uff14" at position 1 is not a digit'),
    (kelvorn.complete, "7992\udc80", '"\\udc80" at position 5 is not a digit'),
    (kelvorn.check_digit, "12\xe9", '"\xe9" at position 3 is not a digit'),
    (kelvorn.check_digit, b"12\xe9", '"\\xE9" at position 3 is not a digit'),
    (kelvorn.check_digit, "12\\", '"\\\\" at position 3 is not a digit'),
]


@pytest.mark.parametrize("call, text, message", MESSAGES)
def test_messages_show_the_callers_own_character(call, text, message):
    with pytest.raises(kelvorn.InvalidFormat) as raised:
        call("ean" if call is kelvorn.validate else "luhn", text)
    assert str(raised.value) == message


# (scheme, data, complete code): laxly, the caller's own text comes back,
# with the check in its place, whatever the characters the library saw.
OWN_TEXT = [
    ("luhn", "12\u06634", "12\u066347"),
    ("luhn", "\udc801", "\udc8018"),
    ("luhn", "\u00e91", "\u00e918"),
    ("luhn", b"\xe91", b"\xe918"),
    ("luhn", "\U0001f600\U0001f600", "\U0001f600\U0001f6000"),
    ("7CHK", "\u20ac2345", "\u20ac23457"),  # as "02345"
]


@pytest.mark.parametrize("scheme, data, code", OWN_TEXT)
def test_complete_returns_the_callers_own_text(scheme, data, code):
    mode = "sr" if scheme == "7CHK" else None
    assert kelvorn.complete(scheme, data, mode=mode, strict=False) == code
    assert kelvorn.is_valid(scheme, code, mode=mode, strict=False)


SINGLES = [kelvorn.check_digit, kelvorn.complete, kelvorn.is_valid, kelvorn.validate]
BATCHES = [kelvorn.check_digit_many, kelvorn.is_valid_many, kelvorn.validate_many]


@pytest.mark.parametrize("not_text", [7992739871, bytearray(b"1"), memoryview(b"1"), None, ["1"], 1.5])
def test_only_str_and_bytes(not_text):
    for call in SINGLES:
        with pytest.raises(TypeError):
            call("luhn", not_text)
    for call in BATCHES:
        with pytest.raises(TypeError):
            call("luhn", ["1", not_text])
        with pytest.raises(TypeError):
            call("luhn", [not_text], errors="none") if call is kelvorn.check_digit_many else call("luhn", [not_text])
    if not_text is not None:  # None is no mode
        with pytest.raises(TypeError):
            kelvorn.check_digit("7CHK", "1", mode=not_text)


@pytest.mark.parametrize("call", [kelvorn.check_digit, kelvorn.complete, kelvorn.is_valid, kelvorn.validate,
                                  kelvorn.check_digit_many, kelvorn.is_valid_many])
def test_scheme_and_mode_mistakes_are_plain_value_errors(call):
    text = ["123"] if call in (kelvorn.check_digit_many, kelvorn.is_valid_many) else "123"
    for scheme, mode in [("no-such-scheme", None), (0, None), (99, None), ("7CHK", None), ("7CHK", "DR"),
                         ("7CHK", "dr\0"), ("luhn", "dr"), ("damm", "dr")]:
        with pytest.raises(ValueError) as raised:
            call(scheme, text, mode=mode)
        assert not isinstance(raised.value, kelvorn.ValidationError), (scheme, mode)
    with pytest.raises(TypeError):
        call(["luhn"], text)


@pytest.mark.parametrize("scheme", [True, False, 4.0, 1.5, None, ["luhn"], bytearray(b"luhn"), 4j])
def test_a_scheme_is_named_by_str_bytes_or_int_alone(scheme):
    kelvorn.check_digit(1, "1", "dr")  # ordinals asked for first must not let True or 1.0 through
    kelvorn.check_digit(4, "1")
    for call in SINGLES:
        with pytest.raises(TypeError):
            call(scheme, "1")
    for call in BATCHES:
        with pytest.raises(TypeError):
            call(scheme, ["1"])


@pytest.mark.parametrize("items", ["7992739871", b"7992739871", "", 7992739871, None])
def test_a_batch_takes_an_iterable_of_items_not_one_text(items):
    for call in BATCHES:
        with pytest.raises(TypeError):
            call("luhn", items)


def test_the_name_cache_stays_small():
    name = "check_digit_loons"
    for casing in itertools.islice(itertools.product(*[(c.lower(), c.upper()) for c in name]), 3000):
        assert kelvorn.check_digit("".join(casing), "7992739871") == "3"
        assert kelvorn.check_digit("".join(casing).encode(), "7992739871") == "3"
    assert len(kelvorn._names) <= kelvorn._NAMES_KEPT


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


def single_verdict(scheme, code, strict):
    try:
        kelvorn.validate(scheme, code, strict=strict)
    except kelvorn.ValidationError as error:
        return kelvorn.Verdict(False, error.reason, error.position)
    return kelvorn.Verdict(True, None, None)


def single_check(scheme, data, strict):
    try:
        return kelvorn.check_digit(scheme, data, strict=strict)
    except kelvorn.ValidationError:
        return None


def dirty_items(seed, count):
    """Codes and data, clean and not: letters, spaces, empty ones, characters
    beyond U+00FF and lone surrogates, str and bytes."""
    generator = random.Random(seed)
    pool = "0123456789" * 5 + "x-AB $\u20ac\udc80\u00e9"
    items = ["".join(generator.choice(pool) for _ in range(generator.randrange(0, 20))) for _ in range(count)]
    return [item.encode("latin-1", "replace") if generator.random() < 0.2 else item for item in items]


def test_batches_agree_with_single_calls():
    items = dirty_items(11, 3000)
    for scheme in ("luhn", "W12", "codabar", "code39"):
        for strict in (True, False):
            checks = [single_check(scheme, item, strict) for item in items]
            assert kelvorn.check_digit_many(scheme, items, strict=strict, errors="none") == checks
            accepted = [item for item, check in zip(items, checks) if check is not None]
            assert kelvorn.check_digit_many(scheme, accepted, strict=strict) == [c for c in checks if c is not None]
            verdicts = [single_verdict(scheme, item, strict) for item in items]
            assert kelvorn.validate_many(scheme, items, strict=strict) == verdicts
            assert kelvorn.is_valid_many(scheme, items, strict=strict) == [v.valid for v in verdicts]
            assert [kelvorn.is_valid(scheme, item, strict=strict) for item in items] == [v.valid for v in verdicts]


def test_validate_many_keeps_every_item():
    verdicts = kelvorn.validate_many("luhn", ["79927398713", "7992739871x"])
    assert verdicts == [(True, None, None), (False, "not_a_digit", 11)]
    assert [verdict.valid for verdict in verdicts] == [bool(verdict) for verdict in verdicts] == [True, False]
    assert verdicts[1].reason == "not_a_digit" and verdicts[1].position == 11
    assert kelvorn.validate_many("luhn", ["79927398710", "5", ""]) == [
        (False, "invalid_checksum", None), (False, "too_short", None), (False, "too_short", None)]


@pytest.mark.parametrize("call", BATCHES)
def test_batch_mistakes_of_the_call_still_raise(call):
    for scheme, mode in [("7CHK", None), ("luhn", "dr"), ("7CHK", "xx")]:
        with pytest.raises(ValueError) as raised:
            call(scheme, ["12x", "123"], mode=mode, **({"errors": "none"} if call is kelvorn.check_digit_many else {}))
        assert not isinstance(raised.value, kelvorn.ValidationError)
    if call is kelvorn.check_digit_many:
        for errors in ("ignore", None, "None"):
            with pytest.raises(ValueError):
                call("luhn", ["1"], errors=errors)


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
    numbers[count - 1] = b""
    with pytest.raises(kelvorn.InvalidFormat) as raised:
        kelvorn.check_digit_many("luhn", numbers)
    assert (raised.value.index, raised.value.position) == (65536 + 3, 3)
    assert str(raised.value) == '"a" at position 3 is not a digit (item 65539)'
    kept = kelvorn.check_digit_many("luhn", iter(numbers), errors="none")
    assert [index for index, check in enumerate(kept) if check is None] == [65536 + 3, count - 1]
    assert kept[:65536 + 3] == checks[:65536 + 3] and kept[65536 + 4:-1] == checks[65536 + 4:-1]


def test_generators_are_read_a_chunk_at_a_time():
    drawn = []

    def codes():
        for number in itertools.count():
            drawn.append(number)
            yield "12x" if number == 5 else str(number)

    with pytest.raises(kelvorn.InvalidFormat) as raised:
        kelvorn.check_digit_many("luhn", codes())  # endless: read whole, it would never end
    assert raised.value.index == 5 and len(drawn) <= kelvorn._CHUNK + 1


def test_a_generator_of_many_codes_takes_bounded_memory(monkeypatch):
    monkeypatch.setattr(kelvorn, "_CHUNK", 4096)
    count = 400_000
    tracemalloc.start()
    try:
        verdicts = kelvorn.is_valid_many("luhn", (f"{number:015d}" for number in range(count)))
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert len(verdicts) == count and verdicts[0] and not verdicts[1]
    # The list of verdicts is 3.2 MB; the codes, read whole, would add 26 MB.
    assert peak < 8_000_000, peak


def test_batches_cut_their_runs_by_bytes_as_well_as_by_count(monkeypatch):
    monkeypatch.setattr(kelvorn, "_CHUNK", 7)
    monkeypatch.setattr(kelvorn, "_CHUNK_BYTES", 40)
    items = dirty_items(13, 500) + ["4" * 100 + "2", "1" * 39, "1" * 40, "1" * 41, "", b"1" * 80]
    expected_checks = [single_check("luhn", item, False) for item in items]
    expected_verdicts = [single_verdict("luhn", item, True) for item in items]
    for given in (items, tuple(items), iter(items)):
        assert kelvorn.check_digit_many("luhn", given, strict=False, errors="none") == expected_checks
    assert kelvorn.validate_many("luhn", iter(items)) == expected_verdicts
    assert kelvorn.is_valid_many("luhn", items) == [verdict.valid for verdict in expected_verdicts]


def test_texts_too_long_for_the_library_are_refused_before_the_call(monkeypatch):
    # The limit made small, to show every path at its edge; the real one is
    # shown with a real object below.
    longest = kelvorn.complete("luhn", "7" * 19)
    monkeypatch.setattr(kelvorn, "_LONGEST", 20)
    monkeypatch.setattr(kelvorn, "_CHUNK_BYTES", 20)
    beyond = longest + "7"
    assert kelvorn.is_valid("luhn", longest)
    for given in (beyond, beyond.encode()):
        for call in (kelvorn.check_digit, kelvorn.validate):
            with pytest.raises(kelvorn.InvalidLength) as raised:
                call("luhn", given)
            assert (raised.value.reason, raised.value.position) == ("too_long", 21)
            assert str(raised.value).startswith("the text is longer than the library takes, 20 ")
        assert not kelvorn.is_valid("luhn", given)
        assert kelvorn.validate_many("luhn", [longest, given]) == [(True, None, None), (False, "too_long", 21)]
        assert kelvorn.is_valid_many("luhn", [given, longest]) == [False, True]
        assert kelvorn.check_digit_many("luhn", ["1", given], errors="none") == ["8", None]
        with pytest.raises(kelvorn.InvalidLength) as raised:
            kelvorn.check_digit_many("luhn", ["1", given])
        assert (raised.value.index, raised.value.position) == (1, 21)
    # A complete code needs room for its check and a NUL.
    assert kelvorn.complete("luhn", "7" * 18) == "7" * 18 + kelvorn.check_digit("luhn", "7" * 18)
    with pytest.raises(kelvorn.InvalidLength) as raised:
        kelvorn.complete("luhn", "7" * 19)
    assert raised.value.position == 19


def test_a_real_text_of_2_gib_is_too_long_not_cut_short():
    # 2,147,483,648 bytes: as an int32_t, -2**31; its low 31 bits, 0. NULs,
    # which the system gives as untouched pages: quick to make, and a
    # library that saw them would refuse the first as not a digit.
    size = 2**31
    data = bytes(size)
    try:
        assert not kelvorn.is_valid("luhn", data)
        for call in (kelvorn.check_digit, kelvorn.validate, kelvorn.complete):
            with pytest.raises(kelvorn.InvalidLength) as raised:
                call("luhn", data)
            assert raised.value.reason == "too_long"
            assert raised.value.position == (size if call is not kelvorn.complete else size - 2)
        assert kelvorn.validate_many("luhn", ["0", data, "18"]) == [
            (False, "too_short", None), (False, "too_long", size), (True, None, None)]
        assert kelvorn.check_digit_many("luhn", ["1", data], errors="none") == ["8", None]
        assert kelvorn.is_valid_many("luhn", [data, "18"]) == [False, True]
        with pytest.raises(kelvorn.InvalidLength) as raised:
            kelvorn.check_digit_many("luhn", ["1", data])
        assert (raised.value.index, raised.value.position) == (1, size)
    finally:
        del data


# Errors as the calls raise them, each to survive pickling and copying.
def raised_by(call, *arguments, **options):
    try:
        call(*arguments, **options)
    except ValueError as error:
        return error
    raise AssertionError("nothing raised")


ERRORS = [
    raised_by(kelvorn.check_digit, "luhn", "79927398a1"),
    raised_by(kelvorn.validate, "luhn", b"4111111111111112"),
    raised_by(kelvorn.validate, "luhn", "5"),
    raised_by(kelvorn.check_digit_many, "luhn", ["1", "\udc80"]),
]


@pytest.mark.parametrize("error", ERRORS, ids=lambda error: type(error).__name__)
def test_errors_pickle_and_copy_whole(error):
    error.add_note("a note of the caller's")
    copies = [pickle.loads(pickle.dumps(error, protocol)) for protocol in range(pickle.HIGHEST_PROTOCOL + 1)]
    for other in copies + [copy.copy(error), copy.deepcopy(error)]:
        assert type(other) is type(error) and other.args == error.args and str(other) == str(error)
        assert (other.reason, other.position, other.index) == (error.reason, error.position, error.index)
        assert other.__notes__ == error.__notes__
    assert ERRORS[3].index == 1 and ERRORS[3].position == 1


def luhn_of_each(codes):
    return kelvorn.check_digit_many("luhn", codes)


def test_errors_cross_back_from_worker_processes():
    codes = ["79927398713", "4111111111111111", "7992739871x", "4111111111111111"]
    with multiprocessing.get_context("fork").Pool(2) as pool:
        # A time-out, not a hang, if an error cannot come back.
        outcome = pool.map_async(functools.partial(kelvorn.validate, "luhn"), codes, chunksize=1)
        with pytest.raises(kelvorn.InvalidFormat) as raised:
            outcome.get(timeout=60)
        assert (raised.value.reason, raised.value.position) == ("not_a_digit", 11)
    with ProcessPoolExecutor(2, mp_context=multiprocessing.get_context("fork")) as executor:
        future = executor.submit(luhn_of_each, ["1", "2", "1a"])
        with pytest.raises(kelvorn.InvalidFormat) as raised:
            future.result(timeout=60)
        assert (raised.value.index, raised.value.position) == (2, 2)
        assert executor.submit(kelvorn.validate, "luhn", "18").result(timeout=60) == "18"


def test_schemes_lists_the_library():
    listed = kelvorn.schemes()
    # Numbered from 1 without a gap; a new scheme takes the next number.
    assert len(listed) >= 42
    assert [scheme.ordinal for scheme in listed] == list(range(1, len(listed) + 1))
    assert len({scheme.tag for scheme in listed}) == len(listed)
    assert {scheme.kind for scheme in listed} == {"digits", "digits with mode", "characters", "two digits"}
    for scheme in listed:
        assert scheme.description
        mode = "dr" if scheme.kind == "digits with mode" else None
        data = "A1B" if scheme.tag == "M16" else "1"

        def outcome(name):
            try:
                return kelvorn.check_digit(name, data, mode)
            except kelvorn.ValidationError as error:  # an identifier's length, say
                return error.reason

        assert outcome(scheme.tag) == outcome(scheme.ordinal)
