#!/usr/bin/env python3
"""Holds the tool's three descriptions together: `kelvorn --help`, the manual
page and the tool's page (docs/tool.md) name the same options and show the
same usage lines, and the manual page renders through man without a warning.
The sessions with the tool (a "$ " line, "> " lines going on with it, then
what it prints) of the tool's page and of every other document given (the
README's quick start) are run by sh with the built tool first on PATH, and
must print what they show: standard output, then standard error.

usage: check_docs.py KELVORN MANUAL_PAGE TOOL_PAGE [DOCUMENT...]
"""
import os
import re
import subprocess
import sys

kelvorn, manual_page, tool_page = sys.argv[1:4]
others = sys.argv[4:]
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

# The whole page is the tool's section.
tool_section = open(tool_page, encoding="utf-8").read()
if not tool_section.startswith("# The command-line tool\n"):
    failures.append(f"{tool_page} does not begin with '# The command-line tool'")
readme_usage = [line.strip().removeprefix("usage:").strip() for line in tool_section.splitlines()
                if re.match(r" {4}(usage: )? *kelvorn \[|    +kelvorn --(list|profile)", line)]
# The options are the list items that begin with one in backquotes.
readme_options = {option for line in tool_section.splitlines() if re.match(r"- `-", line)
                  for option in OPTION.findall(" ".join(re.findall(r"`([^`]*)`", line.split(":", 1)[0])))}



def sessions_of(text):
    """(command, expected output) of each session in an indented block."""
    sessions = []
    for line in text.splitlines():
        if line.startswith("    $ "):
            sessions.append([line[6:], []])
        elif sessions and sessions[-1] and line.startswith("    > ") and not sessions[-1][1]:
            sessions[-1][0] += "\n" + line[6:]
        elif sessions and sessions[-1] and line.startswith("    ") and line.strip():
            sessions[-1][1].append(line[4:])
        elif sessions and line.strip() and not line.startswith("    "):
            sessions.append(None)  # the block has ended
    return [session for session in sessions if session]


path = os.path.dirname(os.path.abspath(kelvorn)) + os.pathsep + os.environ.get("PATH", "")
sessions = sessions_of(tool_section)
counted = {tool_page: len(sessions)}
for other in others:
    found = sessions_of(open(other, encoding="utf-8").read())
    counted[other] = len(found)
    if not found:
        failures.append(f"{other} shows no session with the tool")
all_sessions = [(tool_page, session) for session in sessions] + \
    [(other, session) for other in others for session in sessions_of(open(other, encoding="utf-8").read())]
for where, (command, expected) in all_sessions:
    ran = subprocess.run(["sh", "-c", command], capture_output=True, text=True, env={**os.environ, "PATH": path})
    printed = (ran.stdout + ran.stderr).splitlines()
    if printed != expected:
        failures.append(f"{where}: $ {command}\n  prints {printed}\n  shows  {expected}")
if len(sessions) < 10:
    failures.append(f"{tool_page} shows too few sessions with the tool: {len(sessions)}")

compare("usage lines", {"--help": help_usage, "the manual page": man_usage, tool_page: readme_usage})
compare("options", {"--help": help_options, "the manual page": man_options, tool_page: readme_options})
if len(help_options) < 8:
    failures.append(f"--help shows too few options: {sorted(help_options)}")

if failures:
    sys.exit("\n".join(failures))
print(f"--help, the manual page and {tool_page} agree: {len(help_options)} options, {len(help_usage)} usage lines;"
      f" the sessions print what they show: " + ", ".join(f"{count} in {where}" for where, count in counted.items()))
