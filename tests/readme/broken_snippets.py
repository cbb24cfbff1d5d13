#!/usr/bin/env python3
"""Shows that check_snippets.py fails a block of the documentation that no
longer does what it says. Each code block of the README and of docs/ is
checked alone, as it is (it must
pass), then broken in each way below (it must fail):

  output  the first line that prints says it prints something else (in a
          Python session, the first answer);
  export  its first function of the headers renamed throughout, as if the
          library had dropped it (blocks that call one);
  build   its last line gone (languages that are compiled);
  arity   the first declaration with an argument more (VBA);
  example the first example call's result changed (VBA blocks that have
          one);

and a block in a language that nothing builds must fail, as must a document
whose block is never closed.

usage: broken_snippets.py INCLUDE_DIR LIB_DIR SCRATCH DOCUMENT...
  DOCUMENT  as check_snippets.py takes it: a Markdown file, or a folder of them
"""
import os
import re
import subprocess
import sys

import check_snippets

include_dir, lib_dir, scratch, *paths = (os.path.abspath(path) for path in sys.argv[1:])
if not paths:
    sys.exit(__doc__)
os.makedirs(scratch, exist_ok=True)
kinds = check_snippets.kinds(include_dir, lib_dir)
functions = check_snippets.header_functions(include_dir)
failures = []


def check(name, text, should_pass):
    path = os.path.join(scratch, "README.md")
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    result = subprocess.run([sys.executable, check_snippets.__file__, include_dir, lib_dir,
                             os.path.join(scratch, "work"), path], capture_output=True, text=True, timeout=600)
    passed = result.returncode == 0
    # A failure must be the check's verdict, not a crash of the check.
    verdict = passed or (result.returncode == 1 and "Traceback" not in result.stderr)
    if passed != should_pass or not verdict:
        failures.append(f"{name}: {'passed' if passed else 'failed'}, expected to "
                        f"{'pass' if should_pass else 'fail'}\n{result.stdout}{result.stderr}")
    else:
        print(f"{name}: {'passes' if passed else 'fails'}, as it should")


def fenced(tag, code):
    return f"```{tag}\n{code}```\n"


def first_output_changed(code, kind):
    lines = code.splitlines(keepends=True)
    for number, line in enumerate(lines):
        comment = re.search(kind.comment, line)
        if comment and re.search(kind.printing, line):
            group = next(index for index, text in enumerate(comment.groups(), 1) if text is not None)
            lines[number] = line[:comment.end(group)] + " and more" + line[comment.end(group):]
            return "".join(lines)
    return None


def first_export_renamed(code):
    named = [name for name in re.findall(r"\w+", code) if name in functions]
    return re.sub(rf"\b{named[0]}\b", named[0] + "_gone", code) if named else None


def first_answer_changed(code):
    lines = code.splitlines(keepends=True)
    for number, line in enumerate(lines[1:], 1):
        if not line.startswith((">>>", "...")) and lines[number - 1].startswith(">>>") and line.strip():
            lines[number] = line.rstrip("\n") + " and more\n"
            return "".join(lines)
    return None


def last_line_dropped(code):
    lines = code.rstrip("\n").splitlines(keepends=True)
    return "".join(lines[:-1])


def first_declaration_lengthened(code):
    return re.sub(r"(Declare [^(]*\([^)]*)\)", r"\1, ByVal extra As String)", code, count=1)


def first_example_changed(code):
    return re.sub(r"(Debug\.Print .*->\s*)(\S+)", r"\g<1>1\2", code, count=1)


blocks = check_snippets.blocks_of(check_snippets.documents(paths))
if not blocks:
    failures.append(f"{', '.join(paths)}: no code blocks to break")
for block in blocks:
    if block.tag in check_snippets.NOT_PROGRAMS or block.tag in check_snippets.LEFT_OUT or \
            block.tag in check_snippets.RUN_ELSEWHERE:
        continue
    where = f"{block.where} ({block.tag})"
    check(f"{where} as it is", fenced(block.tag, block.code), True)
    kind = kinds.get(block.tag)
    breaks = {}
    if any(name in functions for name in re.findall(r"\w+", block.code)):
        breaks["export"] = first_export_renamed(block.code)
    if block.tag == "pycon":
        breaks["output"] = first_answer_changed(block.code)
    elif kind:
        breaks["output"] = first_output_changed(block.code, kind)
        if kind.build:
            breaks["build"] = last_line_dropped(block.code)
    else:
        breaks["arity"] = first_declaration_lengthened(block.code)
        if re.search(r"Debug\.Print", block.code):
            breaks["example"] = first_example_changed(block.code)
    for name, code in breaks.items():
        if code is None or code == block.code:
            failures.append(f"{where}: cannot be broken by '{name}'; the check may not see such a fault")
        else:
            check(f"{where}, {name}", fenced(block.tag, code), False)

check("a block in a language that nothing builds", fenced("fortran", "print *, 3  ! 3\nend\n"), False)
check("a console block", fenced("console", "$ kelvorn Loons 7992739871\n3\n"), True)
check("a block never closed", "```c\nint main(void) { return 0; }\n", False)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
