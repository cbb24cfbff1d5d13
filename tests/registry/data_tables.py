#!/usr/bin/env python3
"""The library's data tables, written from their data files: the countries
of data/iban_countries.tsv and data/isin_countries.tsv into the tables of
include/kelvorn/detail/schemes/countries.hpp. Without --write, checks that
the header holds what the files say (`cmake --build build/native --target
kelvorn_lists` writes it).

usage: data_tables.py [--write] DATA_DIR HEADER
"""
import os
import re
import sys


def rows(path):
    """A data file's rows, each its tab-separated fields; # begins a comment."""
    with open(path, encoding="utf-8") as file:
        return [line.rstrip("\n").split("\t") for line in file if line.strip() and not line.startswith("#")]


def iban_table(data):
    lines = []
    for code, length, structure in rows(os.path.join(data, "iban_countries.tsv")):
        if not re.fullmatch(r"[A-Z]{2}", code) or not re.fullmatch(r"(\d+![nac])+", structure):
            sys.exit(f"iban_countries.tsv: {code} {structure} is no country code and structure")
        lines.append(f'    {{"{code}", {int(length)}, "{structure}"}},')
    return lines


def isin_table(data):
    codes = [row[0] for row in rows(os.path.join(data, "isin_countries.tsv"))]
    if any(not re.fullmatch(r"[A-Z]{2}", code) for code in codes):
        sys.exit("isin_countries.tsv: a row that is no country code")
    lines = []
    for letter in sorted({code[0] for code in codes}):
        group = [f'{{"{code}"}},' for code in codes if code[0] == letter]
        for at in range(0, len(group), 13):
            lines.append("    " + " ".join(group[at:at + 13]))
    return lines


def written(text, name, lines):
    """The header with the table `name` holding `lines`, between clang-format's
    off and on."""
    table = re.compile(r"(inline constexpr Country " + name + r"\[\] = \{\n).*?(\n\};)", re.S)
    if not table.search(text):
        sys.exit(f"the header has no table {name}")
    body = "    // clang-format off\n" + "\n".join(lines) + "\n    // clang-format on"
    return table.sub(lambda m: m.group(1) + body + m.group(2), text)


arguments = sys.argv[1:]
write = arguments[:1] == ["--write"]
if write:
    arguments = arguments[1:]
data, header = arguments
text = open(header, encoding="utf-8").read()
wanted = written(written(text, "iban_countries", iban_table(data)), "isin_countries", isin_table(data))
if write:
    if wanted != text:
        open(header, "w", encoding="utf-8").write(wanted)
elif wanted != text:
    sys.exit(f"{header}'s country tables are not those of {data}; they are written by: "
             "cmake --build build/native --target kelvorn_lists")
print(f"{header}'s country tables are those of {data}")
