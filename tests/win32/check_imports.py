#!/usr/bin/env python3
"""Checks that a program linked on an import library imports from kelvorn.dll
exactly the given names, undecorated (no leading underscore, no @n), as the
DLL exports them.

usage: check_imports.py OBJDUMP EXE NAME...
"""
import re
import subprocess
import sys

objdump, exe, expected = sys.argv[1], sys.argv[2], sorted(sys.argv[3:])
headers = subprocess.run([objdump, "-p", exe], check=True, capture_output=True, text=True).stdout
block = re.search(r"DLL Name: kelvorn\.dll\n.*?\n((?:\s+[0-9a-f]+\s+\d+\s+\S+\n)+)", headers)
if not block:
    sys.exit(f"{exe} imports nothing from kelvorn.dll")
imported = sorted(line.split()[-1] for line in block.group(1).splitlines())
if imported != expected:
    sys.exit(f"{exe} imports {imported} from kelvorn.dll, expected {expected}")
print(f"{exe}: imports {', '.join(imported)}")
