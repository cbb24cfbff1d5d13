"""The package's two ways to the library: the compiled module and ctypes.
The rest of the suite runs over either (KELVORN_BACKEND chooses; the build
runs it once for each); these tests hold the two to the same call shapes,
and the module to its own checks of what it is given."""
import ctypes
import inspect
import os
import pathlib
import pickle
import re
from array import array

import pytest

import kelvorn
from kelvorn import _library

extension_only = pytest.mark.skipif(_library.BACKEND != "extension", reason="the compiled module is not loaded")


def test_the_backend_asked_for_is_the_one_taken():
    asked = os.environ.get("KELVORN_BACKEND")
    if asked:
        assert _library.BACKEND == asked
    assert (_library.extension is None) == (_library.BACKEND == "ctypes")


def position():
    return ctypes.c_int32(-7)


# The number of schemes, as kelvorn_ext.h numbers them (the header is
# written from the registry): the last number.
HEADER = pathlib.Path(__file__).resolve().parents[2] / "include" / "kelvorn_ext.h"
SCHEMES = max(int(number) for number in re.findall(r"KELVORN_SCHEME_\w+ = (\d+)", HEADER.read_text()))


# (function, arguments, its result, the position it writes), as both take
# them: kelvorn_ext's own answers.
CALLS = [
    ("check_strict_unchecked", (4, b"7992739871", 10), 3, None),
    ("verify_strict_unchecked", (4, b"79927398713", 11), 1, None),
    ("verify_strict_unchecked", (4, b"79927398710", 11), 0, None),
    ("check_strict_unchecked", (4, b"79927398a1", 10), -4, None),
    ("check", (4, b"79927398a1", 10, None, 0, "position"), -4, 9),
    ("check", (4, b"79927398a1", 10, None, 1, "position"), 0, 0),
    ("check", (1, b"12345", 5, b"sr", 0, "position"), 3, 0),
    ("check", (1, b"12345", 5, b"xx", 0, "position"), -3, 0),
    ("verify", (4, b"7992739871x", 11, None, 0, "position"), -4, 11),
    ("verify", (4, b"", 0, None, 0, None), -7, None),
    ("check", (4, b"", 0, None, 0, None), -6, None),
    ("check_strict_unchecked", (4, b"123", -1), -1, None),
    ("find", (b"luhn", 4), 4, None),
    ("find", (b"LOONS", 5), 4, None),
    ("find", (b"nothing", 7), -9, None),
    ("scheme_count", (), SCHEMES, None),
    ("scheme_kind", (11,), 2, None),
    ("scheme_identifier", (21,), 1, None),
    ("scheme_identifier", (4,), 0, None),
]
# The module takes an ASCII str where ctypes takes bytes.
STR_CALLS = [
    ("check_strict", (4, "7992739871", 10), 3),
    ("verify_strict", (21, "4111111111111111", 16), 1),
    ("check", (4, "79927398a1", 10, None, 0, None), -4),
    ("find", ("luhn", 4), 4),
]


@pytest.mark.parametrize("name, arguments, expected, written", CALLS, ids=lambda value: str(value)[:30])
def test_both_take_the_same_arguments_and_give_the_same_results(name, arguments, expected, written):
    where = position()
    given = [where if argument == "position" else argument for argument in arguments]
    assert getattr(_library, name)(*given) == expected
    if written is not None:
        assert where.value == written


def test_texts_written_into_buffers():
    assert _library.text(_library.reason_name, -4) == "not_a_digit"
    assert _library.text(_library.scheme_tag, 4) == "Loons"
    assert _library.text(_library.version) == kelvorn.library_version()
    out = ctypes.create_string_buffer(64)
    assert _library.complete(4, b"7992739871", 10, None, 0, out, len(out), None) == 11
    assert out.value == b"79927398713"
    assert _library.complete(4, b"7992739871", 10, None, 0, out, 5, None) == -8  # no room
    assert _library.compact(21, b"4111 1111", 9, out, len(out)) == 8 and out.value == b"41111111"
    assert _library.format(33, b"03785955", 8, out, len(out)) == 9 and out.value == b"0378-5955"
    assert _library.explain(4, b"7992739871x", 11, None, 0, 1, out, len(out)) > 0
    assert out.value == b'"x" at position 11 is not a digit'


def test_batches_into_buffers():
    texts, lengths = b"7992739871" b"12x" b"1", array("i", [10, 3, 1])
    results = array("i", [99] * 3)
    assert _library.check_many(4, texts, (ctypes.c_int32 * 3).from_buffer(lengths), 3, None, 0,
                               (ctypes.c_int32 * 3).from_buffer(results)) == 3
    assert list(results) == [3, -4, 8]
    joined = ctypes.create_string_buffer(3)
    assert _library.verify_joined(4, b"18\x0019\x001x", 8, 3, None, 0, joined) == 3
    assert list(joined.raw) == [1, 0, 256 - 4]
    fixed = (ctypes.c_char * 6).from_buffer_copy(b"18\x0019\x00")
    out = ctypes.create_string_buffer(2)
    assert _library.verify_fixed(4, ctypes.addressof(fixed), 3, 2, None, 0, ctypes.addressof(out)) == 2
    assert list(out.raw) == [1, 0]
    profiled = (ctypes.c_int32 * 19)()
    assert _library.profile(4, 0, profiled, 19) == 15


