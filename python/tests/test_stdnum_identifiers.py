"""The identifier modules at python-stdnum's paths against stdnum's own:
10,000 valid numbers (half made by kelvorn, half by stdnum), 10,000 with
one error each and 2,000 of either written with spaces or hyphens, every
module function both have called on each; and code written for stdnum's
`iban` and `isbn` modules run with only its import changed. Each class of
difference is counted and explained; docs/python.md lists them."""
import collections
import importlib
import pathlib
import random
import re

import pytest

import stdnum
from stdnum import ean as stdnum_ean
from stdnum import isbn as stdnum_isbn
from stdnum import luhn as stdnum_luhn
from stdnum.iso7064 import mod_97_10 as stdnum_mod_97_10

import kelvorn

from test_stdnum_modules import corrupted, landed, outcome

DIGITS = "0123456789"
CAPITALS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
ALPHANUMERIC = DIGITS + CAPITALS
ROUNDS = 10_000


def rng_text(rng, alphabet, length):
    return "".join(rng.choice(alphabet) for _ in range(length))


def ours(path):
    return importlib.import_module("kelvorn." + path)


def theirs(path):
    return importlib.import_module("stdnum." + path)


# Each identifier's data before its check, and how each side completes it.
def gtin_data(rng):
    return rng_text(rng, DIGITS, rng.choice((7, 11, 12, 13)))


def isbn_data(rng):
    if rng.random() < 0.5:
        return rng_text(rng, DIGITS, 9)
    return rng.choice(("978", "979")) + rng_text(rng, DIGITS, 9)


def isbn_by_stdnum(data):
    # stdnum's ISBN module computes no check of its own in public; its EAN
    # module does the 13-digit one, and its ISBN-10 conversion the other.
    if len(data) == 12:
        return data + stdnum_ean.calc_check_digit(data)
    return stdnum_isbn.to_isbn10("978" + data + stdnum_ean.calc_check_digit("978" + data))


def isbn_by_kelvorn(data):
    return kelvorn.complete("isbn-13" if len(data) == 12 else "isbn-10", data)


IBAN_STRUCTURES = {}
for line in (pathlib.Path(stdnum.__file__).parent / "iban.dat").read_text().splitlines():
    found = re.match(r'([A-Z]{2}) .*bban="([^"]+)"', line)
    if found:
        IBAN_STRUCTURES[found.group(1)] = re.findall(r"(\d+)!([nac])", found.group(2))
KINDS = {"n": DIGITS, "a": CAPITALS, "c": ALPHANUMERIC}
# The countries whose BBAN stdnum checks by the country's own rules, which
# kelvorn does not.
NATIONAL_CHECKS = {"BE", "ES", "ME", "NO"}


def iban_data(rng):
    country = rng.choice(sorted(IBAN_STRUCTURES))
    return country + "".join(rng_text(rng, KINDS[kind], int(length)) for length, kind in IBAN_STRUCTURES[country])


def iban_by_stdnum(data):
    return data[:2] + theirs("iban").calc_check_digits(data[:2] + "00" + data[2:]) + data[2:]


def iban_by_kelvorn(data):
    return kelvorn.complete("iban", data)


ISIN_COUNTRIES = sorted(theirs("isin")._country_codes)


def isin_data(rng):
    return rng.choice(ISIN_COUNTRIES) + rng_text(rng, ALPHANUMERIC, 9)


SEDOL_CHARACTERS = DIGITS + "BCDFGHJKLMNPQRSTVWXYZ"


def sedol_data(rng):
    if rng.random() < 0.3:
        return rng_text(rng, DIGITS, 6)
    return rng.choice(SEDOL_CHARACTERS[10:]) + rng_text(rng, SEDOL_CHARACTERS, 5)


