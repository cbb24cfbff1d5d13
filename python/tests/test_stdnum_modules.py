"""The modules at python-stdnum's paths: code written for stdnum's runs on
kelvorn's with only its import changed, and each module answers as
stdnum's does over valid and corrupted numbers, made both ways (stdnum
computes and kelvorn judges, and the reverse), but for the differences the
docs/python.md lists, each counted here."""
import collections
import importlib
import random
import textwrap

import pytest

import kelvorn

# The peer compared with, Debian's python3-stdnum: a test, never a
# dependency of the package.
import stdnum  # noqa: F401

DIGITS = "0123456789"
ALPHANUMERIC = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
ROUNDS = 10_000

# Code as a user of stdnum writes it; only the package in its import
# changes.
USER_CODE = {
    "luhn": """
        from {package} import luhn

        def card_report(numbers):
            report = []
            for number in numbers:
                try:
                    luhn.validate(number)
                    report.append((number, "ok"))
                except ValueError:
                    report.append((number, "bad", luhn.checksum(number) if number.isdigit() else None))
            return report

        result = (card_report(["4111111111111111", "4111111111111112", "4111-1111", "79927398713"]),
                  "7992739871" + luhn.calc_check_digit("7992739871"),
                  [luhn.is_valid(number) for number in ("79927398713", "79927398710", "")])
    """,
    "isbn": """
        from {package} import isbn
        from {package}.exceptions import InvalidChecksum, InvalidLength, ValidationError

        def catalogue(rows):
            kept, refused = [], []
            for row in rows:
                try:
                    kept.append(isbn.validate(row, convert=True))
                except InvalidChecksum:
                    refused.append((row, "checksum"))
                except InvalidLength:
                    refused.append((row, "length"))
                except ValidationError:
                    refused.append((row, "other"))
            return kept, refused

        result = (catalogue(["978-0-306-40615-7", "0-306-40615-2", " 0306406152 ", "978-0-306-40615-8",
                             "978-0-306", "isbn 978-0-306-40615-7"]),
                  [isbn.is_valid(row) for row in ("9780306406157", "0-306-40615-X", "")],
                  isbn.compact("978-0-306-40615-7"), isbn.compact("0-306-40615-2", convert=True))
    """,
}


USER_CODE["iban"] = """
    from {package} import iban
    from {package}.exceptions import ValidationError

    def payees(rows):
        accepted = {{}}
        for name, account in rows:
            try:
                accepted[name] = iban.format(iban.validate(account))
            except ValidationError:
                accepted[name] = "refused"  # the class may differ: test_iban_reasons_are_the_librarys
        return accepted

    result = (payees([("a", "GR16 0110 1050 0000 1054 7023 795"), ("b", "be31 4354 1116 1155"),
                      ("c", "DE89 3704 0044 0532 0130 01"), ("d", "DE89 3704 0044 0532 0130"),
                      ("e", "DE89-3704-0044-0532-0130-00")]),
              iban.compact("GB82 WEST 1234 5698 7654 32"), iban.calc_check_digits("BExx435411161155"),
              iban.is_valid("GB82WEST12345698765432"), iban.format("GB82WEST12345698765432", separator="-"))
"""


def test_iban_reasons_are_the_librarys():
    """kelvorn.iban gives the reason kelvorn.validate gives; stdnum names
    wrong check digits before a length or a country."""
    import stdnum.iban
    from kelvorn import iban
    for number, reason, kind in [("DE89 3704 0044 0532 0130", "wrong_length", "InvalidLength"),
                                 ("XX89 3704 0044 0532 0130 00", "unknown_country", "InvalidComponent")]:
        with pytest.raises(kelvorn.ValidationError) as raised:
            iban.validate(number)
        with pytest.raises(kelvorn.ValidationError) as same:
            kelvorn.validate("iban", number)
        assert (type(raised.value).__name__, raised.value.reason, str(raised.value)) == \
            (kind, reason, str(same.value))
        with pytest.raises(stdnum.exceptions.InvalidChecksum):
            stdnum.iban.validate(number)


def run_user_code(name, package):
    namespace = {}
    exec(textwrap.dedent(USER_CODE[name]).format(package=package), namespace)
    return namespace["result"]


@pytest.mark.parametrize("name", sorted(USER_CODE))
def test_code_for_stdnum_runs_with_the_import_changed(name):
    assert run_user_code(name, "kelvorn") == run_user_code(name, "stdnum")


def landed(scheme):
    """Whether the library has the scheme."""
    try:
        kelvorn.is_valid(scheme, "0")
        return True
    except ValueError as error:
        return isinstance(error, kelvorn.ValidationError)


