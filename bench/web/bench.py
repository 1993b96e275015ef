#!/usr/bin/env python3
"""Download speed of the installer's web source (WinInet under Wine) against curl, on the
same 100 MB object from the same loopback server in one run.

    bench.py [--runs N] [--work DIR] [--build DIR]

Builds web_fetch (a small Win32 program that downloads one object through the
installer's download code) in the Win32 build (DIR, default build/win32 in the tree),
starts tests/web/server.py on 127.0.0.1 with its files in the work folder (default
/tmp/veld-web-bench), checks once that both programs fetch the same bytes, then fetches
the object N times (default 5) with each: `web_fetch http://127.0.0.1:PORT OBJECT SIZE`
under Wine, which reports the time of its connection and download (without Wine's
start, also printed), and `curl` into a file of the work folder (removed after each
run), whose own total time is taken. The installer keeps the whole object in memory, so
the peer keeps it too; curl into /dev/null, which keeps nothing, is printed beside it.
Prints the best time of each and the ratios. Target: at most 3 times curl into a file.

Exit status 1 when the target is missed.
"""
import argparse
import filecmp
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
SERVER = os.path.join(TOP, "tests", "web", "server.py")
WINE_RUN = os.path.join(TOP, "tests", "wine", "run")
SIZE = 100 << 20
OBJECT = f"/data/{SIZE}"
TARGET = 3.0


def build(directory):
    if not os.path.exists(os.path.join(directory, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", TOP, "-B", directory, "-G", "Ninja",
                        f"-DCMAKE_TOOLCHAIN_FILE={TOP}/cmake/toolchain-mingw32.cmake", "-DVELD_TESTS=ON"],
                       check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", directory, "--target", "web_fetch", "-j", "2"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(directory, "tests", "web", "web_fetch.exe")


def web_fetch(program, prefix, address, output=None):
    """(download seconds as the program measured them, seconds with Wine's start)."""
    command = [WINE_RUN, program, address, OBJECT, str(SIZE)] + (["Z:" + output] if output else [])
    start = time.perf_counter()
    result = subprocess.run(command, check=True, capture_output=True, text=True,
                            env=dict(os.environ, VELD_WINEPREFIX=prefix))
    whole = time.perf_counter() - start
    size, seconds = result.stdout.split()
    if int(size) != SIZE:
        raise SystemExit(f"web_fetch fetched {size} bytes of {SIZE}")
    return float(seconds), whole


def curl(address, output="/dev/null"):
    result = subprocess.run(["curl", "-s", "-f", "-o", output, "-w", "%{time_total} %{size_download}",
                             address + OBJECT], check=True, capture_output=True, text=True)
    seconds, size = result.stdout.split()
    if int(float(size)) != SIZE:
        raise SystemExit(f"curl fetched {size} bytes of {SIZE}")
    return float(seconds)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--work", default="/tmp/veld-web-bench")
    parser.add_argument("--build", default=os.path.join(TOP, "build", "win32"))
    args = parser.parse_args()
    program = build(args.build)
    prefix = os.path.join(args.build, "wineprefix")
    server = os.path.join(args.work, "server")
    os.makedirs(server, exist_ok=True)
    subprocess.run([sys.executable, SERVER, "start", server], check=True, stdout=subprocess.DEVNULL)
    try:
        port = open(os.path.join(server, "ports")).read().split()[0]
        address = f"http://127.0.0.1:{port}"
        ours, theirs = os.path.join(args.work, "web_fetch.bin"), os.path.join(args.work, "curl.bin")
        web_fetch(program, prefix, address, ours)
        curl(address, theirs)
        same = filecmp.cmp(ours, theirs, shallow=False)
        os.remove(ours)
        os.remove(theirs)
        if not same:
            raise SystemExit("web_fetch and curl fetched different bytes")
        best_ours = best_whole = best_theirs = best_discarding = float("inf")
        for _ in range(args.runs):
            seconds, whole = web_fetch(program, prefix, address)
            best_ours, best_whole = min(best_ours, seconds), min(best_whole, whole)
            kept = os.path.join(args.work, "curl-run.bin")
            best_theirs = min(best_theirs, curl(address, kept))
            os.remove(kept)
            best_discarding = min(best_discarding, curl(address))
    finally:
        subprocess.run([sys.executable, SERVER, "stop", server], stdout=subprocess.DEVNULL)
    ratio = best_ours / best_theirs
    print(f"object {OBJECT} ({SIZE / 1e6:.1f} MB) from {address}, best of {args.runs} runs")
    print(f"web_fetch (WinInet under Wine) {best_ours:.3f} s ({best_whole:.3f} s with Wine's start)")
    print(f"curl into a file               {best_theirs:.3f} s")
    print(f"curl into /dev/null            {best_discarding:.3f} s")
    print(f"ratio {ratio:.2f} (target at most {TARGET}); against /dev/null {best_ours / best_discarding:.2f}")
    return 0 if ratio <= TARGET else 1


if __name__ == "__main__":
    sys.exit(main())
