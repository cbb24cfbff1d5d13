#!/usr/bin/env python3
"""Holds the table of the errors each scheme detects (docs/schemes.md) to
what `kelvorn --profile --all` prints, and the chart beside it to what
scripts/profile_chart.py draws from `kelvorn --profile --all --csv`.

usage: check_profile_table.py KELVORN DOCUMENT CHART_SCRIPT CHART
  DOCUMENT  the Markdown file that holds the table (docs/schemes.md)
"""
import re
import subprocess
import sys
import xml.etree.ElementTree

kelvorn, document, chart_script, chart = sys.argv[1:5]
failures = []

text = open(document, encoding="utf-8").read()
found = re.search(r"<!-- kelvorn --profile --all -->\n```text\n(.*?)```\n", text, re.S)
printed = subprocess.run([kelvorn, "--profile", "--all"], check=True, capture_output=True, text=True).stdout
if not found:
    failures.append(f"{document} has no table after <!-- kelvorn --profile --all -->")
elif found.group(1) != printed:
    failures.append(f"{document}'s table differs from kelvorn --profile --all, which prints:\n{printed}")

csv = subprocess.run([kelvorn, "--profile", "--all", "--csv"], check=True, capture_output=True, text=True).stdout
drawn = subprocess.run([sys.executable, chart_script], input=csv, check=True, capture_output=True, text=True).stdout
xml.etree.ElementTree.fromstring(drawn)  # plain, well-formed SVG
if open(chart, encoding="utf-8").read() != drawn:
    failures.append(f"{chart} differs from what {chart_script} draws now: draw it again")

if failures:
    sys.exit("\n".join(failures))
print(f"{document}'s table and {chart} agree with kelvorn --profile --all")
