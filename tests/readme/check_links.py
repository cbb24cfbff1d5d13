#!/usr/bin/env python3
"""Holds the links of the README and of docs/ to what they name: every
relative link leads to a file of the checkout, and every #anchor to a
heading of the page it names, as GitHub makes anchors of headings.

usage: check_links.py DOCUMENT...
  DOCUMENT  a Markdown file, or a folder: every *.md in it
"""
import os
import re
import sys


def files(paths):
    for path in paths:
        if os.path.isdir(path):
            yield from sorted(os.path.join(path, name) for name in os.listdir(path) if name.endswith(".md"))
        else:
            yield path


def outside_blocks(text):
    """The text without its fenced blocks."""
    return re.sub(r"^ {0,3}(`{3,}|~{3,}).*?^ {0,3}\1\s*$", "", text, flags=re.S | re.M)


def outside_code(text):
    """The text without its fenced blocks and code spans."""
    return re.sub(r"`[^`\n]*`", "", outside_blocks(text))


def anchors(path):
    found = set()
    # A heading's code spans keep their words in its anchor.
    for heading in re.findall(r"^#{1,6} +(.+?)\s*$", outside_blocks(open(path, encoding="utf-8").read()), re.M):
        anchor = re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-")
        found.add(anchor)
    return found


paths = sys.argv[1:]
if not paths:
    sys.exit(__doc__)
failures, checked = [], 0
for document in files(paths):
    text = open(document, encoding="utf-8").read()
    for target in re.findall(r"\]\(([^)\s]+)\)", outside_code(text)):
        if re.match(r"[a-z]+:", target):
            continue
        checked += 1
        file, _, anchor = target.partition("#")
        where = os.path.normpath(os.path.join(os.path.dirname(document), file)) if file else document
        if not os.path.exists(where):
            failures.append(f"{document}: ({target}) names no file")
        elif anchor and (not where.endswith(".md") or anchor not in anchors(where)):
            failures.append(f"{document}: ({target}) names no heading of {where}")
for failure in failures:
    print("FAIL:", failure)
print(f"{checked} links checked")
sys.exit(1 if failures else 0)
