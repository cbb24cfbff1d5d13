"""examples/dask_validate.py on a partitioned data set that the test writes:
CSV files of a few thousand card numbers, valid, mistyped, malformed and
blank, validated by two worker processes of a distributed.LocalCluster, row
by row as the list form answers in this process."""
import importlib.util
import os
import random

import pandas
import pytest
from distributed import Client

import kelvorn

EXAMPLE = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "dask_validate.py")
found = importlib.util.spec_from_file_location("dask_validate", EXAMPLE)
dask_validate = importlib.util.module_from_spec(found)
found.loader.exec_module(dask_validate)


def cards(seed, count):
    """Card numbers: valid ones, a digit changed, a letter in them, blank
    cells, leading zeros."""
    generator = random.Random(seed)
    rows = []
    for _ in range(count):
        card = kelvorn.complete("luhn", "".join(generator.choice("0123456789") for _ in range(15)))
        roll = generator.random()
        if roll < 0.2:
            card = card[:-1] + str((int(card[-1]) + 1) % 10)
        elif roll < 0.3:
            card = card[:7] + "x" + card[8:]
        elif roll < 0.35:
            card = ""
        rows.append(card)
    return rows


@pytest.fixture(scope="module")
def data_set(tmp_path_factory):
    folder = tmp_path_factory.mktemp("cards")
    written = []
    for part in range(4):
        part_cards = cards(part, 1000) + ["0000000000000000"]
        pandas.DataFrame({"id": range(len(part_cards)), "card": part_cards}).to_csv(
            folder / f"cards-{part}.csv", index=False)
        written += part_cards
    return str(folder / "cards-*.csv"), written


@pytest.fixture(scope="module")
def client():
    with dask_validate.local_cluster(2) as cluster, Client(cluster) as client:
        yield client


def test_the_cluster_answers_every_row_as_the_list_form(data_set, client):
    pattern, written = data_set
    frame = dask_validate.verdicts(pattern, blocksize="8KB")
    assert frame.npartitions > 4  # files cut into blocks, spread over the workers
    rows = frame.compute()
    assert len(rows) == len(written)
    assert rows["card"].fillna("").tolist() == written  # leading zeros and all
    expected = kelvorn.validate_many("luhn", written)
    assert rows["valid"].tolist() == [verdict.valid for verdict in expected]
    assert rows["reason"].astype(object).where(rows["reason"].notna(), None).tolist() == [
        verdict.reason for verdict in expected]
    counted = dask_validate.counts(frame)
    assert set(counted) == {None, "invalid_checksum", "not_a_digit", "too_short"}
    assert sum(counted.values()) == len(written)


def test_the_partitions_are_checked_in_the_worker_processes(data_set, client):
    pattern, _ = data_set
    frame = dask_validate.verdicts(pattern, blocksize="8KB")
    pids = frame.map_partitions(lambda partition: pandas.Series([os.getpid()])).compute()
    workers = set(client.run(os.getpid).values())
    assert len(workers) == 2 and os.getpid() not in workers
    assert set(pids) <= workers
