#!/usr/bin/env python3
"""Checks kelvorn.dll as a file, without running it: the export list, the
empty import directory, the entry point, the resource language and, for
32-bit Windows, that every export returns with `ret $n` and so removes its own
arguments. Complements the loader tests on machines whose Wine cannot run
32-bit programs.

usage: check_dll_image.py OBJDUMP DLL
"""
import re
import subprocess
import sys

EXPORTS = [("check_digit_7CHK", 8), ("check_digit_7CHKtavex", 8), ("check_digit_9CHK", 8),
           ("check_digit_Loons", 4), ("check_digit_M10W21", 4), ("check_digit_M10W31", 4),
           ("check_digit_M11W2_7", 4), ("check_digit_M11W1_0", 4), ("check_digit_WM11", 4),
           ("check_digit_W12", 4), ("check_digit_M16", 8), ("check_digit_M43", 8)]

objdump, dll = sys.argv[1], sys.argv[2]
headers = subprocess.run([objdump, "-p", "-t", dll], check=True, capture_output=True, text=True).stdout
code = subprocess.run([objdump, "-d", "--no-show-raw-insn", dll], check=True, capture_output=True, text=True).stdout
failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


expect(re.search(r"^Name\s+\w+ kelvorn\.dll$", headers, re.M), "export directory does not name kelvorn.dll")
expect(re.search(r"^Ordinal Base\s+1$", headers, re.M), "ordinal base is not 1")
names = re.findall(r"^\t\[\s*(\d+)\] (\S+)$", headers, re.M)
found = sorted((name, int(index) + 1) for index, name in names)
expected = sorted((name, ordinal) for ordinal, (name, _) in enumerate(EXPORTS, start=1))
expect(found == expected, f"exports {found} are not {expected}")
expect("DLL Name:" not in headers, "the DLL imports from another DLL")
expect(re.search(r"Entry: ID: 0x000411", headers), "no resource stored under language 0x0411")

entry = int(re.search(r"^AddressOfEntryPoint\s+([0-9a-f]+)$", headers, re.M).group(1), 16)
image_base = int(re.search(r"^ImageBase\s+([0-9a-f]+)$", headers, re.M).group(1), 16)
symbols = re.findall(r"^([0-9a-f]+) <([^>]+)>:\n((?:.+\n)+)", code, re.M)
functions = {name: body for _, name, body in symbols}
addresses = {name: int(address, 16) for address, name, _ in symbols}

if "file format pei-i386" in code:
    dllmain = "_DllMain@12"
    for name, size in EXPORTS:
        body = functions.get(f"_{name}@{size}", "")
        rets = re.findall(r"\tret\s*(\S*)", body)
        expect(rets and all(r == f"${size:#x}" for r in rets), f"{name} does not return with ret ${size:#x}: {rets}")
    rets = re.findall(r"\tret\s*(\S*)", functions.get(dllmain, ""))
    expect(rets and all(r == "$0xc" for r in rets), f"DllMain does not remove its 12 bytes: {rets}")
else:
    dllmain = "DllMain"
expect(addresses.get(dllmain) == image_base + entry, "the entry point is not the library's DllMain")

for failure in failures:
    print("FAIL:", failure)
print("checked", dll, "-", "ok" if not failures else f"{len(failures)} failures")
sys.exit(1 if failures else 0)
