"""The batch forms over numpy arrays and pandas Series, held to what the
list forms answer for the same items; and the package without either."""
import os
import random
import subprocess
import sys

import numpy
import pandas
import pytest

import kelvorn
from kelvorn import _arrays

# (scheme, mode, strict): digits, digits with a mode, both barcode sets.
READINGS = [("luhn", None, True), ("luhn", None, False), ("ean", None, True), ("mod9", "sr", True),
            ("WM11", None, True), ("codabar", None, True), ("code39", None, True), ("code39", None, False)]


def items_of(seed, count, pool="0123456789" * 6 + "x- AB$\u00e9"):
    """Codes and data, clean and not, of 0 to 19 characters."""
    generator = random.Random(seed)
    items = ["".join(generator.choice(pool) for _ in range(generator.randrange(0, 20))) for _ in range(count)]
    # Valid codes too, so that every verdict turns up.
    for index in range(0, count, 3):
        try:
            items[index] = kelvorn.complete("luhn", items[index] or "1")
        except ValueError:
            pass
    return items


def listed(call, scheme, items, mode, strict):
    """The list form's answers, as the array forms give them."""
    if call is kelvorn.check_digit_many:
        return [check or None for check in call(scheme, items, mode=mode, strict=strict, errors="none")]
    if call is kelvorn.validate_many:
        return [(v.valid, v.reason, v.position) for v in call(scheme, items, mode=mode, strict=strict)]
    return call(scheme, items, mode=mode, strict=strict)


def answered(call, scheme, array, mode, strict):
    """The array form's answers, as plain Python values."""
    if call is kelvorn.check_digit_many:
        checks = call(scheme, array, mode=mode, strict=strict, errors="none")
        assert isinstance(checks, numpy.ndarray) and checks.dtype.kind == "S"
        return [check.decode("latin-1") or None for check in checks.tolist()]
    if call is kelvorn.validate_many:
        verdicts = call(scheme, array, mode=mode, strict=strict)
        assert verdicts.dtype == _arrays.VERDICT
        return [(valid, kelvorn.REASONS[reason] if not valid else None, position or None)
                for valid, reason, position in verdicts.tolist()]
    verdicts = call(scheme, array, mode=mode, strict=strict)
    assert verdicts.dtype == numpy.bool_
    return verdicts.tolist()


BATCHES = [kelvorn.check_digit_many, kelvorn.is_valid_many, kelvorn.validate_many]


@pytest.mark.parametrize("call", BATCHES, ids=lambda call: call.__name__)
@pytest.mark.parametrize("scheme, mode, strict", READINGS)
def test_arrays_answer_as_the_lists(call, scheme, mode, strict):
    texts = items_of(7, 400) + ["A1234B", "A12345B", "CODE39W", "HELLO WORLD."]
    as_bytes = [text.encode("latin-1") for text in texts]
    expected = listed(call, scheme, texts, mode, strict)
    # Bytes padded with NULs to the longest item, and to a wider slot;
    # str of four bytes a character, big-endian too; objects; every other
    # item of an array, which is not contiguous.
    for array in (numpy.array(as_bytes), numpy.array(as_bytes, dtype="S32"), numpy.array(texts),
                  numpy.array(texts, dtype=">U21"), numpy.array(texts, dtype=object),
                  numpy.repeat(numpy.array(as_bytes), 2)[::2]):
        assert answered(call, scheme, array, mode, strict) == expected, array.dtype


@pytest.mark.parametrize("call", BATCHES, ids=lambda call: call.__name__)
def test_an_s_item_ends_at_its_first_nul_a_u_item_holds_its_own(call):
    items = [b"79927398713\0", b"7992739871\0" b"3", b"\0" b"18", b"4111111111111111", b"4111\0" b"111",
             b"661\0" b"4944830"]  # "661" alone is valid
    expected = listed(call, "luhn", [item.split(b"\0")[0] for item in items], None, True)
    assert answered(call, "luhn", numpy.array(items, dtype="S17"), None, True) == expected
    # A str item's NUL is one of its characters, as in the list forms; numpy
    # keeps none of those at an item's end, which pad it.
    as_str = [item.decode() for item in items]
    expected = listed(call, "luhn", [text.rstrip("\0") for text in as_str], None, True)
    assert answered(call, "luhn", numpy.array(as_str), None, True) == expected
    assert answered(call, "luhn", numpy.array(as_str, dtype="U30"), None, True) == expected


