#!/usr/bin/env python3
"""Holds the tool's three descriptions together: `kelvorn --help`, the manual
page and the README's section on the tool name the same options and show the
same usage lines, and the manual page renders through man without a warning.
The README's sessions with the tool (a "$ " line, "> " lines going on with
it, then what it prints) are run by sh with the built tool first on PATH, and
must print what they show: standard output, then standard error.

usage: check_docs.py KELVORN MANUAL_PAGE README
"""
import os
import re
import subprocess
import sys

kelvorn, manual_page, readme = sys.argv[1:4]
OPTION = re.compile(r"(?<![\w-])--?[a-z][a-z-]*")
failures = []


def compare(what, found):
    """found: {source: set or list}; each must equal the first."""
    (first, expected), *others = found.items()
    for name, value in others:
        if value != expected:
            failures.append(f"{what}: {name} has {value}, {first} has {expected}")


help_text = subprocess.run([kelvorn, "--help"], check=True, capture_output=True, text=True).stdout
# The usage lines: those before the first blank line.
help_usage = [line.removeprefix("usage:").strip() for line in help_text.split("\n\n", 1)[0].splitlines()]
# The options' lines: indented, the option before two spaces and what it does.
help_options = {option for line in help_text.splitlines() if re.match(r" +-", line)
                for option in OPTION.findall(line.strip().split("  ")[0])}

rendered = subprocess.run(["man", "--warnings", "-l", manual_page], check=True, capture_output=True, text=True,
                          env={**os.environ, "MANWIDTH": "200", "MAN_KEEP_FORMATTING": "", "LC_ALL": "C.UTF-8"})
if rendered.stderr:
    failures.append(f"man warns:\n{rendered.stderr}")
sections = {}
name = None
for line in rendered.stdout.splitlines():
    if re.match(r"[A-Z][A-Z ]+$", line):
        name = line
        sections[name] = []
    elif name:
        sections[name].append(line)
man_usage = [line.strip() for line in sections.get("SYNOPSIS", []) if line.strip()]
# Each option is the heading of a tagged paragraph (.TP) in OPTIONS.
source = open(manual_page, encoding="utf-8").read().split("\n.SH ")
options_source = next(part for part in source if part.startswith("OPTIONS")).splitlines()
man_options = {option for before, heading in zip(options_source, options_source[1:]) if before == ".TP"
               for option in OPTION.findall(re.sub(r"\\f[BIR]", "", heading).replace("\\-", "-"))}

text = open(readme, encoding="utf-8").read()
tool_section = text[text.index("## The command-line tool"):]
tool_section = tool_section[:tool_section.index("\n## ", 1)]
readme_usage = [line.strip().removeprefix("usage:").strip() for line in tool_section.splitlines()
                if re.match(r" {4}(usage: )? *kelvorn \[|    +kelvorn --(list|profile)", line)]
# The options are the list items that begin with one in backquotes.
readme_options = {option for line in tool_section.splitlines() if re.match(r"- `-", line)
                  for option in OPTION.findall(" ".join(re.findall(r"`([^`]*)`", line.split(":", 1)[0])))}

sessions = []  # (command, expected output)
for line in tool_section.splitlines():
    if line.startswith("    $ "):
        sessions.append([line[6:], []])
    elif sessions and line.startswith("    > ") and not sessions[-1][1]:
        sessions[-1][0] += "\n" + line[6:]
    elif sessions and line.startswith("    ") and line.strip():
        sessions[-1][1].append(line[4:])
    elif sessions and line.strip():
        sessions.append(None)  # the block has ended
sessions = [session for session in sessions if session]
path = os.path.dirname(os.path.abspath(kelvorn)) + os.pathsep + os.environ.get("PATH", "")
for command, expected in sessions:
    ran = subprocess.run(["sh", "-c", command], capture_output=True, text=True, env={**os.environ, "PATH": path})
    printed = (ran.stdout + ran.stderr).splitlines()
    if printed != expected:
        failures.append(f"README: $ {command}\n  prints {printed}\n  shows  {expected}")
if len(sessions) < 10:
    failures.append(f"the README shows too few sessions with the tool: {len(sessions)}")

compare("usage lines", {"--help": help_usage, "the manual page": man_usage, "the README": readme_usage})
compare("options", {"--help": help_options, "the manual page": man_options, "the README": readme_options})
if len(help_options) < 8:
    failures.append(f"--help shows too few options: {sorted(help_options)}")

if failures:
    sys.exit("\n".join(failures))
print(f"--help, the manual page and the README agree: {len(help_options)} options, {len(help_usage)} usage lines;"
      f" the README's {len(sessions)} sessions print what they show")