# module path, kelvorn scheme, data, stdnum's completion, corruption
# alphabet, separators people write.
IDENTIFIERS = [
    ("ean", "gtin", gtin_data, lambda d: d + stdnum_ean.calc_check_digit(d), DIGITS, " -"),
    ("isbn", "isbn", isbn_data, isbn_by_stdnum, DIGITS + "X", " -"),
    ("issn", "issn", lambda rng: rng_text(rng, DIGITS, 7), lambda d: d + theirs("issn").calc_check_digit(d),
     DIGITS + "X", " -"),
    ("ismn", "ismn", lambda rng: "9790" + rng_text(rng, DIGITS, 8), lambda d: d + stdnum_ean.calc_check_digit(d),
     DIGITS, " -"),
    ("iban", "iban", iban_data, iban_by_stdnum, ALPHANUMERIC, " -."),
    ("lei", "lei", lambda rng: rng_text(rng, ALPHANUMERIC, 18), lambda d: d + stdnum_mod_97_10.calc_check_digits(d),
     ALPHANUMERIC, " -"),
    ("isin", "isin", isin_data, lambda d: d + theirs("isin").calc_check_digit(d), ALPHANUMERIC, " -"),
    ("cusip", "cusip", lambda rng: rng_text(rng, ALPHANUMERIC + "*@#", 8),
     lambda d: d + theirs("cusip").calc_check_digit(d), ALPHANUMERIC + "*@#", " -"),
    ("imei", "imei", lambda rng: rng_text(rng, DIGITS, 14), lambda d: d + stdnum_luhn.calc_check_digit(d), DIGITS,
     " -"),
    ("gb.sedol", "sedol", sedol_data, lambda d: d + theirs("gb.sedol").calc_check_digit(d), SEDOL_CHARACTERS, " -"),
    ("us.rtn", "aba", lambda rng: rng_text(rng, DIGITS, 8), lambda d: d + theirs("us.rtn").calc_check_digit(d),
     DIGITS, " -"),
    ("iso6346", "iso6346", lambda rng: rng_text(rng, CAPITALS, 3) + rng.choice("UJZ") + rng_text(rng, DIGITS, 6),
     lambda d: d + theirs("iso6346").calc_check_digit(d), ALPHANUMERIC, " -"),
]


# Only what the library has: a module without its row would be a fake.
IDENTIFIERS = [row for row in IDENTIFIERS if landed(row[1])]


def written(code, separators, rng):
    """The code as people write it: groups with a separator between, or in
    small letters."""
    if rng.random() < 0.2:
        return code.lower()
    separator = rng.choice(separators)
    step = rng.choice((3, 4))
    return separator.join(code[at:at + step] for at in range(0, len(code), step))


# Modules whose check is computed from the whole number, its own check
# passed over (an IBAN's stands at positions 3 and 4).
WHOLE_NUMBER_CHECKS = {"iban"}

FUNCTIONS = ("compact", "is_valid", "validate", "format", "calc_check_digit", "calc_check_digits")


def differing(path, numbers):
    """Each (function, number, kelvorn's answer, stdnum's) where the two
    modules differ: compact, is_valid and validate on every number; format,
    and the check of the data, on the numbers stdnum finds valid (on others
    stdnum's are not defined)."""
    mine, peer = ours(path), theirs(path)
    functions = [f for f in FUNCTIONS if hasattr(mine, f) and hasattr(peer, f)]
    for number in numbers:
        valid = outcome(peer.is_valid, number) is True
        for function in functions:
            argument = number
            if function in ("format", "calc_check_digit", "calc_check_digits"):
                if not valid:
                    continue
                if function.startswith("calc") and path not in WHOLE_NUMBER_CHECKS:
                    argument = peer.compact(number)[:-2 if function.endswith("s") else -1]
            a, b = outcome(getattr(mine, function), argument), outcome(getattr(peer, function), argument)
            if a != b:
                yield function, number, a, b


