"""kelvorn.profile against the tool's CSV (the C++ API's figures) for every
scheme, and against figures known from the literature."""
import csv
import io
import os
import subprocess

import pytest

import kelvorn

TOOL = os.environ.get("KELVORN_TOOL")


@pytest.mark.skipif(not TOOL, reason="KELVORN_TOOL names no kelvorn tool")
def test_every_scheme_as_the_tool_prints_it():
    printed = subprocess.run([TOOL, "--profile", "--all", "--csv"], check=True, capture_output=True, text=True).stdout
    rows = list(csv.DictReader(io.StringIO(printed)))
    assert [row["scheme"] for row in rows] == [scheme.tag for scheme in kelvorn.schemes()]
    for row in rows:
        expected = {name: (int(row[name + "_detected"]), int(row[name + "_cases"])) for name in kelvorn.ERROR_CLASSES}
        assert kelvorn.profile(row["scheme"]) == expected, row["scheme"]


@pytest.mark.skipif(not TOOL, reason="KELVORN_TOOL names no kelvorn tool")
def test_one_scheme_at_a_length_as_the_tool_prints_it():
    printed = subprocess.run([TOOL, "--profile", "--csv", "--length", "7", "damm"], check=True, capture_output=True,
                             text=True).stdout
    expected = {row["class"]: (int(row["detected"]), int(row["cases"])) for row in csv.DictReader(io.StringIO(printed))}
    assert kelvorn.profile("damm", 7) == expected


# (scheme, length, class, detected of every `of` cases)
SHARES = [
    ("luhn", None, "single", 1, 1), ("luhn", None, "adjacent", 88, 90), ("mod10-31", None, "adjacent", 80, 90),
    ("verhoeff", None, "adjacent", 1, 1), ("damm", None, "single", 1, 1), ("damm", None, "adjacent", 1, 1),
    ("mod11-x", 9, "single", 1, 1), ("mod11-x", 9, "adjacent", 1, 1), ("mod11-x", 9, "jump", 1, 1),
]


@pytest.mark.parametrize("scheme, length, error, detected, of", SHARES)
def test_shares_known_from_the_literature(scheme, length, error, detected, of):
    found, cases = kelvorn.profile(scheme, length)[error]
    assert cases > 0 and found * of == cases * detected


@pytest.mark.parametrize("scheme, length, kind", [
    ("mod11-x", 10, ValueError), ("isbn-10", 8, ValueError), ("luhn", 49, ValueError), ("luhn", -1, ValueError),
    ("luhn", 0, ValueError),
    ("luhn", 2.0, TypeError), ("luhn", True, TypeError), ("no such scheme", None, ValueError),
])
def test_refusals(scheme, length, kind):
    with pytest.raises(kind):
        kelvorn.profile(scheme, length)


def test_classes_in_the_library_order():
    assert kelvorn.ERROR_CLASSES == ("single", "adjacent", "jump", "twin", "jump-twin", "phonetic")
    assert list(kelvorn.profile("luhn", 2)) == list(kelvorn.ERROR_CLASSES)