@extension_only
@pytest.mark.parametrize("name, arguments, expected", STR_CALLS, ids=lambda value: str(value)[:30])
def test_the_module_reads_an_ascii_str_where_it_lies(name, arguments, expected):
    assert getattr(_library.extension, name)(*arguments) == expected


# What the module refuses before any call, and how: a length or size past
# what it is given (where ctypes would read past it), a text not bytes or
# ASCII, an int beyond 32 bits, a wrong count of arguments.
REFUSED = [
    ("check_strict", (4, b"12", 3), ValueError),
    ("check_strict", (4, "12", 3), ValueError),
    ("check_strict", (4, "1é", 2), TypeError),
    ("check_strict", (4, "1\udc80", 2), TypeError),
    ("check_strict", (4, bytearray(b"12"), 2), TypeError),
    ("check_strict", (4, 12, 2), TypeError),
    ("check_strict", (2**31, b"12", 2), OverflowError),
    ("check_strict", (4.0, b"12", 2), TypeError),
    ("check_strict", (4, b"12"), TypeError),
    ("check", (4, b"12", 2, "é", 0, None), TypeError),
    ("check", (4, b"12", 2, None, 0, bytearray(3)), ValueError),
    ("check", (4, b"12", 2, None, 0, b"1234"), BufferError),
    ("complete", (4, b"12", 2, None, 0, bytearray(4), 5, None), ValueError),
    ("reason", (-1, bytearray(4), 8), ValueError),
    ("version", (bytes(8), 8), BufferError),
    ("check_many", (4, b"12", array("i", [2, 1]), 2, None, 0, array("i", [0, 0])), ValueError),
    ("check_many", (4, b"123", array("i", [2, 1]), 2, None, 0, array("i", [0])), ValueError),
    ("check_joined", (4, b"12", 3, 1, None, 0, bytearray(1)), ValueError),
    ("check_joined", (4, "12", 3, 1, None, 0, bytearray(1)), ValueError),
    ("check_fixed", (4, b"1212", 2, 3, None, 0, bytearray(3)), ValueError),
    ("check_fixed", (4, b"1212", 2, 2, None, 0, bytearray(1)), ValueError),
    ("profile", (4, 0, array("i", [0] * 18), 19), ValueError),
    ("fast", (2, {}, len, ()), TypeError),
    ("fast", (0, {}, len, ()), TypeError),
    ("fast", (1, vars(kelvorn), len, [-1]), TypeError),
    ("fast", (1, vars(kelvorn), len, (0,)), ValueError),
    ("fast", (1, vars(kelvorn), len, (-33,)), ValueError),
    ("fast", (1, vars(kelvorn), len, (2**40,)), OverflowError),
]


@extension_only
@pytest.mark.parametrize("name, arguments, error", REFUSED, ids=lambda value: str(value)[:40])
def test_the_module_refuses_what_it_cannot_read(name, arguments, error):
    with pytest.raises(error):
        getattr(_library.extension, name)(*arguments)


@extension_only
def test_the_module_lets_go_of_every_buffer():
    # A bytearray cannot grow while a buffer of it is held: each call,
    # answered or refused, must have let go of it.
    calls = [
        lambda out: _library.version(out, 64),
        lambda out: _library.version(out, 65),
        lambda out: _library.reason(-4, out, 64),
        lambda out: _library.check(4, b"12", 2, None, 0, out),
        lambda out: _library.check(4, b"12", 3, None, 0, out),
        lambda out: _library.complete(4, b"12", 2, None, 0, out, 64, out),
        lambda out: _library.complete(4, b"12", 2, None, 0, out, 64, bytearray(2)),
        lambda out: _library.explain(4, b"1x", 2, None, 0, 1, out, 64),
        lambda out: _library.compact(21, b"4111", 4, out, 64),
        lambda out: _library.check_many(4, b"12", out, 1, None, 0, out),
        lambda out: _library.check_many(4, b"1", out, 16, None, 0, out),
        lambda out: _library.check_joined(4, out, 64, 1, None, 0, out),
        lambda out: _library.check_fixed(4, out, 4, 16, None, 0, out),
        lambda out: _library.check_fixed(4, out, 4, 16, None, 0, bytearray(2)),
        lambda out: _library.profile(4, 0, out, 16),
    ]
    for call in calls:
        out = bytearray(b"1" * 64)
        try:
            call(out)
        except (ValueError, TypeError):
            pass
        out.extend(b"more")  # BufferError if still held


