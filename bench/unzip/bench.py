#!/usr/bin/env python3
"""Extraction speed of the unzip engine against Info-ZIP unzip, on the same archive in
one run, and the growth of a listing with the number of members.

    bench.py [--runs N] [--work DIR] [--build DIR] [--only extract|listing|inflate]

Builds veldunzip in a Release native build (DIR, default build/bench-unzip in the tree),
makes the bench corpus (make_corpus.sh, about 100 MB in a few thousand files) and its
archive with zip -9 once (kept in the work folder, default /tmp/veld-unzip-bench), then
extracts it N times (default 5) with each program in turn: `veldunzip ARCHIVE DEST` and
`unzip -o -q ARCHIVE -d DEST`, into a fresh destination each time (its removal is not
timed). Prints the best time of each and their ratio; both results must be the same
files. Target: a ratio of at most 0.85.

Listing: archives of 1, 1,000, 8,000, 16,000 and 65,535 small members (written once with
Python's zipfile into the work folder), each listed N times with `veldunzip -l`, which
asks the engine for the count and then for each member by its index, as the installer
does, and with `unzip -l`, best time kept. Prints the time per member, net of the time
of listing the 1-member archive (the program's start), its growth against 1,000 members,
and the ratio to unzip -l. Target: a growth of at most 2x at 65,535 members.

Inflate: the engine's raw deflate decoder and CRC-32 (archive/common) against zlib's on
the corpus files, each deflated by zlib at level 9 and decoded N times by each in the
same run (inflate_bench.cpp, compiled with -O2 into the work folder), with and without
the CRC, and the CRC alone. Prints their speeds and the ratios of the times. Target:
decoding with the CRC, as the engine does, at most 1.5x zlib's time.

Exit status 1 when a target is missed.
"""
import argparse
import filecmp
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
TARGET = 0.85
LISTING_SIZES = [1, 1000, 8000, 16000, 65535]
GROWTH_TARGET = 2.0
INFLATE_TARGET = 1.5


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


def listing_archive(work, members):
    """An archive of `members` small deflated members in folders of 500, made once."""
    archive = os.path.join(work, f"listing-{members}.zip")
    if not os.path.exists(archive):
        partial = archive + ".partial"
        with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as z:
            for i in range(members):
                z.writestr(f"folder{i // 500:03d}/member{i:05d}.txt", f"member {i}\n" * 4)
        os.rename(partial, archive)
    return archive


def best_time(command, runs):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        best = min(best, time.perf_counter() - start)
    return best


def bench_listing(veldunzip, work, runs):
    """Prints the listing's time per member by archive size; True when the target is met."""
    times = {}
    print("members   veldunzip -l   unzip -l   net per member   growth   ratio")
    for members in LISTING_SIZES:
        archive = listing_archive(work, members)
        lines = subprocess.run([veldunzip, "-l", archive], check=True, capture_output=True).stdout.count(b"\n")
        if lines != members:
            raise SystemExit(f"veldunzip -l listed {lines} of {members} members")
        ours = best_time([veldunzip, "-l", archive], runs)
        theirs = best_time(["unzip", "-l", archive], runs)
        times[members] = ours
        if members == 1:
            print(f"{members:7d} {ours:12.4f} s {theirs:8.4f} s   (start-up)")
            continue
        net = (ours - times[1]) / members
        growth = net / max((times[1000] - times[1]) / 1000, 1e-9)
        print(f"{members:7d} {ours:12.4f} s {theirs:8.4f} s {net * 1e6:12.2f} us {growth:8.2f}x {ours / theirs:7.2f}")
    print(f"growth at {LISTING_SIZES[-1]} members {growth:.2f}x (target at most {GROWTH_TARGET}x)")
    return growth <= GROWTH_TARGET


def bench_extraction(veldunzip, work, runs):
    """Prints the extraction times and their ratio; True when the target is met."""
    archive = prepare(work)
    ours = os.path.join(work, "out-veldunzip")
    theirs = os.path.join(work, "out-unzip")
    best_ours = best_theirs = float("inf")
    for _ in range(runs):
        best_ours = min(best_ours, timed([veldunzip, archive, ours], ours))
        best_theirs = min(best_theirs, timed(["unzip", "-o", "-q", archive, "-d", theirs], theirs))
    if not same_tree(ours, theirs):
        raise SystemExit("the two extractions differ")
    ratio = best_ours / best_theirs
    size = os.path.getsize(archive) / 1e6
    print(f"archive {archive} ({size:.1f} MB), best of {runs} runs")
    print(f"veldunzip   {best_ours:.3f} s")
    print(f"unzip -o -q {best_theirs:.3f} s")
    print(f"ratio {ratio:.2f} (target at most {TARGET})")
    shutil.rmtree(ours, ignore_errors=True)
    shutil.rmtree(theirs, ignore_errors=True)
    return ratio <= TARGET


def bench_inflate(work, runs):
    """Prints the decoders' speeds and ratios; True when the inflate target is met."""
    prepare(work)
    program = os.path.join(work, "inflate_bench")
    subprocess.run(["c++", "-O2", "-DNDEBUG", "-std=c++17", "-I", TOP, os.path.join(HERE, "inflate_bench.cpp"),
                    os.path.join(TOP, "archive", "common", "inflater.cpp"),
                    os.path.join(TOP, "archive", "common", "crc32.cpp"), "-lz", "-o", program], check=True)
    files = sorted(os.path.join(folder, name) for folder, _, names in os.walk(os.path.join(work, "corpus"))
                   for name in names)
    report = subprocess.run([program, str(runs)] + files, check=True, capture_output=True, text=True).stdout
    print(report, end="")
    ratio = float(re.search(r"inflate with CRC .* time ratio ours/zlib ([0-9.]+)", report).group(1))
    print(f"inflate ratio {ratio:.2f} (target at most {INFLATE_TARGET})")
    return ratio <= INFLATE_TARGET


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--work", default="/tmp/veld-unzip-bench")
    parser.add_argument("--build", default=os.path.join(TOP, "build", "bench-unzip"))
    parser.add_argument("--only", choices=["extract", "listing", "inflate"])
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    met = True
    if args.only in (None, "inflate"):
        met = bench_inflate(args.work, args.runs) and met
    if args.only == "inflate":
        return 0 if met else 1
    veldunzip = build(args.build)
    if args.only != "listing":
        met = bench_extraction(veldunzip, args.work, args.runs) and met
    if args.only != "extract":
        met = bench_listing(veldunzip, args.work, args.runs) and met
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
