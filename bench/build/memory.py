#!/usr/bin/env python3
"""Peak memory of a build whose Package is larger than the memory target, natively and
under Wine.

    bench/build/memory.py [--veldbuild PATH] [--veldbuild-exe PATH] [--scratch DIR]
                          [--size-mb N] [--skip-native] [--skip-wine]

Makes (once, in SCRATCH/big) a project of about N MB (default 1600) of mostly
incompressible files: one Feature with a single file of 40 % of N (so one archive and
the single-exe carry one very large Package file), one with files of 1 MB making another
40 %, and one with 1 MB files of which one in three is text. Builds it with
`veldbuild build` (a native Release build, by default dist/veldbuild) under
`/usr/bin/time -v` and reads the maximum resident set size, then with veldbuild.exe
(default dist/veldbuild.exe) under Wine through bench/build/peak_memory.c (compiled
with i686-w64-mingw32-gcc), which reads the process's peak working set. Each build
must end with status 0 and leave a complete single-exe installer. The target is a
peak under 128 MB for both; exit status 1 when it is missed.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from bench import SINGLE_EXE_TAG, fail, windows_path, write_project  # noqa: E402

TARGET_BYTES = 128 << 20
MB = 1 << 20


def make_big_tree(root, size_mb):
    """The project's files; the same size gives the same tree."""
    if os.path.isdir(root):
        return
    partial = root + ".partial"
    shutil.rmtree(partial, ignore_errors=True)
    rng = random.Random(size_mb)
    words = [("".join(rng.choice("abcdefghij") for _ in range(rng.randint(2, 8)))).encode() for _ in range(300)]
    text = b" ".join(rng.choice(words) for _ in range(MB // 5))[:MB]
    large_mb = size_mb * 2 // 5
    os.makedirs(os.path.join(partial, "huge"))
    with open(os.path.join(partial, "huge", "large.bin"), "wb") as out:
        for _ in range(large_mb):
            out.write(rng.randbytes(MB))
    for folder, count, text_every in (("many", large_mb, 0), ("mixed", size_mb - 2 * large_mb, 3)):
        os.makedirs(os.path.join(partial, folder))
        for index in range(count):
            data = text if text_every and index % text_every == 0 else rng.randbytes(MB)
            with open(os.path.join(partial, folder, f"f{index:04d}.bin"), "wb") as out:
                out.write(data)
    os.rename(partial, root)


def check_single_exe(path, minimum):
    if not os.path.isfile(path) or os.path.getsize(path) < minimum:
        fail(f"the build left no complete single-exe installer at {path}")
    with open(path, "rb") as exe:
        exe.seek(-len(SINGLE_EXE_TAG), os.SEEK_END)
        if exe.read() != SINGLE_EXE_TAG:
            fail(f"{path} does not end with the package tag")


def native_peak(veldbuild, isf, log):
    with open(log, "wb") as sink:
        run = subprocess.run(["/usr/bin/time", "-v", veldbuild, "build", isf], stdout=sink, stderr=subprocess.PIPE)
    report = run.stderr.decode("utf-8", "replace")
    if run.returncode != 0:
        fail(f"veldbuild build ended with status {run.returncode}\n{report[-2000:]}", log)
    found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", report)
    wall = re.search(r"Elapsed \(wall clock\) time.*: (\S+)", report)
    return int(found.group(1)) * 1024, wall.group(1) if wall else "?"


def wine_peak(veldbuild_exe, isf, scratch, log):
    wrapper = os.path.join(scratch, "peak_memory.exe")
    subprocess.run(["i686-w64-mingw32-gcc", "-O2", "-o", wrapper, os.path.join(HERE, "peak_memory.c"), "-lpsapi"],
                   check=True)
    env = dict(os.environ, WINEPREFIX=os.path.join(scratch, "wineprefix"), WINEARCH="win32", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    with open(log, "wb") as sink:
        run = subprocess.run(["wine", wrapper, windows_path(veldbuild_exe), "build", windows_path(isf)],
                             stdout=subprocess.PIPE, stderr=sink, env=env)
    report = run.stdout.decode("utf-8", "replace")
    if run.returncode != 0:
        fail(f"veldbuild.exe build under Wine ended with status {run.returncode}\n{report[-2000:]}", log)
    found = re.search(r"peak working set: (\d+) bytes", report)
    if not found:
        fail(f"no peak working set from the wrapper: {report.strip()}", log)
    return int(found.group(1))


def main():
    parser = argparse.ArgumentParser(description="peak memory of a large build")
    parser.add_argument("--veldbuild", default=os.path.join(TOP, "dist", "veldbuild"))
    parser.add_argument("--veldbuild-exe", default=os.path.join(TOP, "dist", "veldbuild.exe"))
    parser.add_argument("--scratch", default="/tmp/veld-bench-memory")
    parser.add_argument("--size-mb", type=int, default=1600)
    parser.add_argument("--skip-native", action="store_true")
    parser.add_argument("--skip-wine", action="store_true")
    args = parser.parse_args()
    scratch = os.path.abspath(args.scratch)
    os.makedirs(scratch, exist_ok=True)
    root = os.path.join(scratch, f"big-{args.size_mb}")
    make_big_tree(root, args.size_mb)
    features = [(name, os.path.join(root, name)) for name in ("huge", "many", "mixed")]
    out = os.path.join(scratch, "build-out")
    web, single_exe, isf = os.path.join(out, "web"), os.path.join(out, "Big.exe"), os.path.join(out, "big.isf")
    os.makedirs(web, exist_ok=True)
    write_project(isf, features, web, single_exe)
    minimum = args.size_mb * MB * 9 // 10
    print(f"project: {args.size_mb} MB in {root}, {len(features)} Features")
    ok = True
    if not args.skip_native:
        peak, wall = native_peak(os.path.abspath(args.veldbuild), isf, os.path.join(out, "native.log"))
        check_single_exe(single_exe, minimum)
        ok = ok and peak < TARGET_BYTES
        print(f"native veldbuild build: peak resident set {peak / MB:.1f} MB, {wall} wall"
              f" (target < {TARGET_BYTES // MB} MB: {'met' if peak < TARGET_BYTES else 'MISSED'})")
    if not args.skip_wine:
        peak = wine_peak(os.path.abspath(args.veldbuild_exe), isf, scratch, os.path.join(out, "wine.log"))
        check_single_exe(single_exe, minimum)
        ok = ok and peak < TARGET_BYTES
        print(f"veldbuild.exe build under Wine: peak working set {peak / MB:.1f} MB"
              f" (target < {TARGET_BYTES // MB} MB: {'met' if peak < TARGET_BYTES else 'MISSED'})")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
