#!/usr/bin/env python3
"""Runs the host snippets of the README against the Linux library, taken from
the README itself, so that it cannot drift from the library: C and Python as
they stand, C# with Mono, Pascal with Free Pascal. A snippet that is a
fragment gets only a frame around it (a main function); its declarations are
its own. Each printing line's trailing comment is what it must print. The VBA
snippet cannot run here: its declarations are checked against the header and
its buffer against the input length + 2 rule.

usage: check_snippets.py README HEADER LIBDIR SCRATCH
"""
import os
import re
import subprocess
import sys

readme, header, libdir, scratch = (os.path.abspath(path) for path in sys.argv[1:5])
text = open(readme, encoding="utf-8").read()
os.makedirs(scratch, exist_ok=True)
env = dict(os.environ, LD_LIBRARY_PATH=libdir)
failures = []


def snippet(language):
    # The first block of each language: those of kelvorn.dll's exports. The
    # extended library's are checked by python/tests/test_readme.py.
    blocks = re.findall(rf"^```{language}\n(.*?)^```$", text, re.M | re.S)
    if not blocks:
        sys.exit(f"README: no {language} snippet")
    return blocks[0]


def expected_output(code, printing, comment):
    """The trailing comments of the lines that print, in order."""
    return [re.search(comment, line).group(1).strip()
            for line in code.splitlines() if re.search(printing, line) and re.search(comment, line)]


def run(name, command, expected, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, env=env, cwd=scratch, **kwargs)
    printed = result.stdout.splitlines()
    if result.returncode != 0 or printed != expected:
        failures.append(f"{name}: printed {printed}, status {result.returncode}, expected {expected}\n"
                        f"{result.stderr.strip()}")
    else:
        print(f"{name}: {printed}")


def compile_or_fail(name, command):
    result = subprocess.run(command, capture_output=True, text=True, env=env, cwd=scratch)
    if result.returncode != 0:
        failures.append(f"{name}: does not compile\n{result.stdout}{result.stderr}")
    return result.returncode == 0


# The header's functions and how many arguments each takes.
functions = {name: len(params.split(","))
             for name, params in re.findall(r"int32_t KELVORN_CALL (check_digit_\w+)\(([^)]*)\);", open(header).read())}
if len(functions) != 12:
    sys.exit(f"{header}: {len(functions)} functions found, expected 12")


def check_declarations(name, declared):
    for function, arity in declared:
        if functions.get(function) != arity:
            failures.append(f"{name}: declares {function} with {arity} arguments; the header: {functions.get(function)}")


# C: the includes, then the rest as the body of main.
c = snippet("c")
includes = "".join(line + "\n" for line in c.splitlines() if line.startswith("#include"))
body = "".join(line + "\n" for line in c.splitlines() if not line.startswith("#include"))
open(os.path.join(scratch, "snippet.c"), "w").write(f"{includes}\nint main(void)\n{{\n{body}return 0;\n}}\n")
if compile_or_fail("C", ["cc", "-I", os.path.dirname(header), "snippet.c", "-L", libdir, "-lkelvorn", "-o", "c_snippet"]):
    run("C", ["./c_snippet"], expected_output(c, r"printf|puts", r"/\*(.*)\*/"))

# Python, as it stands, with the library where the README says to put it.
python = snippet("python")
open(os.path.join(scratch, "snippet.py"), "w").write(python)
run("Python", [sys.executable, "snippet.py"], expected_output(python, r"print\(", r"#(.*)$"))

# C#: the class as it stands; the statements after it in a Main.
csharp = snippet("csharp")
end_of_class = csharp.index("\n}\n") + 3
declarations, statements = csharp[:end_of_class], csharp[end_of_class:]
check_declarations("C#", [(f, len(p.split(","))) for f, p in
                          re.findall(r"static extern int (check_digit_\w+)\(([^)]*)\);", declarations)])
open(os.path.join(scratch, "snippet.cs"), "w").write(
    f"{declarations}\nstatic class Program\n{{\n    static void Main()\n    {{\n{statements}    }}\n}}\n")
if compile_or_fail("C#", ["mcs", "-nologo", "-out:cs_snippet.exe", "snippet.cs"]):
    run("C#", ["mono", "cs_snippet.exe"], expected_output(statements, r"Console\.Write", r"//(.*)$"))

# Pascal, a whole program; 'kelvorn.dll' is found as libkelvorn.dll.so.
pascal = snippet("pascal")
check_declarations("Pascal", [(f, len(re.split(r"[,;]", p))) for f, p in
                              re.findall(r"function (check_digit_\w+)\(([^)]*)\)", pascal)])
link = os.path.join(scratch, "libkelvorn.dll.so")
if not os.path.lexists(link):
    os.symlink(os.path.join(os.path.abspath(libdir), "libkelvorn.so"), link)
open(os.path.join(scratch, "snippet.pas"), "w").write(pascal)
# -k-lc: a Free Pascal program on Linux that loads a C library must link libc
# itself, or the C library's loader trips over it at exit.
if compile_or_fail("Pascal", ["fpc", "-v0", f"-Fl{scratch}", "-k-lc", "-opas_snippet", "snippet.pas"]):
    run("Pascal", ["./pas_snippet"], expected_output(pascal, r"WriteLn", r"\{(.*)\}"))

# VBA: both sets of declarations name the header's functions with their
# arguments, and the output buffer holds input length + 2 bytes.
vba = snippet("vba")
vba7, plain = re.search(r"#If VBA7 Then\n(.*?)#Else\n(.*?)#End If", vba, re.S).groups()
for name, block, prefix in [("VBA7", vba7, "Declare PtrSafe Function"), ("VBA", plain, "Declare Function")]:
    declared = re.findall(rf"Private {prefix} (check_digit_\w+) Lib \"kelvorn\.dll\" \(([^)]*)\) As Long", block)
    if len(declared) != len(block.strip().splitlines()):
        failures.append(f"{name}: a declaration is not of the form 'Private {prefix} ... Lib \"kelvorn.dll\"'")
    check_declarations(name, [(f, len(p.split(","))) for f, p in declared])
buffers = re.findall(r"String\$\((.*?), vbNullChar\)", vba)
if not buffers or any(size != "Len(text) + 2" for size in buffers):
    failures.append(f"VBA: output buffers of {buffers}, not Len(text) + 2")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
