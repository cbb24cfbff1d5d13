#!/usr/bin/env python3
"""The modules at python-stdnum's paths against stdnum's own, a call per
number: card numbers (kelvorn's `card`, and its `luhn` module, against
stdnum.luhn.is_valid on 16 digits), IBANs and ISBNs as people write them,
with separators, where kelvorn has them. One run alternates between the
contenders slice by slice, so that all see the same machine; each figure is
the median over the slices of the CPU time per call (the process's, so
that other work on a shared machine counts less), and each ratio is
stdnum's median over kelvorn's. Not a test: it prints figures.

usage: KELVORN_EXTENSION=build/native/python/_extension.cpython-311-x86_64-linux-gnu.so \\
       KELVORN_EXT_LIBRARY=build/native/lib/libkelvorn_ext.so.1 PYTHONPATH=python/src \\
       /usr/bin/python3 bench/python_modules_vs_stdnum.py [COUNT]     (Debian's, with python3-stdnum)
       (the package's compiled module, or with KELVORN_BACKEND=ctypes the library through ctypes)
"""
import importlib
import random
import statistics
import sys
import time

import stdnum.ean
import stdnum.iban
import stdnum.isbn
import stdnum.luhn

import kelvorn

count = int(sys.argv[1]) if len(sys.argv) > 1 else 200_000
slices = 25
generator = random.Random(2024)


def has(scheme):
    try:
        kelvorn.is_valid(scheme, "0")
        return True
    except ValueError as error:
        return isinstance(error, kelvorn.ValidationError)


def module(path):
    try:
        return importlib.import_module("kelvorn." + path)
    except ImportError:
        return None


def cards():
    numbers = []
    for _ in range(count):
        data = "".join(generator.choice("0123456789") for _ in range(15))
        numbers.append(data + stdnum.luhn.calc_check_digit(data))
    return numbers


# A few countries' BBANs: their lengths, of digits (n) or capitals (a).
# None of the countries whose BBAN stdnum checks by its own rules, which a
# random BBAN would fail.
BBANS = {"DE": "n" * 18, "GB": "aaaa" + "n" * 14, "FR": "n" * 23, "NL": "aaaa" + "n" * 10, "AT": "n" * 16,
         "IT": "a" + "n" * 22, "DK": "n" * 14, "CH": "n" * 17, "PL": "n" * 24, "SE": "n" * 20}


def ibans():
    numbers = []
    for _ in range(count):
        country = generator.choice(sorted(BBANS))
        bban = "".join(generator.choice("0123456789" if kind == "n" else "ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                       for kind in BBANS[country])
        code = country + stdnum.iban.calc_check_digits(country + "00" + bban) + bban
        numbers.append(stdnum.iban.format(code))  # groups of four, as printed
    return numbers


def isbns():
    numbers = []
    for _ in range(count):
        data = generator.choice(("978", "979")) + "".join(generator.choice("0123456789") for _ in range(9))
        code = data + stdnum.ean.calc_check_digit(data)
        numbers.append(stdnum.isbn.format(code) if generator.random() < 0.5 else code)
    return numbers


def loop(function, scheme=None):
    if scheme is None:
        def run(items):
            return [function(item) for item in items]
    else:
        def run(items):
            return [function(scheme, item) for item in items]
    return run


card_scheme = "card" if has("card") else "luhn"
rows = [(f"card numbers, 16 digits ({card_scheme})", cards, [
    ("stdnum.luhn.is_valid", loop(stdnum.luhn.is_valid)),
    (f'kelvorn.is_valid("{card_scheme}", n)', loop(kelvorn.is_valid, card_scheme)),
    ("kelvorn.luhn.is_valid", loop(module("luhn").is_valid)),
])]
for name, path, make, peer in (("IBANs in groups of four", "iban", ibans, stdnum.iban),
                               ("ISBN-13s, half with hyphens", "isbn", isbns, stdnum.isbn)):
    ours = module(path)
    if not has(path) or ours is None:
        print(f"{name}: kelvorn has no {path} yet")
        continue
    rows.append((name, make, [(f"stdnum.{path}.is_valid", loop(peer.is_valid)),
                              (f'kelvorn.is_valid("{path}", n)', loop(kelvorn.is_valid, path)),
                              (f"kelvorn.{path}.is_valid", loop(ours.is_valid))]))

print(f"{count:,} numbers a row, {slices} slices, median CPU ns per call; kelvorn through {kelvorn._library.BACKEND}:")
for name, make, contenders in rows:
    numbers = make()
    per_call = {label: [] for label, _ in contenders}
    step = count // slices
    for start in range(0, count, step):
        items = numbers[start:start + step]
        answers = []
        for label, run in contenders:
            began = time.process_time()
            answers.append(run(items))
            per_call[label].append((time.process_time() - began) / len(items) * 1e9)
        assert all(answer == answers[0] for answer in answers), f"{name}: the contenders disagree"
        assert all(answers[0]), f"{name}: a number made valid is not"
    medians = {label: statistics.median(times) for label, times in per_call.items()}
    baseline = medians[contenders[0][0]]
    print(f"{name}:")
    for label, _ in contenders:
        print(f"  {label:40s} {medians[label]:8.0f}   {baseline / medians[label]:5.1f}x")
