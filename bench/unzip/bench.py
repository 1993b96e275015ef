#!/usr/bin/env python3
"""Extraction speed of the unzip engine against Info-ZIP unzip, on the same archive in
one run.

    bench.py [--runs N] [--work DIR] [--build DIR]

Builds veldunzip in a Release native build (DIR, default build/bench-unzip in the tree),
makes the bench corpus (make_corpus.sh, about 100 MB in a few thousand files) and its
archive with zip -9 once (kept in the work folder, default /tmp/veld-unzip-bench), then
extracts it N times (default 5) with each program in turn: `veldunzip ARCHIVE DEST` and
`unzip -o -q ARCHIVE -d DEST`, into a fresh destination each time (its removal is not
timed). Prints the best time of each and their ratio; both results must be the same
files. Target: a ratio of at most 0.85. Exit status 1 when the target is missed.
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
TARGET = 0.85


def build(directory):
    if not os.path.exists(os.path.join(directory, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", TOP, "-B", directory, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DVELD_TESTS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", directory, "--target", "veldunzip", "-j", "2"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(directory, "archive", "tools", "veldunzip")


def prepare(work):
    corpus = os.path.join(work, "corpus")
    archive = os.path.join(work, "corpus.zip")
    if not os.path.exists(archive):
        subprocess.run([os.path.join(HERE, "make_corpus.sh"), corpus], check=True)
        subprocess.run(["zip", "-q", "-r", "-9", archive, "."], cwd=corpus, check=True)
    return archive


def timed(command, destination):
    shutil.rmtree(destination, ignore_errors=True)
    start = time.perf_counter()
    subprocess.run(command, check=True)
    return time.perf_counter() - start


def same_tree(a, b):
    comparison = filecmp.dircmp(a, b)
    if comparison.left_only or comparison.right_only or comparison.funny_files:
        return False
    _, mismatch, errors = filecmp.cmpfiles(a, b, comparison.common_files, shallow=False)
    return not mismatch and not errors and all(same_tree(os.path.join(a, d), os.path.join(b, d))
                                               for d in comparison.common_dirs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--work", default="/tmp/veld-unzip-bench")
    parser.add_argument("--build", default=os.path.join(TOP, "build", "bench-unzip"))
    args = parser.parse_args()
    veldunzip = build(args.build)
    os.makedirs(args.work, exist_ok=True)
    archive = prepare(args.work)
    ours = os.path.join(args.work, "out-veldunzip")
    theirs = os.path.join(args.work, "out-unzip")
    best_ours = best_theirs = float("inf")
    for _ in range(args.runs):
        best_ours = min(best_ours, timed([veldunzip, archive, ours], ours))
        best_theirs = min(best_theirs, timed(["unzip", "-o", "-q", archive, "-d", theirs], theirs))
    if not same_tree(ours, theirs):
        print("the two extractions differ")
        return 2
    ratio = best_ours / best_theirs
    size = os.path.getsize(archive) / 1e6
    print(f"archive {archive} ({size:.1f} MB), best of {args.runs} runs")
    print(f"veldunzip   {best_ours:.3f} s")
    print(f"unzip -o -q {best_theirs:.3f} s")
    print(f"ratio {ratio:.2f} (target at most {TARGET})")
    shutil.rmtree(ours, ignore_errors=True)
    shutil.rmtree(theirs, ignore_errors=True)
    return 0 if ratio <= TARGET else 1


if __name__ == "__main__":
    sys.exit(main())
