#!/usr/bin/env python3
"""Peak memory of a silent installation whose Package is far larger than the memory
target, under Wine.

    bench/install/memory.py [--veldbuild PATH] [--scratch DIR] [--size-mb N]

Makes (once, in SCRATCH/big-N) bench/build/memory.py's project of about N MB (default
1600) of mostly incompressible files: one Feature with a single file of 40 % of N, one
with 1 MB files making another 40 %, one with 1 MB files of which one in three is text.
Builds it with `veldbuild build` (by default dist/veldbuild) into a single-exe
installer and installs that with `/silent /dir=C:\\big /log=...` in a private Wine
prefix (SCRATCH/wineprefix), through bench/build/peak_memory.c, which reads the
process's peak working set. Prints the peak, the exit status, the log's last line and
the installation's time; the installation must end with status 0 and leave every file
with its size (and a sample with its bytes) and, as veldsetup.exe, the single-exe's
image part without the Package (the copy that removes the product). The target is a
peak under 64 MB; exit status 1 when it is missed.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_installs import (BENCH, MB, TOP, SourceTree, WinePrefix, build_single_exe, check_programs,  # noqa: E402
                           fail, load)

TARGET_BYTES = 64 * MB
FOLDER = "C:\\big"


def main():
    parser = argparse.ArgumentParser(description="peak memory of a large silent installation")
    parser.add_argument("--veldbuild", default=os.path.join(TOP, "dist", "veldbuild"))
    parser.add_argument("--scratch", default="/tmp/veld-bench-install-memory")
    parser.add_argument("--size-mb", type=int, default=1600)
    args = parser.parse_args()
    veldbuild, scratch = os.path.abspath(args.veldbuild), os.path.abspath(args.scratch)
    check_programs(veldbuild)
    os.makedirs(scratch, exist_ok=True)
    build_memory = load("build_memory", os.path.join(BENCH, "build", "memory.py"))
    root = os.path.join(scratch, f"big-{args.size_mb}")
    build_memory.make_big_tree(root, args.size_mb)
    features = [(name, os.path.join(root, name)) for name in ("huge", "many", "mixed")]
    source = SourceTree(features)
    exe = build_single_exe(veldbuild, scratch, "big", features)
    print(f"Package: {len(source.files)} files, {source.size / MB:.0f} MB in {root};"
          f" single-exe {os.path.getsize(exe) / MB:.0f} MB")
    with WinePrefix(os.path.join(scratch, "wineprefix")) as wine:
        wine.remove_folder(FOLDER)
        run_log = FOLDER + ".log"
        if os.path.exists(wine.unix_path(run_log)):
            os.remove(wine.unix_path(run_log))
        log = os.path.join(scratch, "install.log")
        code, peak, wall = wine.peak_of(wine.peak_memory_wrapper(scratch),
                                        [exe, "/silent", f"/dir={FOLDER}", f"/log={run_log}"], log)
        with open(wine.unix_path(run_log), "rb") as text:
            lines = text.read().decode("latin-1").splitlines()
        last = lines[-1] if lines else "(empty)"
        print(f"veldsetup /silent: exit status {code}, {wall:.1f} s wall; the log's last line: {last}")
        if code != 0:
            fail(f"the installation ended with status {code}; its log: {wine.unix_path(run_log)}", log)
        source.check(wine.unix_path(FOLDER), f"the installation into {FOLDER}", sample=6)
        # The copy kept for removing the product is the single-exe's image part (the
        # installer image with the texts the build wrote into it), without the Package.
        image_size = os.path.getsize(os.path.join(os.path.dirname(veldbuild), "setup.exe"))
        with open(wine.unix_path(FOLDER + "\\veldsetup.exe"), "rb") as copy, open(exe, "rb") as single:
            if copy.read() != single.read(image_size):
                fail(f"{FOLDER}\\veldsetup.exe is not the single-exe's first {image_size} bytes")
        print(f"installed: {len(source.files)} files with their sizes, a sample with their bytes;"
              f" veldsetup.exe is the image part alone")
        wine.remove_folder(FOLDER)
    met = peak < TARGET_BYTES
    print(f"peak working set: {peak / MB:.1f} MB (target < {TARGET_BYTES // MB} MB: {'met' if met else 'MISSED'})")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
