#!/usr/bin/env python3
"""Draws the share of each class of error that the main schemes detect, as a
plain SVG bar chart, from the CSV of `kelvorn --profile --all --csv`.

usage: kelvorn --profile --all --csv | scripts/profile_chart.py > docs/error-detection.svg
"""
import csv
import sys

# The schemes drawn, by tag, with the names a reader knows them by.
SCHEMES = [
    ("Loons", "Luhn"),
    ("M10W31", "weights 3-1 (GTIN)"),
    ("M11W2_7", "mod 11, weights 2-7"),
    ("mod11-x", "mod 11 with X (ISBN-10)"),
    ("verhoeff", "Verhoeff"),
    ("damm", "Damm"),
    ("iso7064-11-10", "ISO 7064 MOD 11,10"),
    ("iso7064-97-10", "ISO 7064 MOD 97-10"),
]
COLOURS = ["#4e79a7", "#f28e2b", "#e15759", "#76b7b2", "#59a14f", "#edc948", "#b07aa1", "#9c755f"]

rows = {row["scheme"]: row for row in csv.DictReader(sys.stdin)}
classes = [name.removesuffix("_cases") for name in next(iter(rows.values())) if name.endswith("_cases")]

left, top, plot_height, group_width, bar_width = 60, 40, 260, 130, 14
width = left + group_width * len(classes) + 20
legend_top = top + plot_height + 50
height = legend_top + 20 * ((len(SCHEMES) + 1) // 2) + 10

out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
       f'viewBox="0 0 {width} {height}" font-family="sans-serif" font-size="12">',
       f'<rect width="{width}" height="{height}" fill="white"/>',
       f'<text x="{width // 2}" y="20" text-anchor="middle" font-size="14">'
       'Share of each class of error detected, at typical lengths</text>']
for percent in range(0, 101, 20):
    y = top + plot_height - plot_height * percent / 100
    out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{width - 20}" y2="{y:.1f}" stroke="#ddd"/>')
    out.append(f'<text x="{left - 6}" y="{y + 4:.1f}" text-anchor="end">{percent}%</text>')
for index, name in enumerate(classes):
    x0 = left + group_width * index + (group_width - bar_width * len(SCHEMES)) / 2
    for offset, ((tag, label), colour) in enumerate(zip(SCHEMES, COLOURS)):
        row = rows[tag]
        cases = int(row[name + "_cases"])
        share = int(row[name + "_detected"]) / cases if cases else 0
        bar = plot_height * share
        out.append(f'<rect x="{x0 + bar_width * offset:.1f}" y="{top + plot_height - bar:.1f}" '
                   f'width="{bar_width - 2}" height="{bar:.1f}" fill="{colour}">'
                   f'<title>{label}, {name}: {100 * share:.2f}%</title></rect>')
    out.append(f'<text x="{left + group_width * index + group_width / 2:.1f}" y="{top + plot_height + 18}" '
               f'text-anchor="middle">{name}</text>')
out.append(f'<line x1="{left}" y1="{top + plot_height}" x2="{width - 20}" y2="{top + plot_height}" stroke="black"/>')
for offset, ((tag, label), colour) in enumerate(zip(SCHEMES, COLOURS)):
    x = left + (offset % 2) * 300
    y = legend_top + 20 * (offset // 2)
    out.append(f'<rect x="{x}" y="{y - 10}" width="12" height="12" fill="{colour}"/>')
    out.append(f'<text x="{x + 18}" y="{y}">{label}</text>')
out.append("</svg>")
sys.stdout.write("\n".join(out) + "\n")
