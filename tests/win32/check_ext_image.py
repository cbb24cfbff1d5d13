#!/usr/bin/env python3
"""Checks kelvorn_ext.dll as a file, read by pefile without running it: it
exports exactly the functions of kelvorn_ext.h under their undecorated names,
is runtime-free as kelvorn.dll is (runtime_free.py), and carries a version
resource of its own with the product's version and the LICENSE's copyright.

usage: check_ext_image.py DLL HEADER VERSION
  HEADER   include/kelvorn_ext.h
  VERSION  the project's version, as CMake has it (for example 1.1.2.0)
"""
import re
import sys

import pefile

import runtime_free

dll, header, version = sys.argv[1:4]
declared = sorted(re.findall(r"int32_t KELVORN_EXT_CALL (kelvorn_\w+)\(", open(header).read()))
failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


pe = pefile.PE(dll)

expect(len(declared) >= 10, f"{header} declares {len(declared)} functions")
exports = pe.DIRECTORY_ENTRY_EXPORT
expect(exports.name == b"kelvorn_ext.dll", f"the export directory names {exports.name}")
found = sorted(symbol.name.decode() if symbol.name else f"#{symbol.ordinal}" for symbol in exports.symbols)
expect(found == declared, f"exports {found} are not the header's {declared}")

runtime_free.check(pe, expect)

major, minor, patch, tweak = (int(part) for part in version.split("."))
fixed = pe.VS_FIXEDFILEINFO[0]
for field, value in [("FileVersionMS", major << 16 | minor), ("FileVersionLS", patch << 16 | tweak),
                     ("ProductVersionMS", major << 16 | minor), ("ProductVersionLS", patch << 16 | tweak),
                     ("FileType", 2)]:
    expect(getattr(fixed, field) == value, f"{field} is {getattr(fixed, field):#x}, not {value:#x}")
strings = {}
for info in pe.FileInfo[0]:
    if info.Key == b"StringFileInfo":
        for table in info.StringTable:
            strings.update(table.entries)
for key, value in [(b"FileDescription", b"kelvorn extended interface"), (b"FileVersion", version.encode()),
                   (b"InternalName", b"kelvorn_ext.dll"), (b"OriginalFilename", b"kelvorn_ext.dll"),
                   (b"LegalCopyright", b"Copyright (c) 2026 kelvorn contributors"),
                   (b"ProductName", b"kelvorn"), (b"ProductVersion", version.encode())]:
    expect(strings.get(key) == value, f"{key.decode()} is {strings.get(key)}, not {value}")

for failure in failures:
    print("FAIL:", failure)
print("checked", dll, "-", "ok" if not failures else f"{len(failures)} failures")
sys.exit(1 if failures else 0)
