#!/usr/bin/env python3
"""Shows that the emulated suite fails on a wrong DLL: copies kelvorn.dll,
overwrites the code of one export so that it returns 5 (keeping the calling
convention, so only the results are wrong), and runs the suite against the
copy. Succeeds only when the suite fails.

usage: wrong_dll.py SUITE DLL DEF ORDINAL SCRATCH
  DEF      the module-definition file the build made from the registry, whose
           names carry their argument bytes (NAME@8)
  ORDINAL  the export to break
"""
import os
import re
import shutil
import subprocess
import sys

import pefile

suite, dll, definition, ordinal, scratch = sys.argv[1:6]
exports = {int(number): (name, int(arguments))
           for name, arguments, number in re.findall(r"^\s*(\w+)@(\d+) @(\d+)\s*$", open(definition).read(), re.M)}
if int(ordinal) not in exports:
    sys.exit(f"{definition} has no export of ordinal {ordinal} in the form NAME@BYTES @ORDINAL")
export, arguments = exports[int(ordinal)]

os.makedirs(scratch, exist_ok=True)
wrong = os.path.join(scratch, "kelvorn.dll")
shutil.copyfile(dll, wrong)

pe = pefile.PE(wrong)
symbol = next(s for s in pe.DIRECTORY_ENTRY_EXPORT.symbols if s.name == export.encode())
# mov eax, 5; ret arguments
pe.set_bytes_at_rva(symbol.address, bytes([0xB8, 5, 0, 0, 0, 0xC2, arguments, 0]))
pe.write(wrong)
pe.close()

result = subprocess.run([suite, "--gtest_brief=1", "--gtest_filter=-Concurrency.*"], env=dict(os.environ, KELVORN_DLL=wrong),
                        capture_output=True, text=True, errors="replace")  # failures may quote any byte
if result.returncode == 0:
    sys.exit(f"the suite passed against {wrong}, whose {export} returns 5")
failed = [line for line in result.stdout.splitlines() if line.startswith("[  FAILED  ]")]
print(f"{export} returning 5: {len(failed)} failed lines, as it should be")
