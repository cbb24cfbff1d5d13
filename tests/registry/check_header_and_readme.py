#!/usr/bin/env python3
"""Holds kelvorn.h, kelvorn_ext.h and the documentation against the
registry: the header declares exactly the registry's exports, in ordinal
order, each with the arguments its entry says it takes; the table of the
exports (docs/schemes.md) has one row per export with its ordinal, name,
arguments and limit; every export name that the header and the documents
mention is one of the registry's; kelvorn_ext.h numbers every scheme as the
registry does; and the list of the schemes (docs/schemes.md) gives each
scheme's number, aliases and description in the registry's words (the words
`kelvorn --list` prints), and its worked example.

The lists that follow the registry are written from it: with --write,
kelvorn_ext.h's numbers and each scheme's first line in the list of the
schemes (with a line for its worked example where the scheme has no item
yet) are written again, and the checks then run over what was written
(`cmake --build build/native --target kelvorn_lists` does this and the
table of the errors each scheme detects).

usage: check_header_and_readme.py [--write] LIST_EXPORTS HEADER SCHEMES EXT_HEADER [DOCUMENT...]
  LIST_EXPORTS  the kelvorn_list_exports program, which prints the registry's
                schemes
  SCHEMES       the Markdown file with the table of the exports and the list
                of the schemes
  DOCUMENT      another Markdown file, or a folder of them, whose export
                names are checked too (the README, docs/)
"""
import os
import re
import subprocess
import sys

arguments = sys.argv[1:]
write = arguments[:1] == ["--write"]
if write:
    arguments = arguments[1:]
list_exports, header, readme, ext_header = arguments[:4]
others = []
for path in arguments[4:]:
    others += sorted(os.path.join(path, name) for name in os.listdir(path) if name.endswith(".md")) \
        if os.path.isdir(path) else [path]
schemes = []
for line in subprocess.run([list_exports], check=True, capture_output=True, text=True).stdout.splitlines():
    ordinal, name, takes, limit, declaration, tag, aliases, description, data, mode, check, code = line.split("\t")
    schemes.append({"ordinal": int(ordinal), "name": name, "takes": takes, "limit": int(limit),
                     "declaration": declaration, "tag": tag, "aliases": aliases.split(","),
                     "description": description, "example": (data, mode, check, code)})
expected = [scheme for scheme in schemes if scheme["takes"] != "none"]


def item_head(scheme):
    """The first line of a scheme's item in the list of the schemes."""
    aliases = ", ".join(f"`{alias}`" for alias in scheme["aliases"] if alias)
    numbered = f"{scheme['ordinal']}; {aliases}" if aliases else f"{scheme['ordinal']}"
    return f"- **`{scheme['tag']}`** ({numbered}): {scheme['description']}."


def ext_numbers_block():
    """kelvorn_ext.h's enum of the scheme numbers: KELVORN_SCHEME_<TAG>, the
    tag in upper case with every other character an underscore."""
    lines = [f"    KELVORN_SCHEME_{re.sub(r'[^A-Z0-9]', '_', scheme['tag'].upper())} = {scheme['ordinal']}"
             for scheme in schemes]
    return "enum {\n" + ",\n".join(lines) + "\n};"


NUMBERS = re.compile(r"(/\* The schemes' numbers.*?\*/\n)enum \{\n.*?\n\};", re.S)
ITEM = re.compile(r"^- \*\*`([^`]+)`\*\*[^\n]*", re.M)

if write:
    ext_text = open(ext_header, encoding="utf-8").read()
    if not NUMBERS.search(ext_text):
        sys.exit(f"{ext_header} has no enum of the scheme numbers to write")
    open(ext_header, "w", encoding="utf-8").write(NUMBERS.sub(lambda m: m.group(1) + ext_numbers_block(), ext_text))
    text = open(readme, encoding="utf-8").read()
    by_tag = {scheme["tag"]: scheme for scheme in schemes}
    text = ITEM.sub(lambda m: item_head(by_tag[m.group(1)]) if m.group(1) in by_tag else m.group(0), text)
    # A scheme without an item gets one after the item of the scheme before
    # it, with its worked example.
    for before, scheme in zip(schemes, schemes[1:]):
        if re.search(rf"^- \*\*`{re.escape(scheme['tag'])}`\*\*", text, re.M):
            continue
        found = re.search(rf"^- \*\*`{re.escape(before['tag'])}`\*\*.*?(?=\n- \*\*`|\n\n)", text, re.M | re.S)
        if not found:
            sys.exit(f"{readme} has no item for {before['tag']} to put {scheme['tag']} after")
        data, mode, check, code = scheme["example"]
        with_mode = f' with "{mode}"' if mode else ""
        item = f"\n{item_head(scheme)}\n  {data}{with_mode} gives **{check}**; code {code}."
        text = text[:found.end()] + item + text[found.end():]
    open(readme, "w", encoding="utf-8").write(text)
