#!/usr/bin/env python3
"""Writes the corpus of broken archives under broken/, one file per defect, named by it.

    make_broken.py            (re)writes every file; the output is the same each time

broken_test.cpp maps each file to the code and detail the unzip engine gives, and checks
that nothing lands outside the destination. The archives are made field by field so
that each one holds exactly its defect.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "broken")

DOS_TIME = (13 << 11) | (45 << 5) | 3
DOS_DATE = (44 << 9) | (2 << 5) | 29


def deflate(data):
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    return c.compress(data) + c.flush()


class Member:
    def __init__(self, name, data=b"", method=8, flags=0, attributes=0x20):
        self.name = name if isinstance(name, bytes) else name.encode("cp850")
        self.data = data
        self.method = method
        self.flags = flags
        self.attributes = attributes
        self.stored = deflate(data) if method == 8 else data
        self.crc = zlib.crc32(data)
        self.csize = len(self.stored)
        self.usize = len(data)
        self.local_offset = None  # set when written; may be overridden after


def build(members, entries=None, central_size=None, central_offset=None, disk=0, comment=b"",
          preamble=b"", zip64_locator=False, local_signature=0x04034B50):
    out = bytearray(preamble)
    for m in members:
        if m.local_offset is None:
            m.local_offset = len(out) - len(preamble)
        out += struct.pack("<IHHHHHIIIHH", local_signature, 20, m.flags, m.method, DOS_TIME, DOS_DATE,
                           m.crc, m.csize, m.usize, len(m.name), 0)
        out += m.name + m.stored
    start = len(out)
    for m in members:
        out += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, m.flags, m.method, DOS_TIME, DOS_DATE,
                           m.crc, m.csize, m.usize, len(m.name), 0, 0, 0, 0, m.attributes, m.local_offset)
        out += m.name
    size = len(out) - start
    if zip64_locator:
        out += struct.pack("<IIQI", 0x07064B50, 0, 0, 1)
    count = len(members) if entries is None else entries
    out += struct.pack("<IHHHHIIH", 0x06054B50, disk, disk, count, count,
                       size if central_size is None else central_size,
                       start - len(preamble) if central_offset is None else central_offset, len(comment))
    return bytes(out + comment)


TEXT = b"".join(b"line %d of a text that compresses well\n" % i for i in range(200))


def good():
    return [Member("a.txt", TEXT), Member("b.txt", b"second")]


def with_member(change, index=0, method=8):
    members = good()
    if method != 8:
        members[index] = Member(members[index].name, members[index].data, method=method)
    change(members[index])
    return build(members)


def corrupt(data, offset, mask=0x10):
    data = bytearray(data)
    data[offset] ^= mask
    return bytes(data)


def cases():
    whole = build(good())
    yield "empty.zip", b""
    yield "not-a-zip.zip", b"This is a text file, not an archive.\n" * 4
    yield "truncated-half.zip", whole[: len(whole) // 2]
    yield "truncated-end-record.zip", whole[:-5]
    # The central directory cut short: the end record's size and offset lie.
    end = whole.rindex(b"PK\x05\x06")
    yield "truncated-central.zip", whole[: end - 20] + whole[end:]
    yield "lying-central-offset.zip", build(good(), central_offset=0x7FFF0000)
    yield "lying-central-size.zip", build(good(), central_size=0x7FFF0000)
    yield "lying-central-size-small.zip", build(good(), central_size=50)
    yield "huge-count.zip", build(good(), entries=0xFFFF)
    yield "count-too-small.zip", build(good(), entries=1)
    yield "multi-disk.zip", build(good(), disk=1)
    yield "zip64-locator.zip", build(good(), zip64_locator=True)
    yield "lying-local-offset.zip", with_member(lambda m: setattr(m, "local_offset", 0x10000000))
    yield "lying-local-offset-inside.zip", with_member(lambda m: setattr(m, "local_offset", 7))
    yield "bad-local-signature.zip", build(good(), local_signature=0x04034B51)
    yield "lying-compressed-size-big.zip", with_member(lambda m: setattr(m, "csize", 0x7FFF0000))
    yield "lying-compressed-size-small.zip", with_member(lambda m: setattr(m, "csize", m.csize // 2))
    yield "lying-uncompressed-size-small.zip", with_member(lambda m: setattr(m, "usize", 10))
    yield "lying-uncompressed-size-big.zip", with_member(lambda m: setattr(m, "usize", 0x7FFFFFFF))
    yield "stored-sizes-differ.zip", with_member(lambda m: setattr(m, "usize", m.usize + 1), method=0)
    yield "bad-crc.zip", with_member(lambda m: setattr(m, "crc", m.crc ^ 1))
    damaged = good()
    damaged[0].stored = corrupt(damaged[0].stored, 20)
    yield "damaged-deflate.zip", build(damaged)
    for label, name in (("dotdot", "../evil.txt"), ("dotdot-nested", "a/../../evil.txt"),
                        ("dotdot-backslash", "a\\..\\..\\evil.txt"), ("dotdot-spaces", "a/.. /evil.txt"),
                        ("absolute", "/tmp/veld-unzip-evil.txt"), ("absolute-backslash", "\\veld-unzip-evil.txt"),
                        ("drive-letter", "C:/veld-unzip-evil.txt"), ("drive-relative", "C:veld-unzip-evil.txt"),
                        ("network-path", "//server/share/evil.txt"), ("device-name", "dir/con.txt")):
        yield f"name-{label}.zip", build([Member("first.txt", b"first"), Member(name, b"evil")])
    yield "name-zero-length.zip", build([Member("first.txt", b"first"), Member("", b"nameless")])
    yield "name-with-nul.zip", build([Member(b"cut.txt\x00../../evil.txt", b"cut at the zero byte")])
    yield "unknown-method.zip", build([Member("a.bz2", b"BZh9", method=12)])
    yield "encrypted.zip", build([Member("secret.txt", b"x" * 12, method=0, flags=1)])
    yield "volume-label.zip", build([Member("LABEL", b"", method=0, attributes=0x08)])
    # Sound archives in unusual shapes: they extract.
    yield "preamble.zip", build(good(), preamble=b"MZ" + b"\x00" * 998)
    yield "comment-with-signature.zip", build(good(), comment=b"a comment holding PK\x05\x06 inside")
    yield "empty-archive.zip", build([])


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in cases():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