@pytest.mark.parametrize("call", BATCHES, ids=lambda call: call.__name__)
def test_characters_beyond_latin1_are_refused_where_they_stand(call):
    texts = ["7992739871\u20ac", "79\U0001F600927398713", "\u0100", "7992739871\u00e9", "1\u03003", "79927398713"]
    for strict in (True, False):
        expected = listed(call, "luhn", texts, None, strict)
        assert answered(call, "luhn", numpy.array(texts), None, strict) == expected
    verdicts = kelvorn.validate_many("luhn", numpy.array(texts))
    assert verdicts["position"].tolist() == [11, 3, 0, 11, 2, 0]  # "\u0100" is too short first


def test_empty_arrays_give_empty_arrays_of_their_kind():
    for array in (numpy.array([], dtype="S8"), numpy.array([], dtype="U8"), numpy.array([], dtype=object),
                  numpy.empty((0, 3), dtype="S4")):
        assert kelvorn.is_valid_many("luhn", array).dtype == numpy.bool_
        assert kelvorn.check_digit_many("luhn", array).dtype.kind == "S"
        verdicts = kelvorn.validate_many("luhn", array)
        assert verdicts.dtype == _arrays.VERDICT and verdicts.shape == array.shape


def test_items_of_no_characters_and_two_check_digits_fit_their_dtypes():
    for array in (numpy.ndarray((2,), "U0"), numpy.ndarray((2,), "S0")):
        for call in BATCHES:
            assert answered(call, "luhn", array, None, True) == listed(call, "luhn", ["", ""], None, True), array.dtype
    checks = kelvorn.check_digit_many("iso7064-97-10", numpy.array(["1234", "0"]))
    assert checks.dtype == numpy.dtype("S2") and checks.tolist() == [b"82", b"98"]


def test_answers_keep_the_shape_and_runs_cross_their_blocks(monkeypatch):
    monkeypatch.setattr(_arrays, "_NARROWED_BYTES", 24)  # two items of 12 characters a block
    monkeypatch.setattr(_arrays, "_ITEMS_A_CALL", 5)
    monkeypatch.setattr(kelvorn, "_CHUNK", 3)
    cut = [text[:12] for text in items_of(3, 60)]
    as_bytes = [text.encode("latin-1") for text in cut]
    for array in (numpy.array(cut, dtype="U12"), numpy.array(as_bytes, dtype="S12"), numpy.array(cut, dtype=object)):
        assert kelvorn.is_valid_many("luhn", array.reshape(6, 10)).reshape(-1).tolist() == \
            kelvorn.is_valid_many("luhn", cut)
        assert answered(kelvorn.check_digit_many, "luhn", array, None, False) == \
            listed(kelvorn.check_digit_many, "luhn", cut, None, False)


def test_a_refusal_raises_as_for_a_list():
    texts = ["7992739871", "411111111111111", "12x4", "1"]
    as_bytes = [text.encode() for text in texts]
    for items, array in ((texts, numpy.array(texts)), (as_bytes, numpy.array(as_bytes)), (texts, pandas.Series(texts))):
        with pytest.raises(kelvorn.InvalidFormat) as from_list:
            kelvorn.check_digit_many("luhn", items)
        with pytest.raises(kelvorn.InvalidFormat) as from_array:
            kelvorn.check_digit_many("luhn", array)
        assert str(from_array.value) == str(from_list.value)
        assert (from_array.value.index, from_array.value.position) == (2, 3)
    # A mistake of the call raises whatever errors says.
    for call in BATCHES:
        options = {"errors": "none"} if call is kelvorn.check_digit_many else {}
        with pytest.raises(ValueError) as raised:
            call("7CHK", numpy.array(["12", "1x"]), mode="xx", **options)
        assert not isinstance(raised.value, kelvorn.ValidationError)
    # So does a reading the scheme has not, never a False for each item.
    for call in BATCHES:
        for items in (["4111111111111111"], iter(["4111111111111111"]), numpy.array(["4111111111111111"]),
                      numpy.array([b"4111111111111111"]), pandas.Series(["4111111111111111"])):
            with pytest.raises(ValueError, match="reading must be") as raised:
                call("card", items, strict=False)
            assert not isinstance(raised.value, kelvorn.ValidationError)
    with pytest.raises(TypeError, match="int64"):
        kelvorn.is_valid_many("luhn", numpy.array([4111111111111111]))


