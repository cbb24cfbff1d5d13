#!/usr/bin/env python3
"""Writes a .zip, .tar.gz or .deb package again so that the same files always
give the same bytes: entries in name order, every time the commit's (the zip
format starts in 1980), owner root, modes 0755 for folders and programs and
0644 for the rest, links kept, no gzip time or name.

A .zip or .tar.gz gets TOP/SHA256SUMS, the SHA-256 of every file in the
package, as sha256sum writes and checks it. A .deb keeps the members dpkg
expects, in their order, each written again the same way; its md5sums, which
dpkg checks an installation against, is made again from the data.

usage: reproducible_archive.py PACKAGE SOURCE_DATE_EPOCH
"""
import gzip
import hashlib
import io
import lzma
import sys
import tarfile
import time
import zipfile

package, epoch = sys.argv[1], int(sys.argv[2])


def mode(kind, program):
    return 0o755 if kind != "file" or program else 0o644


def tar_entries(data):
    """(name, kind, is_program, bytes or link target) of every entry of a tar."""
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        kinds = {tarfile.DIRTYPE: "folder", tarfile.REGTYPE: "file", tarfile.SYMTYPE: "link"}
        return [(member.name.rstrip("/"), kinds[member.type], bool(member.mode & 0o111),
                 archive.extractfile(member).read() if member.isfile() else member.linkname.encode())
                for member in archive.getmembers()]


def tar_bytes(entries):
    """An uncompressed tar of the entries, in name order."""
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.PAX_FORMAT) as archive:
        for name, kind, program, data in sorted(entries, key=lambda entry: entry[0]):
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
    return buffer.getvalue()


def gzipped(data):
    out = io.BytesIO()
    with gzip.GzipFile(filename="", mode="wb", fileobj=out, mtime=0, compresslevel=9) as gz:
        gz.write(data)
    return out.getvalue()


def with_sums(entries):
    """The entries and TOP/SHA256SUMS, made from them."""
    entries = [entry for entry in entries if not entry[0].endswith("/SHA256SUMS")]
    top = entries[0][0].split("/")[0]
    files = sorted((name, data) for name, kind, _, data in entries if kind == "file")
    sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name[len(top) + 1:]}\n" for name, data in files)
    return entries + [(f"{top}/SHA256SUMS", "file", False, sums.encode())]


def zip_package():
    with zipfile.ZipFile(package) as archive:
        entries = [(info.filename.rstrip("/"), "folder" if info.is_dir() else "file",
                    bool((info.external_attr >> 16) & 0o111), b"" if info.is_dir() else archive.read(info))
                   for info in archive.infolist()]
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # 1980-01-01, the zip format's first day
    with zipfile.ZipFile(package, "w") as archive:
        for name, kind, program, data in sorted(with_sums(entries), key=lambda entry: entry[0]):
            folder = kind == "folder"
            info = zipfile.ZipInfo(name + ("/" if folder else ""), date_time=stamp)
            info.create_system = 3  # Unix, so that the modes below are read
            info.external_attr = (mode(kind, program) | (0o040000 if folder else 0o100000)) << 16
            info.compress_type = zipfile.ZIP_STORED if folder else zipfile.ZIP_DEFLATED
            archive.writestr(info, data, compresslevel=9)


def tar_gz_package():
    with open(package, "rb") as packed:
        entries = tar_entries(gzip.decompress(packed.read()))
    with open(package, "wb") as out:
        out.write(gzipped(tar_bytes(with_sums(entries))))


# A .deb is an ar archive: debian-binary, then control.tar and data.tar, each
# compressed. Members are named in 16 bytes, with sizes and times in decimal.
COMPRESSIONS = {
    "": (lambda data: data, lambda data: data),
    ".gz": (gzip.decompress, gzipped),
    ".xz": (lzma.decompress, lambda data: lzma.compress(data, preset=9, check=lzma.CHECK_CRC64)),
}


def ar_members(data):
    if not data.startswith(b"!<arch>\n"):
        sys.exit(f"{package}: not an ar archive")
    members, offset = [], 8
    while offset < len(data):
        header = data[offset:offset + 60]
        name, size = header[:16].decode().strip().rstrip("/"), int(header[48:58])
        members.append((name, data[offset + 60:offset + 60 + size]))
        offset += 60 + size + size % 2
    return members


def ar_bytes(members):
    out = [b"!<arch>\n"]
    for name, data in members:
        out.append(f"{name:<16}{epoch:<12}{0:<6}{0:<6}{0o100644:<8o}{len(data):<10}`\n".encode())
        out.append(data + (b"\n" if len(data) % 2 else b""))
    return b"".join(out)


def deb_package():
    with open(package, "rb") as packed:
        members = ar_members(packed.read())
    names = [name for name, _ in members]
    archives = {}  # "control" and "data": (member name, compression, entries)
    for name, data in members[1:]:
        kind, _, compression = name.partition(".tar")
        if kind in ("control", "data") and compression in COMPRESSIONS:
            archives[kind] = (name, compression, tar_entries(COMPRESSIONS[compression][0](data)))
    if len(members) != 3 or names[0] != "debian-binary" or sorted(archives) != ["control", "data"]:
        sys.exit(f"{package}: members {names}, not debian-binary, a control and a data archive")

    files = sorted((name.removeprefix("./"), data) for name, kind, _, data in archives["data"][2] if kind == "file")
    sums = "".join(f"{hashlib.md5(data).hexdigest()}  {name}\n" for name, data in files)
    control = [entry for entry in archives["control"][2] if entry[0].removeprefix("./") != "md5sums"]
    archives["control"] = archives["control"][:2] + (control + [("./md5sums", "file", False, sums.encode())],)

    rewritten = [members[0]] + [(name, COMPRESSIONS[compression][1](tar_bytes(entries)))
                                for name, compression, entries in (archives["control"], archives["data"])]
    with open(package, "wb") as out:
        out.write(ar_bytes(rewritten))


if package.endswith(".zip"):
    zip_package()
elif package.endswith(".deb"):
    deb_package()
else:
    tar_gz_package()
