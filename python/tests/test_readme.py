"""The README's examples of kelvorn_ext and of this package: the package's
session runs as a doctest, the Python and C# programs for kelvorn_ext print
what their trailing comments say, and the VBA declarations name the
header's functions with their arguments."""
import doctest
import os
import pathlib
import re
import shutil
import subprocess
import sys

import pytest

root = pathlib.Path(__file__).resolve().parents[2]
readme = (root / "README.md").read_text(encoding="utf-8")
header = (root / "include" / "kelvorn_ext.h").read_text()
library = os.environ.get("KELVORN_EXT_LIBRARY")


def blocks(language):
    return re.findall(rf"^```{language}\n(.*?)^```$", readme, re.M | re.S)


def ext_blocks(language):
    found = [block for block in blocks(language) if "kelvorn_ext" in block]
    assert found, f"no {language} example of kelvorn_ext in the README"
    return found


def expected(code, printing, comment):
    return [re.search(comment, line).group(1).strip()
            for line in code.splitlines() if re.search(printing, line) and re.search(comment, line)]


def test_package_session():
    sessions = blocks("pycon")
    assert sessions
    for session in sessions:
        test = doctest.DocTestParser().get_doctest(session, {}, "README", "README.md", 0)
        runner = doctest.DocTestRunner()
        runner.run(test)
        assert runner.summarize(verbose=False).failed == 0


@pytest.fixture
def library_dir(tmp_path):
    if not library:
        pytest.skip("KELVORN_EXT_LIBRARY names no library to run the programs against")
    os.symlink(library, tmp_path / "libkelvorn_ext.so.1")
    os.symlink(library, tmp_path / "libkelvorn_ext.so")
    return tmp_path


def run(command, directory, code, printing, comment):
    result = subprocess.run(command, capture_output=True, text=True, cwd=directory,
                            env=dict(os.environ, LD_LIBRARY_PATH=str(directory)))
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == expected(code, printing, comment)


def test_python_program(library_dir):
    for code in ext_blocks("python"):
        (library_dir / "program.py").write_text(code)
        run([sys.executable, "program.py"], library_dir, code, r"print\(", r"#(.*)$")


def test_csharp_program(library_dir):
    if not shutil.which("mcs"):
        pytest.skip("no C# compiler")
    for code in ext_blocks("csharp"):
        (library_dir / "program.cs").write_text(code)
        subprocess.run(["mcs", "-nologo", "-out:program.exe", "program.cs"], check=True, cwd=library_dir)
        run(["mono", "program.exe"], library_dir, code, r"Console\.Write", r"//(.*)$")


def test_vba_declarations_match_the_header():
    arguments = {name: 0 if params.strip() == "void" else len(params.split(","))
                 for name, params in re.findall(r"int32_t KELVORN_EXT_CALL (kelvorn_\w+)\(([^)]*)\)", header)}
    for code in ext_blocks("vba"):
        vba7, plain = re.search(r"#If VBA7 Then\n(.*?)#Else\n(.*?)#End If", code, re.S).groups()
        for block, prefix in [(vba7, "Declare PtrSafe Function"), (plain, "Declare Function")]:
            declared = re.findall(rf"Private {prefix} (kelvorn_\w+) Lib \"kelvorn_ext\.dll\" \(([^)]*)\) As Long",
                                  block)
            assert len(declared) == len(block.strip().splitlines())
            for name, params in declared:
                assert arguments.get(name) == len(params.split(",")), name