@extension_only
def test_the_fast_calls_are_the_functions_they_stand_for():
    for fast in (kelvorn.check_digit, kelvorn.is_valid):
        function = fast.__wrapped__
        assert inspect.isfunction(function)
        assert (fast.__name__, fast.__qualname__, fast.__module__, fast.__doc__) == (
            function.__name__, function.__qualname__, function.__module__, function.__doc__)
        assert inspect.signature(fast) == inspect.signature(function)
        assert repr(fast) == f"<function kelvorn.{function.__name__}, compiled>"
        for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
            assert pickle.loads(pickle.dumps(fast, protocol)) is fast
    assert repr(_library.extension.fast(0, vars(kelvorn), len, ())).startswith("<kelvorn._extension.fast object at ")


class Text(str):
    pass


class Data(bytes):
    pass


# Calls the fast path answers and calls it hands to the Python function:
# every one answered the same by both, or refused with the same error.
FAST_CASES = [
    ("luhn", "7992739871"), ("luhn", b"7992739871"), ("Loons", "7992739871"), (4, "7992739871"),
    ("luhn", Text("7992739871")), ("luhn", Data(b"7992739871")), ("luhn", "79927398a1"), ("luhn", ""),
    ("luhn", "7992739871é"), ("luhn", "79927\udc80"), ("luhn", bytearray(b"12")), ("luhn", 12), ("nothing", "12"),
    (True, "12"), ("M43", "CODE39"), ("iban", "DE89370400440532013000"), ("iban", "DE00370400440532013000"),
    ("mod97-10", "1234"), ("isbn", "0-8044-2957-X"), ("isbn", "080442957x"), ("card", "4111111111111111"),
    ("card", "4111 1111 1111 1111"), ("luhn", "4111 1111 1111 1111"), ("luhn", "5"), ("luhn", "1" * 60),
    ("iban", "XX89370400440532013000"), ("iban", "DE8937040044053201300"), ("isbn", "1234"), ("M43", "code39"),
    ("M16", "A1234B"), ("M16", "a12345b"), ("lei", "5493001KJTIIGC8Y1R12"), ("isin", "US0378331005"),
]


@extension_only
@pytest.mark.parametrize("arguments", FAST_CASES, ids=repr)
@pytest.mark.parametrize("name", ["check_digit", "is_valid"])
def test_the_fast_calls_answer_as_the_functions_do(name, arguments):
    fast = getattr(kelvorn, name)

    def outcome(call, *given, **keywords):
        try:
            return call(*given, **keywords)
        except Exception as error:  # the same error, with the same words
            return type(error), str(error), getattr(error, "reason", None), getattr(error, "position", None)

    expected = outcome(fast.__wrapped__, *arguments)
    assert outcome(fast, *arguments) == expected
    assert outcome(fast, *arguments, mode=None) == expected
    assert outcome(fast, *arguments, None, True) == expected
    keyword = {"scheme": arguments[0], "data" if name == "check_digit" else "code": arguments[1]}
    assert outcome(fast, **keyword) == outcome(fast.__wrapped__, **keyword)


@extension_only
def test_the_fast_calls_keep_the_package_limit():
    longest = kelvorn._LONGEST
    try:
        kelvorn._LONGEST = 5
        with pytest.raises(kelvorn.InvalidLength):
            kelvorn.check_digit("luhn", "123456")
        assert kelvorn.is_valid("luhn", "18")
        assert not kelvorn.is_valid("luhn", "000018")
    finally:
        kelvorn._LONGEST = longest
    assert kelvorn.is_valid("luhn", "000018")


@extension_only
def test_the_module_keeps_no_reference_it_was_given_or_gave():
    # Each object a call is given or answers with counts as many references
    # after a thousand calls as before: none kept, none let go of twice.
    import sys

    name, data, code, wrong = "luhn", "7992739871", "79927398713", "79927398a1"
    check = kelvorn.check_digit(name, data)
    items, mode, out = [code, wrong, data], b"sr", ctypes.create_string_buffer(64)
    watched = [name, data, code, wrong, check, items, mode, out, kelvorn._names, kelvorn._CHECK_TEXTS]
    before = [sys.getrefcount(watched_object) for watched_object in watched]
    for _ in range(1000):
        kelvorn.check_digit(name, data)
        kelvorn.is_valid(name, code)
        kelvorn.is_valid(name, wrong)
        with pytest.raises(kelvorn.InvalidFormat):
            kelvorn.check_digit(name, wrong)
        kelvorn.check_digit_many(name, [data, data])
        kelvorn.check_digit_many(name, items, errors="none")
        kelvorn.is_valid_many(name, items)
        _library.check(1, data, 10, mode, 0, None)
        _library.complete(4, data, 10, None, 0, out, 64, None)
        _library.check_joined(4, data, 10, 1, None, 0, out)
        with pytest.raises(ValueError):
            _library.check(4, data, 11, None, 0, None)
        with pytest.raises(TypeError):
            _library.extension.check_list(4, items, None, 0, 64, None)
    assert [sys.getrefcount(watched_object) for watched_object in watched] == before
