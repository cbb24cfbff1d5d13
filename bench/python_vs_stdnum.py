#!/usr/bin/env python3
"""The Python package against python-stdnum, for 16-digit card numbers
(Luhn) and EAN-13s: the check digit of the data and the verdict on the
complete code, per call and in batches (a list, a numpy array of bytes
"S", of str "U"). Measured in one run that alternates between the
contenders slice by slice, so that all see the same machine; each figure
is the median over the slices of the processor time (time.process_time)
per item. Not a test: it prints figures, and the targets beside them.

usage: KELVORN_EXT_LIBRARY=build/native/lib/libkelvorn_ext.so.1 PYTHONPATH=python/src \\
       "$(scripts/setup.sh --python)" bench/python_vs_stdnum.py [COUNT]
       (Debian's Python, with python3-stdnum and python3-numpy)
"""
import importlib.util
import os
import random
import statistics
import sys
import time

import numpy
import stdnum.ean
import stdnum.luhn

import kelvorn


def through_ctypes():
    """The package once more, as kelvorn_ctypes, its way to the library
    ctypes whatever the first took."""
    folder = os.path.dirname(kelvorn.__file__)
    found = importlib.util.spec_from_file_location("kelvorn_ctypes", os.path.join(folder, "__init__.py"),
                                                  submodule_search_locations=[folder])
    module = importlib.util.module_from_spec(found)
    sys.modules["kelvorn_ctypes"] = module
    chosen = os.environ.get("KELVORN_BACKEND")
    os.environ["KELVORN_BACKEND"] = "ctypes"
    try:
        found.loader.exec_module(module)
    finally:
        if chosen is None:
            del os.environ["KELVORN_BACKEND"]
        else:
            os.environ["KELVORN_BACKEND"] = chosen
    return module


ctypes_kelvorn = through_ctypes()
count = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
slices = 20
generator = random.Random(2024)

# What each form must reach, in times python-stdnum's speed: by case and
# task where a target of its own is set, else by form. The ctypes rows are
# there to compare with, and have none.
TARGETS = {"a call": 8, "list": 60, "numpy S": 150, "numpy U": 60}
CASE_TARGETS = {
    ("card", "check digit", "a call"): 40, ("card", "is valid", "a call"): 40, ("ean", "check digit", "a call"): 20,
    ("card", "is valid", "list"): 100, ("card", "is valid", "numpy S"): 200,
}


def digits(length):
    return ["".join(generator.choice("0123456789") for _ in range(length)) for _ in range(count)]


def with_checks(datas, calc):
    return [data + calc(data) for data in datas]


card_data = digits(15)
ean_data = digits(12)
CASES = [
    # name, its key, stdnum's module, kelvorn's scheme, the data, the complete codes
    ("card number (Luhn, 16 digits)", "card", stdnum.luhn, "luhn", card_data,
     with_checks(card_data, stdnum.luhn.calc_check_digit)),
    ("EAN-13", "ean", stdnum.ean, "ean", ean_data, with_checks(ean_data, stdnum.ean.calc_check_digit)),
]


def contenders(module, scheme):
    """Each way to compute the check digits, and each to compute the
    verdicts, of a slice: (name, form, function of the slice as a list, as
    S and as U arrays)."""
    calc, valid = module.calc_check_digit, module.is_valid
    check_digit, is_valid = kelvorn.check_digit, kelvorn.is_valid
    ctypes_check_digit, ctypes_is_valid = ctypes_kelvorn.check_digit, ctypes_kelvorn.is_valid
    return {
        "check digit": [
            ("stdnum, a loop", "stdnum", lambda items, s, u: [calc(item) for item in items]),
            ("kelvorn.check_digit, a loop", "a call", lambda items, s, u: [check_digit(scheme, item) for item in items]),
            ("  the same through ctypes", "ctypes",
             lambda items, s, u: [ctypes_check_digit(scheme, item) for item in items]),
            ("kelvorn.check_digit_many, list", "list", lambda items, s, u: kelvorn.check_digit_many(scheme, items)),
            ("  the same through ctypes", "ctypes", lambda items, s, u: ctypes_kelvorn.check_digit_many(scheme, items)),
            ("kelvorn.check_digit_many, numpy S", "numpy S",
             lambda items, s, u: kelvorn.check_digit_many(scheme, s)),
            ("kelvorn.check_digit_many, numpy U", "numpy U",
             lambda items, s, u: kelvorn.check_digit_many(scheme, u)),
        ],
        "is valid": [
            ("stdnum, a loop", "stdnum", lambda items, s, u: [valid(item) for item in items]),
            ("kelvorn.is_valid, a loop", "a call", lambda items, s, u: [is_valid(scheme, item) for item in items]),
            ("  the same through ctypes", "ctypes", lambda items, s, u: [ctypes_is_valid(scheme, item) for item in items]),
            ("kelvorn.is_valid_many, list", "list", lambda items, s, u: kelvorn.is_valid_many(scheme, items)),
            ("  the same through ctypes", "ctypes", lambda items, s, u: ctypes_kelvorn.is_valid_many(scheme, items)),
            ("kelvorn.is_valid_many, numpy S", "numpy S", lambda items, s, u: kelvorn.is_valid_many(scheme, s)),
            ("kelvorn.is_valid_many, numpy U", "numpy U", lambda items, s, u: kelvorn.is_valid_many(scheme, u)),
        ],
    }


