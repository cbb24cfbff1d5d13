#!/usr/bin/env python3
"""Writes a .zip or .tar.gz package again so that the same files always give
the same bytes: entries in name order, every time the commit's (the zip
format starts in 1980), owner root, modes 0755 for folders and programs and
0644 for the rest, links kept, no gzip time or name. Adds TOP/SHA256SUMS,
the SHA-256 of every file in the package, as sha256sum writes and checks it.

usage: reproducible_archive.py PACKAGE SOURCE_DATE_EPOCH
"""
import gzip
import hashlib
import io
import sys
import tarfile
import time
import zipfile

package, epoch = sys.argv[1], int(sys.argv[2])


def read_entries():
    """(name, kind, is_program, bytes or link target) of every entry."""
    if package.endswith(".zip"):
        with zipfile.ZipFile(package) as archive:
            return [(info.filename.rstrip("/"), "folder" if info.is_dir() else "file",
                     bool((info.external_attr >> 16) & 0o111), b"" if info.is_dir() else archive.read(info))
                    for info in archive.infolist()]
    with tarfile.open(package) as archive:
        kinds = {tarfile.DIRTYPE: "folder", tarfile.REGTYPE: "file", tarfile.SYMTYPE: "link"}
        return [(member.name.rstrip("/"), kinds[member.type], bool(member.mode & 0o111),
                 archive.extractfile(member).read() if member.isfile() else member.linkname.encode())
                for member in archive.getmembers()]


entries = [entry for entry in read_entries() if not entry[0].endswith("/SHA256SUMS")]
top = entries[0][0].split("/")[0]
files = sorted((name, data) for name, kind, _, data in entries if kind == "file")
sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name[len(top) + 1:]}\n" for name, data in files)
entries.append((f"{top}/SHA256SUMS", "file", False, sums.encode()))
entries.sort(key=lambda entry: entry[0])


def mode(kind, program):
    return 0o755 if kind != "file" or program else 0o644


if package.endswith(".zip"):
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # 1980-01-01, the zip format's first day
    with zipfile.ZipFile(package, "w") as archive:
        for name, kind, program, data in entries:
            folder = kind == "folder"
            info = zipfile.ZipInfo(name + ("/" if folder else ""), date_time=stamp)
            info.create_system = 3  # Unix, so that the modes below are read
            info.external_attr = (mode(kind, program) | (0o040000 if folder else 0o100000)) << 16
            info.compress_type = zipfile.ZIP_STORED if folder else zipfile.ZIP_DEFLATED
            archive.writestr(info, data, compresslevel=9)
else:
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.PAX_FORMAT) as archive:
        for name, kind, program, data in entries:
            info = tarfile.TarInfo(name)
            info.type = {"folder": tarfile.DIRTYPE, "file": tarfile.REGTYPE, "link": tarfile.SYMTYPE}[kind]
            info.mode = 0o777 if kind == "link" else mode(kind, program)
            info.mtime = epoch
            info.uid = info.gid = 0
            info.uname = info.gname = "root"
            if kind == "link":
                info.linkname = data.decode()
            else:
                info.size = len(data)
            archive.addfile(info, io.BytesIO(data) if kind == "file" else None)
    with open(package, "wb") as out, gzip.GzipFile(filename="", mode="wb", fileobj=out, mtime=0, compresslevel=9) as gz:
        gz.write(buffer.getvalue())