def outcome(call, *arguments):
    """A call's answer, or that it refused: kelvorn's errors and stdnum's
    are different classes, both ValueError."""
    try:
        return call(*arguments)
    except ValueError:
        return "refused"


def corrupted(code, alphabet, rng):
    """One error a person makes: a character changed, two neighbours
    swapped, a character dropped or doubled."""
    chars = list(code)
    at = rng.randrange(len(chars))
    kind = rng.randrange(6)
    if kind == 0 and len(chars) > 1:
        at = min(at, len(chars) - 2)
        chars[at], chars[at + 1] = chars[at + 1], chars[at]
    elif kind == 1:
        del chars[at]
    elif kind == 2:
        chars.insert(at, chars[at])
    else:
        chars[at] = rng.choice(alphabet.replace(chars[at], "") or alphabet)
    return "".join(chars)


def with_separators(code, rng):
    """The code as people write it, spaces or hyphens between groups."""
    separator = rng.choice(" -")
    step = rng.choice((2, 3, 4))
    return separator.join(code[at:at + step] for at in range(0, len(code), step))


# The algorithms' modules: stdnum's module path, its calc function's name,
# the data's alphabet and lengths, and the checksum of a valid number.
ALGORITHMS = [
    ("luhn", "calc_check_digit", DIGITS, range(1, 30)),
    ("verhoeff", "calc_check_digit", DIGITS, range(1, 30)),
    ("damm", "calc_check_digit", DIGITS, range(1, 30)),
    ("iso7064.mod_11_2", "calc_check_digit", DIGITS, range(1, 30)),
    ("iso7064.mod_11_10", "calc_check_digit", DIGITS, range(1, 30)),
    ("iso7064.mod_37_2", "calc_check_digit", ALPHANUMERIC, range(1, 30)),
    ("iso7064.mod_37_36", "calc_check_digit", ALPHANUMERIC, range(1, 30)),
    ("iso7064.mod_97_10", "calc_check_digits", ALPHANUMERIC, range(1, 30)),
]


def answers(module, calc, number):
    """Every answer a module gives about one number."""
    return (outcome(module.is_valid, number), outcome(module.validate, number), outcome(module.checksum, number),
            outcome(getattr(module, calc), number))


def differing(ours, theirs, calc, numbers):
    """Each function and number whose answers differ."""
    for number in numbers:
        mine, peer = answers(ours, calc, number), answers(theirs, calc, number)
        for function, a, b in zip(("is_valid", "validate", "checksum", calc), mine, peer):
            if a != b:
                yield function, number


def disagreements(ours, theirs, calc, numbers):
    """How many numbers each function differs on, and an example of each."""
    found = collections.Counter()
    examples = {}
    for function, number in differing(ours, theirs, calc, numbers):
        found[function] += 1
        examples.setdefault(function, number)
    return found, examples