def test_series_keep_their_index_and_refuse_missing_values_by_it():
    codes = pandas.Series(["79927398713", "7992739871x", "5"], index=[10, 20, 30], name="card")
    valid = kelvorn.is_valid_many("luhn", codes)
    assert isinstance(valid, pandas.Series) and valid.index.tolist() == [10, 20, 30] and valid.name == "card"
    assert valid.tolist() == [True, False, False]
    frame = kelvorn.validate_many("luhn", codes)
    assert isinstance(frame, pandas.DataFrame) and frame.index.tolist() == [10, 20, 30]
    # Reasons by name, as the list form has them; a valid code's missing.
    assert frame["reason"].dtype == "category"
    assert frame["reason"].astype(object).where(frame["reason"].notna(), None).tolist() == \
        [None, "not_a_digit", "too_short"]
    assert [verdict.reason for verdict in kelvorn.validate_many("luhn", codes.tolist())] == \
        [None, "not_a_digit", "too_short"]
    assert frame["position"].tolist() == [0, 11, 0]
    checks = kelvorn.check_digit_many("luhn", pandas.Series(["7992739871", "12x", "1"]), errors="none")
    assert checks.tolist() == ["3", None, "8"]
    as_string = pandas.Series(["79927398713", "18"], dtype="string")
    assert kelvorn.is_valid_many("luhn", as_string).tolist() == [True, True]
    for missing in (None, float("nan"), pandas.NA):
        with_gap = pandas.Series(["79927398713", missing, "18"], index=["a", "b", "c"])
        for call in BATCHES:
            with pytest.raises(TypeError, match="at index 'b'"):
                call("luhn", with_gap)


def test_reasons_are_named_by_the_package():
    assert kelvorn.REASONS[0] is None and kelvorn.REASONS[1] == "invalid_checksum"
    names = set(kelvorn.REASONS.values()) - {None}
    assert names == {"invalid_checksum", "too_long", "not_a_digit", "not_in_set", "empty", "too_short", "wrong_length",
                     "wrong_component", "unknown_country"}
    assert sorted(kelvorn.REASONS) == list(range(len(kelvorn.REASONS)))
    with pytest.raises(TypeError):
        kelvorn.REASONS[0] = "changed"


def test_the_package_needs_neither_numpy_nor_pandas():
    # Both made unimportable, as on a system without them.
    program = """
import sys
sys.modules["numpy"] = sys.modules["pandas"] = None
import kelvorn
assert kelvorn.is_valid_many("luhn", ["79927398713", "x"]) == [True, False]
assert kelvorn.check_digit_many("luhn", ("7992739871",)) == ["3"]
assert kelvorn.validate_many("luhn", ["18"])[0].valid
print("without numpy and pandas")
"""
    ran = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True, env=os.environ)
    assert ran.stdout == "without numpy and pandas\n", ran.stderr
    # Nor does it import them of its own accord where they are.
    quiet = 'import sys, kelvorn; kelvorn.is_valid_many("luhn", ["18"]); print(sorted({"numpy", "pandas"} & set(sys.modules)))'
    ran = subprocess.run([sys.executable, "-c", quiet], capture_output=True, text=True, env=os.environ)
    assert ran.stdout == "[]\n", ran.stderr
