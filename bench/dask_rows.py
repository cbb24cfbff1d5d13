#!/usr/bin/env python3
"""Rows per second of examples/dask_validate.py: a data set of CSV files
(an id and a 16-digit card number a row, a tenth of them mistyped) written
to a scratch folder, then validated and counted by reason

  - in one process, without Dask: pandas.read_csv and validate_many, file
    by file;
  - on a distributed.LocalCluster of 1 worker process, and of 2;

each the median of a few runs of wall-clock time (the work is spread over
processes), the cluster started beforehand. The same run also times the
batch form alone on the cards in memory, which shows what reading CSV
costs beside it. Not a test: it prints figures.

usage: KELVORN_EXT_LIBRARY=build/native/lib/libkelvorn_ext.so.1 PYTHONPATH=python/src \\
       "$(scripts/setup.sh --python)" bench/dask_rows.py [ROWS [FILES]]
"""
import glob
import importlib.util
import os
import statistics
import sys
import tempfile
import time

import numpy
import pandas
from distributed import Client

import kelvorn

rows = int(sys.argv[1]) if len(sys.argv) > 1 else 4_000_000
files = int(sys.argv[2]) if len(sys.argv) > 2 else 8
runs = 3

example = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "dask_validate.py")
found = importlib.util.spec_from_file_location("dask_validate", example)
dask_validate = importlib.util.module_from_spec(found)
found.loader.exec_module(dask_validate)


def write(folder):
    """The data set: valid card numbers, a tenth with the last digit changed."""
    generator = numpy.random.default_rng(2024)
    data = (generator.integers(0, 10, (rows, 15), dtype=numpy.uint8) + ord("0")).view("S15").reshape(rows)
    cards = numpy.char.add(data, kelvorn.check_digit_many("luhn", data))
    mistyped = generator.random(rows) < 0.1
    last = cards.view(numpy.uint8).reshape(rows, 16)[:, 15]
    last[mistyped] = (last[mistyped] - ord("0") + 1) % 10 + ord("0")
    for part, block in enumerate(numpy.array_split(numpy.arange(rows), files)):
        pandas.DataFrame({"id": block, "card": cards[block].astype("U")}).to_csv(
            os.path.join(folder, f"cards-{part:03d}.csv"), index=False)
    return int(mistyped.sum())


def single_process(pattern):
    counted = {}
    for path in sorted(glob.glob(pattern)):
        partition = dask_validate.checked(pandas.read_csv(path, dtype={"card": str}))
        for code, number in partition.reason.value_counts().items():
            counted[kelvorn.REASONS[int(code)]] = counted.get(kelvorn.REASONS[int(code)], 0) + int(number)
    return counted


def median_seconds(run):
    times, answers = [], []
    for _ in range(runs):
        began = time.perf_counter()
        answers.append(run())
        times.append(time.perf_counter() - began)
    assert all(answer == answers[0] for answer in answers)
    return statistics.median(times), answers[0]


def main():
    with tempfile.TemporaryDirectory() as folder:
        mistyped = write(folder)
        pattern = os.path.join(folder, "*.csv")
        size = sum(os.path.getsize(path) for path in glob.glob(pattern))
        print(f"{rows:,} rows in {files} CSV files, {size / 1e6:.0f} MB; median of {runs} runs, wall-clock")
        expected = {None: rows - mistyped, "invalid_checksum": mistyped}

        cards = pandas.read_csv(glob.glob(pattern)[0], dtype={"card": str})["card"]
        alone, _ = median_seconds(lambda: int(kelvorn.validate_many("luhn", cards)["valid"].sum()))
        print(f"  validate_many alone, a Series in memory       {len(cards) / alone:14,.0f} rows/s")

        seconds, counted = median_seconds(lambda: single_process(pattern))
        assert counted == expected, counted
        print(f"  one process, pandas.read_csv + validate_many  {rows / seconds:14,.0f} rows/s")
        for workers in (1, 2):
            with dask_validate.local_cluster(workers) as cluster, Client(cluster):
                seconds, counted = median_seconds(lambda: dask_validate.counts(dask_validate.verdicts(pattern)))
            assert counted == expected, counted
            print(f"  Dask, LocalCluster of {workers} worker process{'es' if workers > 1 else '  '}    "
                  f"{rows / seconds:14,.0f} rows/s")


# The worker processes, started by spawning, import this file: only the
# program itself runs the benchmark.
if __name__ == "__main__":
    main()
