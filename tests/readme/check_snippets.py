#!/usr/bin/env python3
"""Builds and runs every fenced code block of the README and of the pages in
docs/ as printed, against the build's libraries, so that the documentation
cannot drift from the library.

Each block is a whole program in the language its tag names. It is written to
a file untouched, nothing added or wrapped, and built and run as KINDS says.
Each line of it that prints (its kind's `printing` pattern) ends with a
comment that holds exactly the line it prints; the program must print those
lines, in that order, and exit with 0.

A block names what it needs in its own text: C and C++ include their headers,
found in the build's include folder, and are linked against every library in
the build's library folder (--as-needed keeps only those used); C# names its
library in DllImport, Python in CDLL, Pascal in `external`, and they find it
in the build's library folder, put on LD_LIBRARY_PATH as the README tells a
reader to do. A new block in a known language, or a new page in docs/,
needs nothing here.

A function that a block declares for itself (C#'s `static extern`, Pascal's
`external`, Python's `argtypes`, VBA's `Declare`) must be declared in a
header with as many arguments. A Python block sets `argtypes` and `restype`
for each of the headers' functions that it calls.

VBA cannot run here: its declarations are checked as above and against the
library named in `Lib`, its output buffers against the input length + 2
rule, and each example call in a comment (' Debug.Print f("a")   -> 3) is
made through the library.

`console` and `text` blocks are sessions to type and listings to read, not
programs, and are not run. `javascript` blocks need the npm package, which
js/build.sh makes: js/test/readme.test.js runs them in the same way. A block with any other tag, or none, fails: a new
language needs a row in KINDS. Indented blocks are not code samples here:
the documents keep them for commands to type.

KELVORN_README_WITHOUT, a comma-separated list of tags, names languages
that this machine has no tools for (csharp, cs where there is no Mono):
their blocks are listed as not run.

usage: check_snippets.py INCLUDE_DIR LIB_DIR SCRATCH DOCUMENT...
  DOCUMENT  a Markdown file, or a folder: every *.md in it, in name order
It ends with the count of blocks found, run and not run, over them all.
"""
import ctypes
import dataclasses
import os
import re
import shutil
import subprocess
import sys


@dataclasses.dataclass
class Kind:
    source: str  # the file the block is written to
    build: list  # the command that builds ./program from it, if any
    run: list  # the command that runs it
    printing: str  # a line that prints
    comment: str  # its trailing comment: the groups that match hold what it prints
    declaration: str = ""  # a foreign function that the block declares: (name, parameters)
    separator: str = ","  # what separates those parameters


@dataclasses.dataclass
class Block:
    tag: str
    line: int  # of the opening fence, counting from 1
    code: str
    document: str = "README"  # where it is, as the messages name it

    @property
    def where(self):
        return f"{self.document} line {self.line}"


C_COMMENT = r"(?:/\*(.*?)\*/|//(.*))\s*$"


