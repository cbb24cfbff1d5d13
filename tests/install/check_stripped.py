#!/usr/bin/env python3
"""Checks that the Linux packages hold their programs and libraries stripped,
and that the debug archive holds the debug information of each, where a
debugger finds it by build ID.

For every ELF file in each package: `file` calls it stripped, it has no
symbol table and no debug section, and it has a build ID; the debug archive
holds .build-id/xx/rest.debug for that ID, a file with the same build ID and
with debug information; and gdb, told to look in the unpacked debug archive,
reads the stripped file's sources from there. The debug archive holds
nothing else but its SHA256SUMS.

usage: check_stripped.py READELF SCRATCH DEBUG_ARCHIVE PACKAGE...
  PACKAGE  a .tar.gz or a .deb
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tarfile

readelf, scratch, debug_archive, packages = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3], sys.argv[4:]
shutil.rmtree(scratch, ignore_errors=True)
failures = []


def output(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True, env=dict(os.environ, LC_ALL="C")).stdout


def unpack(package, folder):
    folder.mkdir(parents=True)
    if package.endswith(".deb"):
        subprocess.run(["dpkg-deb", "--extract", package, str(folder)], check=True)
    else:
        with tarfile.open(package) as archive:
            archive.extractall(folder)
    return folder


def sections(path):
    return re.findall(r"^\s*\[\s*\d+\]\s+(\S+)", output(readelf, "--section-headers", "--wide", str(path)), re.M)


def build_id(path):
    found = re.search(r"Build ID: ([0-9a-f]+)", output(readelf, "--notes", str(path)))
    return found.group(1) if found else None


debug_tree = next(unpack(debug_archive, scratch / "debug").iterdir())
debug_files = {path.relative_to(debug_tree).as_posix() for path in debug_tree.rglob("*") if path.is_file()}
debug_files.discard("SHA256SUMS")
used = set()

for number, package in enumerate(packages):
    tree = unpack(package, scratch / f"package{number}")
    elf_files = [path for path in sorted(tree.rglob("*"))
                 if path.is_file() and not path.is_symlink() and path.read_bytes()[:4] == b"\x7fELF"]
    if not elf_files:
        failures.append(f"{package}: no ELF file")
    for path in elf_files:
        name = f"{os.path.basename(package)}: {path.relative_to(tree)}"
        described = output("file", "--brief", str(path))
        if not re.search(r", stripped\b", described):
            failures.append(f"{name}: file says {described.strip()}")
        left = [section for section in sections(path) if section == ".symtab" or section.startswith(".debug")]
        if left:
            failures.append(f"{name}: still has {', '.join(left)}")
        identity = build_id(path)
        if not identity:
            failures.append(f"{name}: no build ID")
            continue
        debug_name = f".build-id/{identity[:2]}/{identity[2:]}.debug"
        used.add(debug_name)
        if debug_name not in debug_files:
            failures.append(f"{name}: the debug archive has no {debug_name}")
            continue
        debug_file = debug_tree / debug_name
        if build_id(debug_file) != identity or ".debug_info" not in sections(debug_file):
            failures.append(f"{name}: {debug_name} is not its debug information")
        # No debuginfod: the debug archive is the only place to look.
        gdb = subprocess.run(["gdb", "-batch", "-nx", "-iex", f"set debug-file-directory {debug_tree}",
                              "-ex", "info sources", str(path)],
                             capture_output=True, text=True, env=dict(os.environ, DEBUGINFOD_URLS=""))
        if str(debug_file) not in gdb.stdout:
            failures.append(f"{name}: gdb does not read its sources from {debug_name}\n{gdb.stdout}{gdb.stderr}")
        else:
            print(f"{name}: stripped; gdb reads its debug information from {debug_name}")

for extra in sorted(debug_files - used):
    failures.append(f"{debug_archive}: {extra} belongs to no packaged file")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