def numbers_for(path, scheme, data, by_stdnum, alphabet, separators):
    """10,000 valid numbers, half made by each; each with one error; and
    2,000 of either as people write them."""
    rng = random.Random(path)
    datas = [data(rng) for _ in range(ROUNDS)]
    valid = [by_kelvorn(scheme, path, d) for d in datas[:ROUNDS // 2]] + [by_stdnum(d) for d in datas[ROUNDS // 2:]]
    broken = [corrupted(code, alphabet, rng) for code in valid]
    return valid, broken, [written(code, separators, rng) for code in rng.sample(valid + broken, ROUNDS // 5)]


def by_kelvorn(scheme, path, data):
    if path == "isbn":
        return isbn_by_kelvorn(data)
    return kelvorn.complete(scheme, data)


def digits_of(number):
    return re.sub(r"[ .-]", "", number)


# Each class of difference, by choice, that docs/python.md lists: its name, and
# whether one difference is of it, from the module, the function and the
# number.
CLASSES = {
    # stdnum reads a hyphen in these as a character, not a separator, and
    # takes no separator at all in a routing number.
    "separators": lambda path, function, number: (path in ("isin", "cusip", "gb.sedol", "iso6346") and "-" in number) or
    (path == "us.rtn" and re.search("[ -]", number.strip()) is not None),
    # kelvorn writes an ISBN without the hyphens that need the
    # registration groups' ranges.
    "isbn format": lambda path, function, number: path == "isbn" and function == "format",
    # stdnum reads 9 digits as an ISBN-10 (an SBN) with a 0 before them.
    "sbn": lambda path, function, number: path == "isbn" and len(digits_of(number)) == 9,
    # stdnum checks a LEI's check digits over any length.
    "lei length": lambda path, function, number: path == "lei" and len(digits_of(number)) != 20,
    # A LEI's check is two digits here; stdnum reads a letter in their
    # place as two digits more, and may find the number valid.
    "lei check letter": lambda path, function, number: path == "lei" and not digits_of(number)[-2:].isdigit(),
    # stdnum takes an IMEI without its check (14 digits) and an IMEISV
    # (16); kelvorn takes the IMEI of 15.
    "imei length": lambda path, function, number: path == "imei" and len(digits_of(number)) in (14, 16),
    # An IBAN's check is two digits here; stdnum reads a letter in their
    # place as two digits more, and may find the number valid.
    "iban check letter": lambda path, function, number: path == "iban" and not digits_of(number)[2:4].isdigit(),
    # stdnum also checks the BBAN of a few countries by their own rules;
    # kelvorn checks no national rule.
    "national check": lambda path, function, number: path == "iban" and
    digits_of(number)[:2].upper() in NATIONAL_CHECKS,
    # stdnum takes a digit in a container's owner code, and the category R;
    # the standard's owner codes are letters, its categories U, J and Z.
    "container owner and category": lambda path, function, number: path == "iso6346" and
    (not digits_of(number)[:3].isalpha() or digits_of(number)[3:4].upper() not in ("U", "J", "Z")),
}


def classified(path, differences):
    counts = collections.Counter()
    unexplained = []
    for function, number, mine, peer in differences:
        name = next((name for name, test in CLASSES.items() if test(path, function, number)), None)
        if name is None:
            unexplained.append((function, number, mine, peer))
        else:
            counts[name, function] += 1
    return counts, unexplained


@pytest.mark.parametrize("path, scheme, data, by_stdnum, alphabet, separators", IDENTIFIERS,
                         ids=[row[0] for row in IDENTIFIERS])
def test_identifier_modules_agree_with_stdnum(path, scheme, data, by_stdnum, alphabet, separators):
    valid, broken, as_written = numbers_for(path, scheme, data, by_stdnum, alphabet, separators)
    mine = ours(path)
    assert [code for code in valid if not mine.is_valid(code)] == []
    counts, unexplained = classified(path, differing(path, valid + broken + as_written))
    assert unexplained == [], unexplained[:5]


# One number of each class, as docs/python.md lists them: (module, call,
# number, kelvorn's answer, stdnum's).
DIFFERENCES = [
    ("imei", "is_valid", "35686800004141", False, True),  # 14 digits, no check
    ("imei", "is_valid", "3568680000414120", False, True),  # an IMEISV
    ("ismn", "is_valid", "M230671187", False, True),  # the old form
    ("isbn", "is_valid", "306406152", False, True),  # an SBN
    ("isbn", "format", "9780306406157", "9780306406157", "978-0-306-40615-7"),
    ("lei", "is_valid", "213800KUD8LAJWSQ951", False, True),  # 19 characters
    ("lei", "is_valid", "213800KUD8LAJWSQ9DE1", False, True),  # a letter in the check
    ("us.rtn", "is_valid", "1110-0002-5", True, False),
    ("cusip", "is_valid", "DUS-0421C-5", True, False),
    ("gb.sedol", "compact", "b15-kxq-8", "B15KXQ8", "B15-KXQ-8"),
    ("ean", "calc_check_digit", "12", "refused", "3"),  # no GTIN has 3 digits
    ("cusip", "to_isin", "91324PAE3", "refused", "US91324PAE33"),  # a wrong check digit
    ("gb.sedol", "to_isin", "B15KXQ9", "refused", "GB00B15KXQ97"),
    ("iso6346", "is_valid", "CSQR3054381", False, True),  # the category R
    ("iso6346", "is_valid", "C5QU3054388", False, True),  # a digit in the owner code
]


@pytest.mark.parametrize("path, call, number, mine, peer", DIFFERENCES)
def test_the_differences(path, call, number, mine, peer):
    assert outcome(getattr(ours(path), call), number) == mine
    assert outcome(getattr(theirs(path), call), number) == peer


def test_identifiers_published_examples_through_the_modules():
    # The examples in stdnum's own documentation of each module, through
    # kelvorn's: valid ones give the same compact form.
    for path, number, compact in [("ean", "73513537", "73513537"), ("ean", "98412345678908", "98412345678908"),
                                  ("isbn", "978-9024538270", "9789024538270"), ("issn", "0024-9319", "00249319"),
                                  ("ismn", "979-0-3452-4680-5", "9790345246805"),
                                  ("lei", "213800KUD8LAJWSQ9D15", "213800KUD8LAJWSQ9D15"),
                                  ("isin", "US0378331005", "US0378331005"), ("cusip", "DUS0421C5", "DUS0421C5"),
                                  ("imei", "35-417803-685978-9", "354178036859789"),
                                  ("gb.sedol", "B15KXQ8", "B15KXQ8"), ("us.rtn", "111000025", "111000025"),
                                  ("iso6346", "csqu3054383", "CSQU3054383")]:
        if any(row[0] == path for row in IDENTIFIERS):
            assert ours(path).validate(number) == theirs(path).validate(number) == compact


# stdnum's conversions that kelvorn's modules also have, on the same
# numbers: (module, the rows whose numbers are used, the call on each).
CONVERSIONS = [
    ("cusip", "cusip", lambda module, number: module.to_isin(number)),
    ("gb.sedol", "gb.sedol", lambda module, number: module.to_isin(number)),
    ("issn", "issn", lambda module, number: module.to_ean(number)),
    ("issn", "issn", lambda module, number: module.to_ean(number, "05")),
    ("isbn", "isbn", lambda module, number: module.isbn_type(number)),
    ("isin", "cusip", lambda module, number: module.from_natid("us", number)),
    ("isin", "gb.sedol", lambda module, number: module.from_natid("GB", number)),
]


@pytest.mark.parametrize("path, source, call", CONVERSIONS, ids=[f"{row[0]}-{row[1]}" for row in CONVERSIONS])
def test_conversions_agree_with_stdnum(path, source, call):
    row = next((row for row in IDENTIFIERS if row[0] == source), None)
    if row is None or not any(other[0] == path for other in IDENTIFIERS):
        pytest.skip(f"kelvorn has no {source} or {path}")
    valid, broken, as_written = numbers_for(*row)
    # On the numbers stdnum finds valid: on others, stdnum converts what
    # kelvorn refuses (a CUSIP of 10 characters into an ISIN of 13).
    numbers = [number for number in valid + broken + as_written if theirs(source).is_valid(number)]
    assert len(numbers) >= ROUNDS
    differ = [("convert", number, outcome(call, ours(path), number), outcome(call, theirs(path), number))
              for number in numbers]
    counts, unexplained = classified(source, [case for case in differ if case[2] != case[3]])
    assert unexplained == [], unexplained[:5]


# The country tables kelvorn keeps (data/iban_countries.tsv and
# data/isin_countries.tsv, which its tables are written from) against
# stdnum's data, as each has it installed: read, never copied.
DATA = pathlib.Path(__file__).resolve().parents[2] / "data"


# Countries the IBAN registry gained after the data of the stdnum this is
# compared with (Debian's 1.18): Falkland Islands, Mongolia, Nicaragua,
# Somalia (2023), Honduras, Oman and Yemen.
IBAN_SINCE_STDNUM = {"FK", "MN", "NI", "SO", "HN", "OM", "YE"}


def our_table(name):
    """The rows of one of our data files, {code: (length, structure)}."""
    rows = [line.split("\t") for line in (DATA / (name + ".tsv")).read_text().splitlines()
            if line and not line.startswith("#")]
    return {row[0]: (int(row[1]) if len(row) > 1 else 0, row[2] if len(row) > 2 else "") for row in rows}


def positions(structure):
    """A BBAN structure as the kind of each of its characters: "2!n3!a" and
    "1!n1!n3!a" are the same structure."""
    return "".join(kind * int(count) for count, kind in re.findall(r"(\d+)!([nac])", structure))


def test_iban_countries_as_stdnum_has_them():
    ours_ = our_table("iban_countries")
    theirs_ = {}
    for line in (pathlib.Path(stdnum.__file__).parent / "iban.dat").read_text().splitlines():
        found = re.match(r'([A-Z]{2}) .*bban="([^"]+)"', line)
        if found:
            theirs_[found.group(1)] = found.group(2)
    assert len(ours_) >= 80 and len(theirs_) >= 80
    assert sorted(set(theirs_) - set(ours_)) == []
    assert set(ours_) - set(theirs_) <= IBAN_SINCE_STDNUM
    differ = {code: (ours_[code], structure) for code, structure in theirs_.items()
              if positions(ours_[code][1]) != positions(structure) or ours_[code][0] != 4 + len(positions(structure))}
    assert differ == {}


def test_isin_countries_as_stdnum_has_them():
    ours_ = set(our_table("isin_countries"))
    assert len(ours_) >= 249
    assert sorted(ours_ ^ set(ISIN_COUNTRIES)) == []


@pytest.mark.skipif(not landed("iban"), reason="kelvorn has no iban")
def test_every_iban_country_through_the_library():
    """Each country stdnum lists: a BBAN of its structure completes to a
    code both find valid; one character more or fewer is the wrong length;
    the other kind of character in each run is refused."""
    rng = random.Random("iban countries")
    for country, runs in sorted(IBAN_STRUCTURES.items()):
        bban = "".join(rng_text(rng, KINDS[kind], int(length)) for length, kind in runs)
        code = kelvorn.complete("iban", country + bban)
        assert theirs("iban").is_valid(code, check_country=False) and kelvorn.is_valid("iban", code), code
        for wrong in (code + "0", code[:-1]):
            with pytest.raises(kelvorn.ValidationError) as raised:
                kelvorn.validate("iban", wrong)
            assert raised.value.reason == "wrong_length", wrong
        at = 4
        for length, kind in runs:
            if kind != "c":
                other = "A" if kind == "n" else "0"
                with pytest.raises(kelvorn.ValidationError) as raised:
                    kelvorn.validate("iban", code[:at] + other + code[at + 1:])
                assert (raised.value.reason, raised.value.position) == (
                    "not_a_digit" if kind == "n" else "not_in_set", at + 1), (code, at)
            at += int(length)


def test_isin_country_codes_through_the_library():
    """Every code stdnum lists is an ISIN's country; two letters it does not
    list are an unknown country."""
    rng = random.Random("isin countries")
    for country in ISIN_COUNTRIES:
        assert kelvorn.is_valid("isin", kelvorn.complete("isin", country + rng_text(rng, ALPHANUMERIC, 9)))
    unknown = [a + b for a in CAPITALS for b in CAPITALS if a + b not in ISIN_COUNTRIES]
    for country in unknown:
        with pytest.raises(kelvorn.ValidationError) as raised:
            kelvorn.check_digit("isin", country + "037833100")
        assert (raised.value.reason, raised.value.position) == ("unknown_country", 1)