def kinds(include_dir, lib_dir):
    """How each language is built and run, by tag."""
    libraries = sorted(re.fullmatch(r"lib(.+)\.so", name).group(1)
                       for name in os.listdir(lib_dir) if re.fullmatch(r"lib.+\.so", name))
    link = ["-L", lib_dir, "-Wl,--as-needed"] + [f"-l{library}" for library in libraries]
    warnings = ["-Wall", "-Wextra", "-Werror"]
    c = Kind("snippet.c", ["cc", "-std=c11", "-pedantic-errors", *warnings, "-I", include_dir, "snippet.c",
                           "-o", "program", *link], ["./program"],
             r"\b(printf|puts|fputs|putchar)\s*\(", C_COMMENT)
    # The C++ API's core headers, and its generated version header, as an
    # installed tree has them beside it under include/kelvorn/.
    core = ["-I", os.path.join(os.path.dirname(include_dir), "src"),
            "-I", os.path.join(os.path.dirname(lib_dir), "include")]
    cpp = Kind("snippet.cpp", ["c++", "-std=c++20", "-pedantic-errors", *warnings, "-I", include_dir, *core,
                               "snippet.cpp", "-o", "program", *link], ["./program"],
               r"\b(cout|printf|puts|print|println)\b", C_COMMENT)
    csharp = Kind("snippet.cs", ["mcs", "-nologo", "-warnaserror+", "-out:program.exe", "snippet.cs"],
                  ["mono", "program.exe"], r"\bConsole\.Write", r"//(.*)$",
                  r"\bstatic\s+extern\s+[\w.]+\s+(\w+)\s*\(([^)]*)\)")
    python = Kind("snippet.py", [], [sys.executable, "snippet.py"], r"\bprint\(", r"#(.*)$",
                  r"\.(\w+)\.argtypes\s*=\s*\[([^\]]*)\]")
    pascal = Kind("snippet.pas", ["fpc", "-v0", f"-Fl{lib_dir}", "-oprogram", "snippet.pas"], ["./program"],
                  r"\bWriteLn?\s*\(", r"(?:\{(.*)\}|//(.*))\s*$",
                  r"\b(?:function|procedure)\s+(\w+)\s*\(([^)]*)\)[^\n]*\bexternal\b", r"[,;]")
    # A Python session, run as a doctest: it passes when every answer is the
    # one it shows, and prints nothing.
    pycon = Kind("snippet.txt", [], [sys.executable, "-m", "doctest", "snippet.txt"], r"(?!)", r"(?!)")
    return {"c": c, "cpp": cpp, "c++": cpp, "csharp": csharp, "cs": csharp, "python": python, "pascal": pascal,
            "pycon": pycon}


NOT_PROGRAMS = {"console", "text"}
# Blocks that another test runs, against what this build does not make.
RUN_ELSEWHERE = {"javascript": "js/test/readme.test.js", "js": "js/test/readme.test.js"}
LEFT_OUT = {tag for tag in os.environ.get("KELVORN_README_WITHOUT", "").split(",") if tag}


def fenced_blocks(text, document="README"):
    """Every fenced block, with its content as a reader copies it."""
    blocks, lines = [], text.splitlines(keepends=True)
    number = 0
    while number < len(lines):
        opening = re.match(r"( {0,3})(`{3,}|~{3,})\s*([^\s`]*)", lines[number])
        number += 1
        if not opening:
            continue
        indent, fence, tag = len(opening.group(1)), opening.group(2), opening.group(3)
        start, content = number, []
        while number < len(lines) and not re.match(rf" {{0,3}}{fence[0]}{{{len(fence)},}}\s*$", lines[number]):
            content.append(re.sub(rf"^ {{0,{indent}}}", "", lines[number]))
            number += 1
        if number == len(lines):
            sys.exit(f"{document} line {start}: the block is never closed")
        number += 1
        blocks.append(Block(tag.lower(), start, "".join(content), document))
    return blocks


def header_functions(include_dir):
    """The C functions the headers declare, with how many arguments each takes."""
    functions = {}
    for folder, _, names in os.walk(include_dir):
        for name in names:
            if name.endswith(".h"):
                text = open(os.path.join(folder, name), encoding="utf-8").read()
                for function, parameters in re.findall(r"^\s*[A-Za-z_][\w\s*]*?\b(\w+)\s*\(([^)]*)\)\s*;", text, re.M):
                    functions[function] = count(parameters, ",")
    return functions


def count(parameters, separator):
    parts = [part for part in re.split(separator, parameters) if part.strip()]
    return 0 if parts == ["void"] else len(parts)


def expected_output(code, kind):
    """The trailing comments of the lines that print, in order."""
    expected = []
    for line in code.splitlines():
        comment = re.search(kind.comment, line)
        if comment and re.search(kind.printing, line):
            expected.append(next(group for group in comment.groups() if group is not None).strip())
    return expected


