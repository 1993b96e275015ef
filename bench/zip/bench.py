#!/usr/bin/env python3
"""The zip engine against Info-ZIP's zip -9, on the same corpus, in one run.

    bench/zip/bench.py [--veldzip PATH] [--scratch DIR] [--rounds N]

The corpus (a few thousand files, text and binaries, about 100 MB) is copied once from
/usr/include, /usr/share/doc and /usr/lib into SCRATCH/corpus and reused by later runs.
Each round compresses it with `veldzip -9 -r -q` (a native Release build: by default
build/native from `scripts/build.sh dist`) and with `zip -9 -r -q`, one after the other;
the best time of each is kept, as processor time (user + system, what other work on a
shared machine disturbs least) and as wall time. Both programs are single-threaded.
Prints the time ratios and the size ratio (veldzip / zip); the targets are at most 0.95
and 1.002.
"""
import argparse
import os
import subprocess
import sys
import time

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from corpus import build_corpus, corpus_stats  # noqa: E402  (the shared bench corpus)


def timed(command, cwd, output):
    """Wall time, processor time (user + system) and the archive's size."""
    if os.path.exists(output):
        os.remove(output)
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd)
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
    zip_out = os.path.join(args.scratch, "zip.zip")
    veld_cmd = [args.veldzip, "-9", "-r", "-q", veld_out, corpus]
    zip_cmd = ["zip", "-9", "-r", "-q", zip_out, "corpus"]
    # A first pass of each fills the page cache for both.
    timed(veld_cmd, args.scratch, veld_out)
    timed(zip_cmd, args.scratch, zip_out)
    veld_wall, veld_cpu, zip_wall, zip_cpu = [], [], [], []
    for _ in range(args.rounds):
        wall, cpu, veld_size = timed(veld_cmd, args.scratch, veld_out)
        veld_wall.append(wall)
        veld_cpu.append(cpu)
        wall, cpu, zip_size = timed(zip_cmd, args.scratch, zip_out)
        zip_wall.append(wall)
        zip_cpu.append(cpu)
    check = subprocess.run(["unzip", "-tq", veld_out], capture_output=True, text=True)
    print(f"veldzip: {min(veld_wall):.2f} s wall, {min(veld_cpu):.2f} s processor, {veld_size} bytes"
          f" ({check.stdout.strip()})")
    print(f"zip -9:  {min(zip_wall):.2f} s wall, {min(zip_cpu):.2f} s processor, {zip_size} bytes")
    # The best of each over the rounds: other work on the machine only ever adds time.
    print(f"time ratio {min(veld_cpu) / min(zip_cpu):.3f} processor, {min(veld_wall) / min(zip_wall):.3f} wall"
          f" (target <= 0.95); size ratio {veld_size / zip_size:.4f} (target <= 1.002)")
    return 0 if check.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
