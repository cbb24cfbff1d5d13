#!/usr/bin/env python3
"""Makes the build's package with CPack and checks what it holds, and that
its SHA256SUMS names every file with its hash.

usage: check_package.py CPACK BUILD_DIR PACKAGE_NAME ENTRY...
Each ENTRY is a path inside the package's top folder that must be there.
"""
import hashlib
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
        files = {info.filename: archive.read(info) for info in archive.infolist() if not info.is_dir()}
else:
    with tarfile.open(package) as archive:
        names = archive.getnames()
        files = {member.name: archive.extractfile(member).read() for member in archive.getmembers() if member.isfile()}

top = name.removesuffix(".zip").removesuffix(".tar.gz")
missing = [entry for entry in entries if f"{top}/{entry}" not in names]
if missing:
    sys.exit(f"{name} lacks: {', '.join(missing)}\nit holds: {', '.join(sorted(names))}")
sums = files.get(f"{top}/SHA256SUMS", b"").decode()
listed = {line[66:]: line[:64] for line in sums.splitlines()}
actual = {name[len(top) + 1:]: hashlib.sha256(data).hexdigest()
          for name, data in files.items() if name != f"{top}/SHA256SUMS"}
if listed != actual:
    sys.exit(f"{name}: SHA256SUMS does not match the files:\n{sums}")
print(f"{package}: {len(names)} entries, all expected ones present, SHA256SUMS right")
