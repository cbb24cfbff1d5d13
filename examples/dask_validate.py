#!/usr/bin/env python3
"""Card numbers validated across a cluster with Dask: a partitioned data set
of CSV files with a column "card", read by dask.dataframe, each partition
checked by kelvorn's batch form in one call (map_partitions), the verdicts
counted by reason.

usage: dask_validate.py 'FOLDER/*.csv' [SCHEDULER]

Without SCHEDULER it starts a LocalCluster of two worker processes on this
machine. With a scheduler's address (tcp://host:8786) it runs the same code
on that cluster's workers instead, each of which needs kelvorn (and pandas)
installed and the files at the same path (a shared file system, or s3://
and the like, which dask.dataframe reads as well).
"""
import sys

import dask.dataframe as dd
from distributed import Client, LocalCluster

import kelvorn


def checked(partition):
    """A partition (a pandas DataFrame) with its cards' verdicts: the batch
    form called once for the whole partition, in the worker that holds it.
    A blank cell is an empty code, which is too short."""
    verdicts = kelvorn.validate_many("luhn", partition["card"].fillna(""))
    return partition.assign(valid=verdicts["valid"], reason=verdicts["reason"])


def verdicts(pattern, blocksize="64MB"):
    """The data set's rows with their verdicts, as a lazy Dask DataFrame.
    The cards are read as text: as numbers they would lose their leading
    zeros."""
    cards = dd.read_csv(pattern, dtype={"card": str}, blocksize=blocksize)
    return cards.map_partitions(checked)


def counts(frame):
    """How many rows have each reason, by name (None: valid)."""
    counted = frame.reason.value_counts().compute()
    valid = int(frame.valid.sum().compute())
    return {None: valid, **{reason: int(number) for reason, number in sorted(counted.items()) if number}}


def local_cluster(workers=2):
    """Worker processes on this machine, one thread each: the batch form
    holds the GIL between its calls into the library, so processes, not
    threads, use the cores."""
    return LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None)


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    pattern = argv[1]
    if len(argv) == 3:
        with Client(argv[2]):
            print(counts(verdicts(pattern)))
    else:
        with local_cluster() as cluster, Client(cluster):
            print(counts(verdicts(pattern)))


if __name__ == "__main__":
    main(sys.argv)
