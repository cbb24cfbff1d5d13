#!/usr/bin/env python3
"""Checks kelvorn.dll as a file, read by pefile without running it: the
export directory, the empty import directory, no TLS directory, the entry
point and the version resource with its resource language.

usage: check_dll_image.py DLL DEF VERSION
  DEF      the module-definition file the build made from the registry
           (build/<preset>/src/kelvorn.def); its names are undecorated in the
           DLL, whatever argument bytes they carry in the file
  VERSION  the project's version, as CMake has it (for example 1.1.2.0)
"""
import re
import sys

import pefile

import runtime_free

dll, definition, version = sys.argv[1:4]
expected_exports = sorted(
    (name, int(ordinal))
    for name, ordinal in re.findall(r"^\s*(\w+)(?:@\d+)? @(\d+)\s*$", open(definition).read(), re.M))
failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


pe = pefile.PE(dll)

exports = pe.DIRECTORY_ENTRY_EXPORT
expect(len(expected_exports) > 0, f"{definition} lists no exports")
expect(exports.name == b"kelvorn.dll", f"the export directory names {exports.name}")
expect(exports.struct.Base == 1, f"ordinal base {exports.struct.Base}")
expect(exports.struct.NumberOfFunctions == len(expected_exports),
       f"{exports.struct.NumberOfFunctions} functions exported, not {len(expected_exports)}")
found = sorted((symbol.name.decode() if symbol.name else None, symbol.ordinal) for symbol in exports.symbols)
expect(found == expected_exports, f"exports {found} are not {expected_exports}")

runtime_free.check(pe, expect)

# The version resource: one, under resource language 0x0411.
languages = [(entry.id, name.id, language.id)
             for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries
             for name in entry.directory.entries
             for language in name.directory.entries]
expect(languages == [(pefile.RESOURCE_TYPE["RT_VERSION"], 1, 0x0411)], f"resources {languages}")

major, minor, patch, tweak = (int(part) for part in version.split("."))
fixed = pe.VS_FIXEDFILEINFO[0]
for field, value in [("Signature", 0xFEEF04BD), ("FileVersionMS", major << 16 | minor),
                     ("FileVersionLS", patch << 16 | tweak), ("ProductVersionMS", major << 16 | minor),
                     ("ProductVersionLS", patch << 16 | tweak), ("FileFlagsMask", 0x3F), ("FileFlags", 0),
                     ("FileOS", 0x40004), ("FileType", 1), ("FileSubtype", 0), ("FileDateMS", 0), ("FileDateLS", 0)]:
    expect(getattr(fixed, field) == value, f"{field} is {getattr(fixed, field):#x}, not {value:#x}")

strings, translations = None, None
for info in pe.FileInfo[0]:
    if info.Key == b"StringFileInfo":
        strings = [(table.LangID, list(table.entries.items())) for table in info.StringTable]
    if info.Key == b"VarFileInfo":
        translations = [var.entry for var in info.Var]
# Each build names its architecture in its description, the 32-bit one as
# it always has.
descriptions = {pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"]: b"check-digit DLL",
                pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]: b"check-digit DLL (64-bit)"}
description = descriptions.get(pe.FILE_HEADER.Machine)
expect(description is not None, f"machine {pe.FILE_HEADER.Machine:#x} is neither i386 nor AMD64")
company = b"kelvorn contributors"
expected_strings = [(b"040904b0", [
    (b"CompanyName", company), (b"FileDescription", description), (b"FileVersion", version.encode()),
    (b"InternalName", b"kelvorn.dll"), (b"LegalCopyright", b"Copyright (c) 2026 " + company),
    (b"OriginalFilename", b"kelvorn.dll"), (b"ProductName", b"kelvorn"), (b"ProductVersion", version.encode())])]
expect(strings == expected_strings, f"string tables {strings}")
expect(translations == [{b"Translation": "0x0409 0x04b0"}], f"translations {translations}")

for failure in failures:
    print("FAIL:", failure)
print("checked", dll, "-", "ok" if not failures else f"{len(failures)} failures")
sys.exit(1 if failures else 0)
