#!/usr/bin/env python3
"""Archives made by Info-ZIP zip (-9 and -0), Python's zipfile (stored and deflated, with
directory entries) and veldzip, extracted by veldunzip: every file byte for byte, with
its name (one outside ASCII among them) and its time; the listing (-l) and the count
(-c) as zipfile reads them; and the exit status of a broken archive.

    interop.py [--wine] VELDUNZIP [VELDZIP]

With --wine both programs are Windows programs run through $VELD_WINE_RUN. Each check
prints what was expected and what came; the exit status is the number of failed checks.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "support"))
import program_checks  # noqa: E402
from program_checks import Program, check  # noqa: E402

# Files of the tree: name, content. Times are set to even seconds (the DOS resolution).
def make_tree(root):
    rng = random.Random(4)
    text = "".join(f"line {i}: the quick brown fox jumps over the lazy dog\n" for i in range(3000))
    files = {
        "readme.txt": text.encode(),
        "empty.txt": b"",
        "with space.txt": b"blank in the name",
        "bin/data.bin": bytes(rng.getrandbits(8) for _ in range(300_000)),
        "bin/mixed.dat": bytes(rng.choice(b"abc\x00\xff") for _ in range(700_000)) + text.encode() * 3,
        "sub/deeper/setup.cfg": b"[setup]\r\nkey=value\r\n",
        # zip stores the file system's UTF-8 bytes, zipfile flags UTF-8, veldzip writes OEM.
        "sub/caf\u00e9 cr\u00e8me.txt": b"coffee",
    }
    folders = ["bin", "sub", "sub/deeper", "sub/empty folder"]
    for folder in folders:
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    base = time.mktime((2021, 6, 15, 10, 20, 30, 0, 0, -1))
    for i, (name, data) in enumerate(sorted(files.items())):
        path = os.path.join(root, name)
        with open(path, "wb") as f:
            f.write(data)
        stamp = base + i * 3600 * 24 + i * 62  # different days, minutes and even seconds
        os.utime(path, (stamp, stamp))
    return files, folders


def python_zip(archive, root, method):
    with zipfile.ZipFile(archive, "w", method) as z:
        for folder, dirs, names in sorted(os.walk(root)):
            dirs.sort()
            relative = os.path.relpath(folder, root)
            if relative != ".":
                z.write(folder, relative)  # a directory entry "relative/"
            for name in sorted(names):
                z.write(os.path.join(folder, name), os.path.normpath(os.path.join(relative, name)))


def extracted_files(root):
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            found[os.path.relpath(os.path.join(folder, name), root)] = os.path.join(folder, name)
    return found


def check_extraction(label, veldunzip, archive, work, files, folders, prefix=""):
    destination = os.path.join(work, "out-" + label)
    code, _, err = veldunzip.run(archive, destination)
    check(f"{label}: exit status ({err.strip()})", 0, code)
    root = os.path.join(destination, prefix)
    got = extracted_files(root)
    check(f"{label}: names", sorted(files), sorted(got))
    for name, data in files.items():
        if name not in got:
            continue
        with open(got[name], "rb") as f:
            check(f"{label}: bytes of {name}", True, f.read() == data)
        source = os.path.join(work, "tree", name)
        check(f"{label}: time of {name}", int(os.stat(source).st_mtime), int(os.stat(got[name]).st_mtime))
    for folder in folders:
        check(f"{label}: folder {folder}", True, os.path.isdir(os.path.join(root, folder)))
    shutil.rmtree(destination, ignore_errors=True)


def stored_name(info):
    """The member's name as the engine reads it: UTF-8 when flagged or made on Unix,
    otherwise OEM (zipfile decodes unflagged names as cp437)."""
    if info.flag_bits & 0x800:
        return info.orig_filename
    raw = info.orig_filename.encode("cp437")
    if info.create_system == 3:
        try:
            return raw.decode("utf-8")
        except UnicodeDecodeError:
            pass
    return raw.decode("cp850")


def check_listing(label, veldunzip, archive):
    with zipfile.ZipFile(archive) as z:
        infos = z.infolist()
    code, out, _ = veldunzip.run("-c", archive)
    check(f"{label}: -c", (0, f"{len(infos)}"), (code, out.strip()))
    code, out, _ = veldunzip.run("-l", archive)
    expected = [f"{i} {info.file_size} {stored_name(info)}" for i, info in enumerate(infos)]
    check(f"{label}: -l", (0, expected), (code, out.splitlines()))


def ansi_character(byte):
    """The character of an ANSI (1252) byte; the five bytes the page leaves undefined
    stand for the C1 controls of the same value, as Windows reads them."""
    try:
        return bytes([byte]).decode("cp1252")
    except UnicodeDecodeError:
        return chr(byte)


def check_every_name(veldzip, veldunzip, work):
    """Every ANSI character a Windows file name may hold comes back from veldzip's
    archive through veldunzip. Names the OEM page cannot give back are flagged UTF-8
    and read right by zipfile; the others stay unflagged, in the OEM page."""
    folder = os.path.join(work, "names")
    os.makedirs(folder)
    expected = {}  # name: the ANSI byte it shows
    for byte in range(0x20, 0x100):
        if chr(byte) in '<>:"/\\|?*':
            continue
        # The byte's value keeps apart names that differ only in case.
        name = f"{byte:02x} {ansi_character(byte)}.txt"
        expected[name] = byte
        with open(os.path.join(folder, name), "wb") as f:
            f.write(name.encode())
    archive = os.path.join(work, "names.zip")
    code, _, err = veldzip.run("-q", archive, os.path.join(folder, "*"))
    check(f"every name: veldzip exit status ({err.strip()})", 0, code)
    destination = os.path.join(work, "out-names")
    code, _, err = veldunzip.run(archive, destination)
    check(f"every name: veldunzip exit status ({err.strip()})", 0, code)
    got = sorted(os.listdir(os.path.join(destination, folder.lstrip("/"))))
    check("every name: extracted names", sorted(expected), got)

    with zipfile.ZipFile(archive) as z:
        infos = [i for i in z.infolist() if not i.is_dir()]
        contents = [z.read(i).decode() for i in infos]  # each file holds its own name
    check("every name: entries", len(expected), len(infos))
    for info, name in zip(infos, contents):
        byte = expected[name]
        flagged = bool(info.flag_bits & 0x800)
        stored = info.orig_filename.rsplit("/", 1)[-1]
        if flagged:
            check(f"every name: {name!r} read back", name, stored)
        elif not veldzip.wine:
            # The Linux build's OEM page is 850. Wine's is 437, whose best fits (some of
            # which Windows gives back whole) Python's codec does not share.
            check(f"every name: {name!r} read back", name, stored.encode("cp437").decode("cp850"))
        # No OEM page holds the typographic characters of 0x80..0x9F (but the florin):
        # those names are flagged; ASCII names never are.
        if byte < 0x80:
            check(f"every name: {name!r} flagged", False, flagged)
        elif byte < 0xA0 and byte != 0x83:
            check(f"every name: {name!r} flagged", True, flagged)
        elif not veldzip.wine:
            check(f"every name: {name!r} flagged", False, flagged)  # 850 holds all of Latin-1


def main(argv):
    wine = argv[1] == "--wine"
    args = argv[2:] if wine else argv[1:]
    veldunzip = Program(args[0], wine)
    veldzip = Program(args[1], wine) if len(args) > 1 else None
    work = tempfile.mkdtemp(prefix="veld-unzip-interop-")
    try:
        tree = os.path.join(work, "tree")
        files, folders = make_tree(tree)
        archives = {}
        for level in ("-9", "-0"):
            archive = os.path.join(work, f"zip{level}.zip")
            subprocess.run(["zip", "-q", "-r", level, archive, "."], cwd=tree, check=True)
            archives[f"zip {level}"] = archive
        for label, method in (("zipfile stored", zipfile.ZIP_STORED), ("zipfile deflated", zipfile.ZIP_DEFLATED)):
            archive = os.path.join(work, label.replace(" ", "-") + ".zip")
            python_zip(archive, tree, method)
            archives[label] = archive
        for label, archive in archives.items():
            check_extraction(label, veldunzip, archive, work, files, folders)
            check_listing(label, veldunzip, archive)

        if veldzip:
            archive = os.path.join(work, "veldzip.zip")
            items = [os.path.join(tree, name) for name in sorted(files)]
            code, _, err = veldzip.run(archive, *items)
            check(f"veldzip: exit status ({err.strip()})", 0, code)
            # veldzip stores the full paths without their root.
            check_extraction("veldzip", veldunzip, archive, work, files, [], prefix=tree.lstrip("/"))
            check_listing("veldzip", veldunzip, archive)

            check_every_name(veldzip, veldunzip, work)

        # A broken archive: the engine's code is the exit status, its report on stderr.
        broken = os.path.join(work, "broken.zip")
        with open(archives["zip -9"], "rb") as f:
            data = f.read()
        with open(broken, "wb") as f:
            f.write(data[: len(data) // 2])
        code, _, err = veldunzip.run(broken, os.path.join(work, "out-broken"))
        check("broken: exit status", 9, code)
        check("broken: report", True, "Varnok UnZIP Error: File not found (No valid ZIP file indicated)" in err)
        code, _, _ = veldunzip.run("-x", broken)
        check("usage: exit status", 47, code)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return program_checks.failures


if __name__ == "__main__":
    sys.exit(main(sys.argv))
