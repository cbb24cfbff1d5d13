#!/usr/bin/env python3
"""Makes the build's package with CPack and checks what it holds.

usage: check_package.py CPACK BUILD_DIR PACKAGE_NAME ENTRY...
Each ENTRY is a path inside the package's top folder that must be there.
"""
import pathlib
import subprocess
import sys
import tarfile
import zipfile

cpack, build, name, entries = sys.argv[1], pathlib.Path(sys.argv[2]).resolve(), sys.argv[3], sys.argv[4:]
subprocess.run([cpack, "--config", str(build / "CPackConfig.cmake")], check=True, cwd=build,
               stdout=subprocess.DEVNULL)
package = build / "package" / name
if package.suffix == ".zip":
    with zipfile.ZipFile(package) as archive:
        names = archive.namelist()
else:
    with tarfile.open(package) as archive:
        names = archive.getnames()

top = name.removesuffix(".zip").removesuffix(".tar.gz")
missing = [entry for entry in entries if f"{top}/{entry}" not in names]
if missing:
    sys.exit(f"{name} lacks: {', '.join(missing)}\nit holds: {', '.join(sorted(names))}")
print(f"{package}: {len(names)} entries, all expected ones present")