class Checker:
    def __init__(self, include_dir, lib_dir, scratch):
        self.lib_dir, self.scratch = lib_dir, scratch
        self.kinds = kinds(include_dir, lib_dir)
        self.functions = header_functions(include_dir)
        if not self.functions:
            sys.exit(f"{include_dir}: no function declarations found")
        path = os.environ.get("LD_LIBRARY_PATH")
        # The Python package from the source tree, over the build's library.
        package = os.path.join(os.path.dirname(include_dir), "python", "src")
        self.env = dict(os.environ, LD_LIBRARY_PATH=lib_dir + (f":{path}" if path else ""), PYTHONPATH=package,
                        KELVORN_EXT_LIBRARY=os.path.join(lib_dir, "libkelvorn_ext.so.1"))
        self.failures = []
        self.run, self.not_run = 0, 0

    def fail(self, block, message):
        self.failures.append(f"{block.where} ({block.tag or 'no tag'}): {message}")

    def check_declared(self, block, declared):
        for function, arity in declared:
            if self.functions.get(function) != arity:
                self.fail(block, f"declares {function} with {arity} arguments; the headers: "
                                 f"{self.functions.get(function, 'no such function')}")

    def check(self, block):
        if block.tag in NOT_PROGRAMS or block.tag in LEFT_OUT:
            self.not_run += 1
            print(f"{block.where}: {block.tag}, " +
                  ("not run" if block.tag in NOT_PROGRAMS else "NOT RUN in this build (KELVORN_README_WITHOUT)"))
            return
        if block.tag in RUN_ELSEWHERE:
            self.not_run += 1
            print(f"{block.where}: {block.tag}, run by {RUN_ELSEWHERE[block.tag]}")
            return
        self.run += 1
        if block.tag == "vba":
            self.check_vba(block)
        elif block.tag in self.kinds:
            self.build_and_run(block, self.kinds[block.tag])
        else:
            self.fail(block, "no way to build and run this language; say in KINDS how")

    def build_and_run(self, block, kind):
        if kind.declaration:
            self.check_declared(block, [(function, count(parameters, kind.separator))
                                        for function, parameters in re.findall(kind.declaration, block.code)])
        if kind.source.endswith(".py"):
            for function in sorted(set(re.findall(r"\.(\w+)\(", block.code)) & self.functions.keys()):
                for attribute in "argtypes", "restype":
                    if not re.search(rf"\.{function}\.{attribute}\s*=", block.code):
                        self.fail(block, f"calls {function} without setting its {attribute}")
        document = re.sub(r"[^\w.-]", "_", block.document)
        folder = os.path.join(self.scratch, f"{document}-line{block.line}-{block.tag}")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        with open(os.path.join(folder, kind.source), "w", encoding="utf-8") as source:
            source.write(block.code)
        if kind.build:
            built = subprocess.run(kind.build, capture_output=True, text=True, env=self.env, cwd=folder, timeout=300)
            if built.returncode != 0:
                self.fail(block, f"does not build: {' '.join(kind.build)}\n{built.stdout}{built.stderr}")
                return
        expected = expected_output(block.code, kind)
        ran = subprocess.run(kind.run, capture_output=True, text=True, env=self.env, cwd=folder, timeout=300)
        printed = ran.stdout.splitlines()
        if ran.returncode != 0 or printed != expected:
            self.fail(block, f"printed {printed} with status {ran.returncode}; it says {expected}\n"
                             f"{ran.stderr.strip()}")
        else:
            print(f"{block.where}: {block.tag} printed {printed}")

    def export(self, library, function):
        """The function from the build's Linux library for a Windows DLL name, or None."""
        path = os.path.join(self.lib_dir, f"lib{os.path.splitext(library)[0]}.so")
        try:
            return getattr(ctypes.CDLL(path), function)
        except (OSError, AttributeError):
            return None

    def check_vba(self, block):
        code = block.code
        declarations = re.findall(
            r'^(?:Private |Public )?Declare (PtrSafe )?Function (\w+) Lib "([^"]+)" \(([^)]*)\) As (\w+)', code, re.M)
        if len(declarations) != len(re.findall(r"\bDeclare\b", code)):
            self.fail(block, "a declaration is not of the form 'Declare [PtrSafe] Function f Lib \"x.dll\" (...) As T'")
        self.check_declared(block, [(function, count(parameters, ",")) for _, function, _, parameters, _ in declarations])
        for _, function, _, _, result in declarations:
            if result != "Long":
                self.fail(block, f"{function} returns {result}, not Long, the 32-bit result")
        # 64-bit Office needs PtrSafe, which older Office does not know.
        branches = re.search(r"^#If VBA7 Then\n(.*?)^#Else\n(.*?)^#End If", code, re.S | re.M)
        if declarations and not branches:
            self.fail(block, "declarations without #If VBA7 Then ... #Else ... #End If")
        if branches:
            for text, safe in (branches.group(1), "PtrSafe "), (branches.group(2), ""):
                for line in text.strip().splitlines():
                    if not re.match(rf"(?:Private |Public )?Declare {safe}Function ", line):
                        self.fail(block, f"in the {'VBA7' if safe else 'other'} branch: {line}")
            if re.sub(r"PtrSafe ", "", branches.group(1)) != branches.group(2):
                self.fail(block, "the two branches declare different functions")
        # A function that writes into a buffer whose size it is not given
        # needs input length + 2 bytes.
        writers = [function for _, function, _, parameters, _ in declarations
                   if re.search(r"\bByVal (out|output) As String", parameters) and not re.search(r"\bsize\b", parameters)]
        for size in re.findall(r"String\$\((.*?), vbNullChar\)", code) if writers else []:
            if not re.fullmatch(r"Len\(\w+\) \+ 2", size):
                self.fail(block, f"an output buffer of {size}, not input length + 2")

        # The example calls, through the library each function is declared from.
        exports = {}
        for _, function, library, _, _ in declarations:
            exports[function] = self.export(library, function)
            if exports[function] is None:
                self.fail(block, f"{library} has no {function}")
        examples = re.findall(r"^'\s*Debug\.Print (\w+)\((.*)\)\s*->\s*(.*?)\s*$", code, re.M)
        for function, arguments, result in examples:
            texts = re.findall(r'"([^"]*)"', arguments)
            if not exports.get(function) or ", ".join(f'"{text}"' for text in texts) != arguments:
                self.fail(block, f"cannot make the example call {function}({arguments})")
                continue
            export = exports[function]
            export.restype = ctypes.c_int32
            export.argtypes = [ctypes.c_char_p] * len(texts)
            answer = export(*(text.encode() for text in texts))
            if str(answer) != result:
                self.fail(block, f"{function}({arguments}) gives {answer}; the comment says {result}")
        print(f"{block.where}: vba, {len(declarations)} declarations and {len(examples)} example calls")


