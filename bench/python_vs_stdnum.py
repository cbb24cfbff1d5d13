#!/usr/bin/env python3
"""The Python package against python-stdnum: the Luhn check digit of
1,000,000 numbers of 15 digits, per call and in one batch, measured in one
run that alternates between the contenders slice by slice so that both see
the same machine. Not a test: it prints figures.

usage: KELVORN_EXT_LIBRARY=build/native/lib/libkelvorn_ext.so.1 PYTHONPATH=python/src \\
       "$(scripts/setup.sh --python)" bench/python_vs_stdnum.py [COUNT]     (Debian's, with python3-stdnum)
"""
import random
import sys
import time

import stdnum.luhn

import kelvorn

count = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
slices = 20
generator = random.Random(2024)
numbers = ["".join(generator.choice("0123456789") for _ in range(15)) for _ in range(count)]


def stdnum_loop(items):
    calc = stdnum.luhn.calc_check_digit
    return [calc(item) for item in items]


def kelvorn_loop(items):
    check = kelvorn.check_digit
    return [check("luhn", item) for item in items]


def kelvorn_batch(items):
    return kelvorn.check_digit_many("luhn", items)


contenders = [stdnum_loop, kelvorn_loop, kelvorn_batch]
seconds = {contender: 0.0 for contender in contenders}
step = count // slices
for start in range(0, count, step):
    items = numbers[start:start + step]
    answers = []
    for contender in contenders:
        began = time.perf_counter()
        answers.append(contender(items))
        seconds[contender] += time.perf_counter() - began
    assert answers[0] == answers[1] == answers[2], "the contenders disagree"

per_number = {contender: seconds[contender] / count * 1e9 for contender in contenders}
print(f"{count:,} numbers of 15 digits, Luhn check digit, ns per number:")
print(f"  stdnum.luhn.calc_check_digit, a loop   {per_number[stdnum_loop]:8.1f}")
print(f"  kelvorn.check_digit, a loop            {per_number[kelvorn_loop]:8.1f}"
      f"   {per_number[stdnum_loop] / per_number[kelvorn_loop]:5.1f}x faster")
print(f"  kelvorn.check_digit_many, one call     {per_number[kelvorn_batch]:8.1f}"
      f"   {per_number[stdnum_loop] / per_number[kelvorn_batch]:5.1f}x faster")