def measure(ways, items):
    """The median over the slices of each way's processor time per item,
    in ns; every way must give the same answers."""
    per_item = {index: [] for index in range(len(ways))}
    step = len(items) // slices
    for start in range(0, step * slices, step):
        part = items[start:start + step]
        # The arrays are made outside the timing: the data sits in them.
        as_s, as_u = numpy.array(part, dtype="S"), numpy.array(part, dtype="U")
        answers = []
        for index, (_, _, way) in enumerate(ways):
            began = time.process_time()
            answers.append(way(part, as_s, as_u))
            per_item[index].append((time.process_time() - began) / len(part) * 1e9)
        # Compared outside the timing: an array's answers as a list's.
        plain = [(answer if answer.dtype == bool else answer.astype("U")).tolist()
                 if isinstance(answer, numpy.ndarray) else answer for answer in answers]
        assert all(answer == plain[0] for answer in plain), "the contenders disagree"
    return [statistics.median(times) for times in per_item.values()]


def call_alone(package, arguments):
    """What the call of the library's check costs by itself, through the
    package's way to it, with three arguments (kelvorn_check_strict) or six
    (kelvorn_check), the floor under a single call: ns of processor time,
    the median of five loops."""
    number, code = package._number("luhn"), b"799273987179927"
    call = package._library.check_strict_unchecked if arguments == 3 else package._library.check_unchecked
    rest = () if arguments == 3 else (None, 0, None)
    times = []
    for _ in range(5):
        began = time.process_time()
        for _ in range(count // 10):
            call(number, code, 15, *rest)
        times.append((time.process_time() - began) / (count // 10) * 1e9)
    return statistics.median(times)


print(f"{count:,} items a case, {slices} slices; processor time per item, the median over the slices;")
print(f"kelvorn through {kelvorn._library.BACKEND}, each ratio against stdnum's loop (the first row of each case)")
for package in (kelvorn, ctypes_kelvorn):
    print(f"{package._library.BACKEND}'s call alone: kelvorn_check_strict {call_alone(package, 3):.0f} ns, "
          f"kelvorn_check {call_alone(package, 6):.0f} ns")
shortfalls = []
for case, key, module, scheme, data, codes in CASES:
    for task, ways in contenders(module, scheme).items():
        items = data if task == "check digit" else codes
        times = measure(ways, items)
        baseline = times[0]
        print(f"\n{case}, {task}:")
        for (name, form, _), time_taken in zip(ways, times):
            line = f"  {name:36s} {time_taken:8.1f} ns"
            if form != "stdnum":
                speedup = baseline / time_taken
                line += f"   {speedup:6.1f}x stdnum"
                target = CASE_TARGETS.get((key, task, form), TARGETS.get(form))
                if target is not None:
                    met = speedup >= target
                    line += f"   (target {target}x: {'met' if met else 'NOT MET'})"
                    if not met:
                        shortfalls.append(f"{case}, {task}, {name}: {speedup:.1f}x of {target}x")
            print(line)
print("\ntargets not met:" if shortfalls else "\nevery target met")
for shortfall in shortfalls:
    print("  " + shortfall)