def documents(paths):
    """The Markdown files that the paths name, a folder standing for every
    *.md in it, each with the name the messages give it: its path from the
    folder above the first file (the checkout's root for README.md)."""
    files = []
    for path in paths:
        if os.path.isdir(path):
            names = sorted(name for name in os.listdir(path) if name.endswith(".md"))
            if not names:
                sys.exit(f"{path}: no Markdown files")
            files += [os.path.join(path, name) for name in names]
        elif os.path.isfile(path):
            files.append(path)
        else:
            sys.exit(f"{path}: no such file or folder")
    root = os.path.dirname(files[0]) if files else ""
    return [(file, os.path.relpath(file, root)) for file in files]


def blocks_of(found):
    """Every fenced block of every document found, in order."""
    return [block for path, name in found for block in fenced_blocks(open(path, encoding="utf-8").read(), name)]


def main(include_dir, lib_dir, scratch, *paths):
    if not paths:
        sys.exit(__doc__)
    checker = Checker(include_dir, lib_dir, scratch)
    found = documents(paths)
    blocks = blocks_of(found)
    if not blocks:
        sys.exit(f"{', '.join(paths)}: no code blocks")
    for block in blocks:
        checker.check(block)
    for failure in checker.failures:
        print("FAIL:", failure)
    print(f"{len(blocks)} blocks in {len(found)} documents: {checker.run} run, {checker.not_run} not run")
    return 1 if checker.failures else 0


if __name__ == "__main__":
    if len(sys.argv) < 5 or sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        sys.exit(0 if len(sys.argv) > 1 and sys.argv[1] in ("-h", "--help") else 2)
    sys.exit(main(*(os.path.abspath(path) for path in sys.argv[1:])))
