#!/usr/bin/env python3
"""Holds the table of the errors each scheme detects (docs/schemes.md) to
what `kelvorn --profile --all` prints, and the chart beside it to what
scripts/profile_chart.py draws from `kelvorn --profile --all --csv`.

With --write, the table and the chart are written again from the tool's
output first (`cmake --build build/native --target kelvorn_lists`).

usage: check_profile_table.py [--write] KELVORN DOCUMENT CHART_SCRIPT CHART
  DOCUMENT  the Markdown file that holds the table (docs/schemes.md)
"""
import re
import subprocess
import sys
import xml.etree.ElementTree

arguments = sys.argv[1:]
write = arguments[:1] == ["--write"]
if write:
    arguments = arguments[1:]
kelvorn, document, chart_script, chart = arguments[:4]
failures = []
TABLE = re.compile(r"(<!-- kelvorn --profile --all -->\n```text\n)(.*?)(```\n)", re.S)

printed = subprocess.run([kelvorn, "--profile", "--all"], check=True, capture_output=True, text=True).stdout
csv = subprocess.run([kelvorn, "--profile", "--all", "--csv"], check=True, capture_output=True, text=True).stdout
drawn = subprocess.run([sys.executable, chart_script], input=csv, check=True, capture_output=True, text=True).stdout
if write:
    text = open(document, encoding="utf-8").read()
    open(document, "w", encoding="utf-8").write(TABLE.sub(lambda m: m.group(1) + printed + m.group(3), text))
    open(chart, "w", encoding="utf-8").write(drawn)

text = open(document, encoding="utf-8").read()
found = TABLE.search(text)
if not found:
    failures.append(f"{document} has no table after <!-- kelvorn --profile --all -->")
elif found.group(2) != printed:
    failures.append(f"{document}'s table differs from kelvorn --profile --all, which prints:\n{printed}")

xml.etree.ElementTree.fromstring(drawn)  # plain, well-formed SVG
if open(chart, encoding="utf-8").read() != drawn:
    failures.append(f"{chart} differs from what {chart_script} draws now: draw it again")

if failures:
    failures.append("They are written by: cmake --build build/native --target kelvorn_lists")
    sys.exit("\n".join(failures))
print(f"{document}'s table and {chart} agree with kelvorn --profile --all")
