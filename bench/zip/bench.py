#!/usr/bin/env python3
"""The zip engine against Info-ZIP's zip -9, on the same corpus, in one run.

    bench/zip/bench.py [--veldzip PATH] [--scratch DIR] [--rounds N]

The corpus (a few thousand files, text and binaries, about 100 MB) is copied once from
/usr/include, /usr/share/doc and /usr/lib into SCRATCH/corpus and reused by later runs.
Each round compresses it with `veldzip -9 -r -q` (a native Release build: by default
build/native from `scripts/build.sh dist`) with one compressing thread (VELD_ZIP_THREADS=1)
and with one per processor, and with `zip -9 -r -q`, one after the other; the best time
of each is kept, as processor time (user + system, what other work on a shared machine
disturbs least) and as wall time. The two veldzip archives must be the same bytes.
Prints the time ratios and the size ratio (veldzip / zip); the targets are at most 0.95
(one thread, processor time), 0.55 (all threads, wall time) and 1.002.
"""
import argparse
import os
import subprocess
import sys
import time

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from corpus import build_corpus, corpus_stats  # noqa: E402  (the shared bench corpus)


def timed(command, cwd, output, threads=None):
    """Wall time, processor time (user + system) and the archive's size; threads sets
    VELD_ZIP_THREADS (None: one per processor)."""
    if os.path.exists(output):
        os.remove(output)
    env = dict(os.environ)
    env.pop("VELD_ZIP_THREADS", None)
    if threads:
        env["VELD_ZIP_THREADS"] = str(threads)
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, env=env)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{command[0]} failed with status {status}")
    return wall, usage.ru_utime + usage.ru_stime, os.path.getsize(output)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--veldzip", default=os.path.join(TOP, "build", "native", "archive", "tools", "veldzip"))
    parser.add_argument("--scratch", default="/tmp/veld-bench-zip")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    if not os.access(args.veldzip, os.X_OK):
        sys.exit(f"no veldzip at {args.veldzip}: run scripts/build.sh dist, or give --veldzip")

    os.makedirs(args.scratch, exist_ok=True)
    corpus = os.path.join(args.scratch, "corpus")
    build_corpus(corpus)
    files, size = corpus_stats(corpus)
    print(f"corpus: {files} files, {size / 1e6:.1f} MB in {corpus}")

    veld_out = os.path.join(args.scratch, "veld.zip")
    veld_all_out = os.path.join(args.scratch, "veld-all.zip")
    zip_out = os.path.join(args.scratch, "zip.zip")
    veld_cmd = [args.veldzip, "-9", "-r", "-q", veld_out, corpus]
    veld_all_cmd = [args.veldzip, "-9", "-r", "-q", veld_all_out, corpus]
    zip_cmd = ["zip", "-9", "-r", "-q", zip_out, "corpus"]
    # A first pass of each fills the page cache for both.
    timed(veld_cmd, args.scratch, veld_out, threads=1)
    timed(zip_cmd, args.scratch, zip_out)
    one, every, other = ([], []), ([], []), ([], [])
    for _ in range(args.rounds):
        for (walls, cpus), command, output, threads in ((one, veld_cmd, veld_out, 1),
                                                        (every, veld_all_cmd, veld_all_out, None),
                                                        (other, zip_cmd, zip_out, None)):
            wall, cpu, size = timed(command, args.scratch, output, threads)
            walls.append(wall)
            cpus.append(cpu)
    veld_size, zip_size = os.path.getsize(veld_out), os.path.getsize(zip_out)
    with open(veld_out, "rb") as a, open(veld_all_out, "rb") as b:
        same = a.read() == b.read()
    check = subprocess.run(["unzip", "-tq", veld_out], capture_output=True, text=True)
    print(f"veldzip, 1 thread:    {min(one[0]):.2f} s wall, {min(one[1]):.2f} s processor, {veld_size} bytes"
          f" ({check.stdout.strip()})")
    print(f"veldzip, all threads: {min(every[0]):.2f} s wall, {min(every[1]):.2f} s processor ({os.cpu_count()}"
          f" processors); {'the same bytes' if same else 'DIFFERENT BYTES'}")
    print(f"zip -9:               {min(other[0]):.2f} s wall, {min(other[1]):.2f} s processor, {zip_size} bytes")
    # The best of each over the rounds: other work on the machine only ever adds time.
    one_ratio = min(one[1]) / min(other[1])
    all_ratio = min(every[0]) / min(other[0])
    print(f"1 thread: time ratio {one_ratio:.3f} processor, {min(one[0]) / min(other[0]):.3f} wall (target <= 0.95);"
          f" size ratio {veld_size / zip_size:.4f} (target <= 1.002)")
    print(f"all threads: time ratio {all_ratio:.3f} wall (target <= 0.55)")
    return 0 if check.returncode == 0 and same else 1


if __name__ == "__main__":
    sys.exit(main())