names = {export["name"] for export in expected}
# The README's words for what an export takes.
arguments = {"text": "text", "mode": "text, mode", "output": "text, output buffer"}
failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def mentioned(text, where):
    for name in sorted(set(re.findall(r"\bcheck_digit_[A-Z0-9]\w*", text)) - names):
        failures.append(f"{where} names {name}, which is no export of the registry")


def normal(declaration):
    """The declaration without the spacing that does not matter."""
    return re.sub(r"\s*([(),*;])\s*", r"\1", " ".join(declaration.split()))


expect(len(expected) > 0, f"{list_exports} lists no exports")

# kelvorn.h: every declaration that names an export, outside the comments and
# the preprocessor's lines.
header_text = open(header).read()
code = re.sub(r"//[^\n]*", "", re.sub(r"/\*.*?\*/", "", header_text, flags=re.S))
code = re.sub(r"^\s*#[^\n]*", "", code, flags=re.M)
declared = [normal(statement) for statement in re.findall(r"[^;{}]*check_digit_\w+[^;]*;", code)]
wanted = [normal(export["declaration"]) for export in expected]
expect(declared == wanted, f"{header} declares\n  " + "\n  ".join(declared) + "\nnot\n  " + "\n  ".join(wanted))
mentioned(header_text, header)

# README.md: the table whose header starts Ordinal | Function | Arguments | Limit.
readme_text = open(readme).read()
rows = None
for line in readme_text.splitlines():
    cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
    if rows is None:
        if cells[:4] == ["Ordinal", "Function", "Arguments", "Limit"]:
            rows = []
    elif line.startswith("|"):
        if not set(line) <= set("|-: "):
            rows.append(cells)
    else:
        break
expect(rows is not None, f"{readme} has no table of the exports (Ordinal | Function | Arguments | Limit)")
for at, export in enumerate(expected):
    if rows is None:
        break
    if at >= len(rows):
        failures.append(f"{readme}'s table has no row for {export['name']}")
        continue
    ordinal, function, given, limit = rows[at][:4]
    # Code spans in the arguments give examples of their values.
    given = re.sub(r"`[^`]*`", "", given).rstrip(" /")
    found = (ordinal, function, given, limit)
    want = (str(export["ordinal"]), f"`{export['name']}`", arguments[export["takes"]], str(export["limit"]))
    expect(found == want, f"{readme}'s table row {at + 1} reads {found}, not {want}")
if rows is not None:
    expect(len(rows) == len(expected), f"{readme}'s table has {len(rows)} rows, not {len(expected)}")
mentioned(readme_text, readme)
for other in others:
    if os.path.abspath(other) != os.path.abspath(readme):
        mentioned(open(other, encoding="utf-8").read(), other)

# README.md: the list of the schemes, an item a scheme:
#   - **`TAG`** (ORDINAL; `alias`, ...): DESCRIPTION
#     the worked example: DATA ... **CHECK**; code CODE.
items = {}
for item in re.split(r"^- (?=\*\*`)", readme_text, flags=re.M)[1:]:
    item = item.split("\n\n")[0]
    tag = re.match(r"\*\*`([^`]+)`\*\*", item)
    if tag:
        items[tag.group(1)] = " ".join(item.split())
for export in schemes:
    item = items.get(export["tag"])
    if item is None:
        failures.append(f"{readme}'s list of the schemes has no item for {export['tag']}")
        continue
    head = item_head(export)[2:]
    expect(item.startswith(head), f"{readme}'s item for {export['tag']} does not start\n  {head}\nbut\n  {item[:len(head)]}")
    data, mode, check, code = export["example"]
    for part in (data, f"**{check}**", f"code {code}") + ((f'"{mode}"',) if mode else ()):
        expect(part in item, f"{readme}'s item for {export['tag']} lacks {part} of the worked example")

# kelvorn_ext.h: the numbers, as the registry writes them.
numbers = NUMBERS.search(open(ext_header, encoding="utf-8").read())
expect(numbers is not None and numbers.group(0).endswith(ext_numbers_block()),
       f"{ext_header}'s scheme numbers are not the registry's:\n{ext_numbers_block()}")

for failure in failures:
    print("FAIL:", failure)
if failures and not write:
    print("The lists that follow the registry are written by: cmake --build build/native --target kelvorn_lists")
print(f"{len(expected)} exports and {len(schemes)} schemes checked in {header}, {ext_header} and {readme}:", "ok" if not failures else
      f"{len(failures)} failures")
sys.exit(1 if failures else 0)
