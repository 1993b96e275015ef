#!/usr/bin/env python3
"""Archives written by veldzip, checked with Info-ZIP's unzip -t and Python's zipfile.

    interop.py VELDZIP            the native program
    interop.py --wine VELDZIP.EXE the Windows program, run through $VELD_WINE_RUN

Each check prints what was expected and what came; the exit status is the number of
failed checks (0 when all pass).
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import program_checks  # noqa: E402
from program_checks import Program, check  # noqa: E402

def dos_time(nanoseconds):
    """The DOS date and time the engine writes: local time at the current bias, rounded
    up to the next even second (Windows keeps times to 100 ns)."""
    bias = time.localtime().tm_gmtoff
    seconds = -(-(nanoseconds // 100) // 10_000_000)
    t = time.gmtime(seconds + seconds % 2 + bias)
    return (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec)


def entry_name(path, directory=False):
    return path.lstrip("/") + ("/" if directory else "")


def raw_name(info):
    """The name's bytes as stored (zipfile decodes names without bit 11 as cp437)."""
    return info.orig_filename.encode("cp437") if not info.flag_bits & 0x800 else info.orig_filename.encode()


def make_files(root):
    rnd = random.Random(7)
    text = "".join(f"line {i}: the quick brown fox jumps over the lazy dog\r\n" for i in range(12000))
    files = {
        "text.txt": text[:5000].encode(),
        "binary.bin": bytes(range(256)) * 40,
        "empty.dat": b"",
        "noise.bin": bytes(rnd.getrandbits(8) for _ in range(20000)),      # incompressible, one piece
        "noise_big.bin": bytes(rnd.getrandbits(8) for _ in range(300000)),  # incompressible, several pieces
        "over8k.txt": text[:9000].encode(),
        "over256k.txt": text.encode()[:270000],
        "caf\u00e9 \u00c6\u00f1o.txt": "non-ASCII name".encode(),
        "read-only.txt": b"do not change",
    }
    src = os.path.join(root, "src")
    os.makedirs(os.path.join(src, "sub"))
    paths = []
    for name, data in files.items():
        p = os.path.join(src, name)
        with open(p, "wb") as f:
            f.write(data)
        paths.append(p)
    os.chmod(os.path.join(src, "read-only.txt"), 0o444)
    with open(os.path.join(src, "sub", "deep.txt"), "wb") as f:
        f.write(b"deep")
    return src, paths, files


def check_archive(label, archive, expected_entries, codepage="cp850"):
    """expected_entries: name -> (bytes or None for a directory, linux path)."""
    done = subprocess.run(["unzip", "-t", archive], capture_output=True, text=True, errors="replace")
    check(f"{label}: unzip -t status", 0, done.returncode)
    check(f"{label}: unzip -t says", True, "No errors detected" in done.stdout)
    with zipfile.ZipFile(archive) as z:
        check(f"{label}: testzip", None, z.testzip())
        infos = z.infolist()
        names = [raw_name(i).decode(codepage) for i in infos]
        check(f"{label}: names", sorted(expected_entries), sorted(names))
        for info, name in zip(infos, names):
            if name not in expected_entries:
                continue
            data, path = expected_entries[name]
            st = os.stat(path)
            check(f"{label}: {name} made by", (0 if codepage == "cp850" else 11, 20),
                  (info.create_system, info.create_version))
            check(f"{label}: {name} flags", 0, info.flag_bits)
            check(f"{label}: {name} time", dos_time(st.st_mtime_ns), info.date_time)
            if data is None:
                check(f"{label}: {name} directory", (0, 0, 0, 0x10, 10, 0),
                      (info.file_size, info.compress_size, info.CRC, info.external_attr, info.extract_version,
                       info.compress_type))
                continue
            read_only = 0 if st.st_mode & 0o200 else 1
            check(f"{label}: {name} attributes", 0x20 | read_only, info.external_attr)
            check(f"{label}: {name} size", len(data), info.file_size)
            check(f"{label}: {name} crc", zlib.crc32(data), info.CRC)
            check(f"{label}: {name} data", data, z.read(info))
            stored = info.compress_type == zipfile.ZIP_STORED
            check(f"{label}: {name} method", True, info.compress_type in (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED))
            check(f"{label}: {name} version needed", 10 if stored else 20, info.extract_version)
            if stored:
                check(f"{label}: {name} stored size", len(data), info.compress_size)
            if not data:
                check(f"{label}: {name} empty", (0, 0), (info.CRC, info.compress_type))
            if len(data) > 256 * 1024:
                check(f"{label}: {name} large files are deflated", zipfile.ZIP_DEFLATED, info.compress_type)
            if data.startswith(b"line 0"):
                check(f"{label}: {name} judged text", 1, info.internal_attr & 1)
            if name.endswith(".bin"):
                check(f"{label}: {name} judged binary", 0, info.internal_attr & 1)


def main(argv):
    wine = argv[1] == "--wine"
    veldzip = Program(argv[2] if wine else argv[1], wine)
    root = tempfile.mkdtemp(prefix="veld-zip-interop-")
    try:
        src, paths, files = make_files(root)
        archive = os.path.join(root, "out.zip")
        expected = {entry_name(src, True): (None, src)}
        for p in paths:
            expected[entry_name(p)] = (files[os.path.basename(p)], p)

        status, out, err = veldzip.run(archive, *paths)
        check("add: exit status", (0, ""), (status, out + err))
        check_archive("add", archive, expected)

        before = open(archive, "rb").read()
        status, _, _ = veldzip.run(archive, *paths)
        check("unchanged update: exit status", 0, status)
        check("unchanged update: same bytes", True, before == open(archive, "rb").read())

        changed = os.path.join(src, "text.txt")
        with open(changed, "wb") as f:
            f.write(b"changed text")
        os.utime(changed, (time.time() + 10, time.time() + 10))
        files["text.txt"] = b"changed text"
        expected[entry_name(changed)] = (b"changed text", changed)
        status, _, _ = veldzip.run("-f", "update", archive, *paths)
        check("update: exit status", 0, status)
        check_archive("update", archive, expected)

        recursive = os.path.join(root, "tree.zip")
        status, _, _ = veldzip.run("-r", recursive, src)
        check("recursive: exit status", 0, status)
        tree = dict(expected)
        tree[entry_name(os.path.join(src, "sub"), True)] = (None, os.path.join(src, "sub"))
        tree[entry_name(os.path.join(src, "sub", "deep.txt"))] = (b"deep", os.path.join(src, "sub", "deep.txt"))
        check_archive("recursive", recursive, tree)

        ansi = os.path.join(root, "ansi.zip")
        status, _, _ = veldzip.run("-A", ansi, *paths)
        check("ANSI names: exit status", 0, status)
        check_archive("ANSI names", ansi, expected, codepage="cp1252")

        missing = os.path.join(root, "none", "x.zip")
        status, _, _ = veldzip.run("-q", missing, *paths)
        check("no destination: exit status", 15, status)
    finally:
        for dirpath, _, filenames in os.walk(root):
            for n in filenames:
                os.chmod(os.path.join(dirpath, n), 0o644)
        shutil.rmtree(root)
    print(f"{program_checks.failures} failed checks")
    return min(program_checks.failures, 100)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