def made_both_ways(ours, theirs, calc, alphabet, lengths, rng):
    datas = ["".join(rng.choice(alphabet) for _ in range(rng.choice(lengths))) for _ in range(ROUNDS)]
    valid = [data + getattr(ours, calc)(data) for data in datas[:ROUNDS // 2]]
    valid += [data + getattr(theirs, calc)(data) for data in datas[ROUNDS // 2:]]
    return valid


@pytest.mark.parametrize("path, calc, alphabet, lengths", ALGORITHMS, ids=[row[0] for row in ALGORITHMS])
def test_algorithm_modules_agree_with_stdnum(path, calc, alphabet, lengths):
    ours = importlib.import_module("kelvorn." + path)
    theirs = importlib.import_module("stdnum." + path)
    rng = random.Random(path)
    # Data of two characters or more: a check alone is a difference below.
    valid = made_both_ways(ours, theirs, calc, alphabet, [n for n in lengths if n > 1], rng)
    assert all(ours.is_valid(code) and theirs.is_valid(code) for code in valid)
    codes = valid + [corrupted(code, alphabet, rng) for code in valid]
    codes += [with_separators(code, rng) for code in rng.sample(codes, ROUNDS // 10)]
    found, examples = disagreements(ours, theirs, calc, codes)
    # X (MOD 11-2) and * (MOD 37-2) are checks only: moved before the last
    # place by a corruption, kelvorn refuses them where stdnum reads them
    # with their values.
    if path in ("iso7064.mod_11_2", "iso7064.mod_37_2"):
        check_only = "X" if path.endswith("11_2") else "*"
        assert all(check_only in number[:-1] or (function == calc and check_only in number)
                   for function, number in differing(ours, theirs, calc, codes)), examples
    # MOD 97-10's check is two digits here, while stdnum reads a letter in
    # their place as two digits more, which may leave 1 (…M7).
    elif path == "iso7064.mod_97_10":
        assert set(found) <= {"is_valid", "validate"}, examples
        assert found["is_valid"] == found["validate"]
        assert all(not code[-2:].isdigit() and theirs.is_valid(code)
                   for code in codes if outcome(ours.is_valid, code) != outcome(theirs.is_valid, code))
    else:
        assert not found, examples


# What differs, deliberately, and docs/python.md lists: (module, call, number,
# kelvorn's answer, stdnum's).
DIFFERENCES = [
    # A check alone, with no data before it, is no number.
    ("luhn", "is_valid", "0", False, True),
    ("verhoeff", "is_valid", "0", False, True),
    ("damm", "is_valid", "0", False, True),
    # Empty data has no check digit.
    ("luhn", "calc_check_digit", "", "refused", "0"),
    ("iso7064.mod_11_2", "calc_check_digit", "", "refused", "1"),
    # MOD 97-10 reads capitals only; stdnum reads small letters as capitals.
    ("iso7064.mod_97_10", "is_valid", "a112639", False, True),
    # X (MOD 11-2) and * (MOD 37-2) are checks only; stdnum reads them with
    # their values anywhere.
    ("iso7064.mod_11_2", "checksum", "0X79", "refused", 8),
    ("iso7064.mod_11_2", "is_valid", "95XX", False, True),
    ("iso7064.mod_37_2", "calc_check_digit", "Q9ESTIXA0P9FZ0I*", "refused", "*"),
]


@pytest.mark.parametrize("path, call, number, mine, peer", DIFFERENCES)
def test_the_differences(path, call, number, mine, peer):
    ours = importlib.import_module("kelvorn." + path)
    theirs = importlib.import_module("stdnum." + path)
    assert outcome(getattr(ours, call), number) == mine
    assert outcome(getattr(theirs, call), number) == peer


# The arguments that only stdnum's own computation takes: the default is
# taken, as stdnum's code passes it, any other refused.
@pytest.mark.parametrize("path, keyword, default, other", [
    ("luhn", "alphabet", DIGITS, "0123456789ABCDEF"),
    ("damm", "table", None, ((0,),)),
    ("iso7064.mod_37_2", "alphabet", ALPHANUMERIC + "*", ALPHANUMERIC + "#"),
    ("iso7064.mod_37_36", "alphabet", ALPHANUMERIC, ALPHANUMERIC[::-1]),
])
def test_only_default_alphabets_and_tables(path, keyword, default, other):
    module = importlib.import_module("kelvorn." + path)
    code = {"luhn": "79927398713", "damm": "5724", "iso7064.mod_37_2": "G123489654321Y",
            "iso7064.mod_37_36": "A12425GABC1234002M"}[path]
    assert module.is_valid(code, **{keyword: default})
    assert module.validate(code, **{keyword: default}) == code
    for call in (module.is_valid, module.validate, module.checksum, module.calc_check_digit):
        with pytest.raises(ValueError) as raised:
            call(code, **{keyword: other})
        assert not isinstance(raised.value, kelvorn.ValidationError)


def test_errors_are_kelvorns_own():
    from kelvorn import luhn
    from kelvorn.exceptions import InvalidChecksum, InvalidFormat, ValidationError

    with pytest.raises(InvalidChecksum):
        luhn.validate("79927398710")
    with pytest.raises(InvalidFormat) as raised:
        luhn.validate("7992-7398713")
    assert raised.value.position == 5
    assert issubclass(ValidationError, ValueError) and ValidationError is kelvorn.ValidationError


# The modules' own way to the library for a str of one byte a character,
# against the package's way for everything else: the same verdicts.
@pytest.mark.parametrize("code", ["79927398713", "79927398710", "", "5", "7992739871\u20ac", "7992739871\udc80",
                                  "\u00e979927398713", b"79927398713", b"79927398710", "7992 7398 713"])
def test_module_verdicts_are_the_packages(code):
    from kelvorn import luhn

    assert luhn.is_valid(code) == kelvorn.is_valid("luhn", code)
    assert outcome(luhn.validate, code) == outcome(lambda c: kelvorn.validate("luhn", c), code)
    if not luhn.is_valid(code):
        with pytest.raises(kelvorn.ValidationError) as raised:
            luhn.validate(code)
        with pytest.raises(kelvorn.ValidationError) as expected:
            kelvorn.validate("luhn", code)
        assert (raised.value.reason, raised.value.position) == (expected.value.reason, expected.value.position)
