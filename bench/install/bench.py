#!/usr/bin/env python3
"""The single-exe installer's silent installation against an NSIS installer of the same
files, under Wine, in one run.

    bench/install/bench.py [--veldbuild PATH] [--scratch DIR] [--rounds N] [--quick]
                           [--skip-corpus] [--skip-scaling]

Main measurement: the bench corpus (bench/corpus.py, about 100 MB in a few thousand
files, made once in SCRATCH/corpus) becomes a project with one Feature per top-level
folder, built with `veldbuild build` (by default dist/veldbuild, with setup.exe and
unicows.dll beside it) into a single-exe installer, and the same folders become an NSIS
installer (makensis: SetCompressor zlib, not solid; one `File /r` per Feature folder
into $INSTDIR\\<Feature>; RequestExecutionLevel admin). Both install in one private Wine
prefix (SCRATCH/wineprefix, on its own Xvfb display), rounds taking turns, each into a
fresh folder: `Bench.exe /silent /dir=C:\\...` and `nsis.exe /S /D=C:\\...`, each must
end with status 0 and leave every file with its size (and a sample with its bytes). The
best wall time of each over the rounds is kept; prints both and the ratio veldsetup /
NSIS, target at most 1.0. Then one more veldsetup installation runs through
bench/build/peak_memory.c and its peak working set is printed.

Scaling: trees of 1,000, 5,000, 20,000 and 50,000 small files (bench/build/bench.py's,
made once in SCRATCH/small-N; --quick: the first two), each a single-exe of one Feature,
installed with veldsetup, best of the rounds. A one-file Package's installation gives
the fixed cost (Wine, the installer's start and end), taken off before the time per
file is computed; prints the time per file and its growth against the smallest tree,
target at most 2x at the largest.

Exit status 1 when a target is missed.
"""
import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_installs import (TOP, SourceTree, WinePrefix, build_bench, build_single_exe,  # noqa: E402
                           check_programs, fail)

RATIO_TARGET = 1.0
GROWTH_TARGET = 2.0
SCALING_SIZES = [1000, 5000, 20000, 50000]
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Veld Bench1.0"


def nsis_literal(text):
    """Text inside a quoted string of an NSIS script, standing for itself."""
    if "\n" in text:
        sys.exit(f"cannot write {text!r} in an NSIS script")
    return text.replace("$", "$$").replace('"', '$\\"')


def build_nsis(features, out):
    """The NSIS installer of the Feature folders; its path."""
    os.makedirs(out, exist_ok=True)
    script, exe = os.path.join(out, "bench.nsi"), os.path.join(out, "nsis-bench.exe")
    lines = ['Name "Veld Bench"', f'OutFile "{nsis_literal(exe)}"', "SetCompressor zlib", "RequestExecutionLevel admin",
             'InstallDir "$PROGRAMFILES\\Veld Bench"', "Page directory", "Page instfiles", 'Section "Files"']
    for name, folder in features:
        lines.append(f'SetOutPath "$INSTDIR\\{nsis_literal(name)}"')
        lines.append(f'File /r "{nsis_literal(os.path.join(folder, "*.*"))}"')
    lines.append("SectionEnd")
    with open(script, "w") as out_file:
        out_file.write("\n".join(lines) + "\n")
    log = os.path.join(out, "makensis.log")
    with open(log, "wb") as sink:
        if subprocess.run(["makensis", "-V2", script], stdout=sink, stderr=subprocess.STDOUT).returncode != 0:
            fail(f"makensis {script} failed", log)
    return exe


class Installers:
    """Runs the two installers into fresh folders of one prefix and checks the result."""

    def __init__(self, wine, source, scratch):
        self.wine, self.source, self.scratch = wine, source, scratch
        self.runs = 0

    def fresh_folder(self, tag):
        self.runs += 1
        folder = f"C:\\bench\\{tag}{self.runs}"
        self.wine.remove_folder(folder)
        return folder

    def veldsetup(self, exe, tag="veld", through=None):
        """One silent installation; its wall time (and peak working set, through the
        wrapper when given)."""
        folder = self.fresh_folder(tag)
        # Every round is a first installation: no entry of a former one.
        self.wine.quiet(["reg", "delete", UNINSTALL_KEY, "/f"])
        log = os.path.join(self.scratch, "veldsetup.log")
        run_log = folder + ".log"
        arguments = [exe, "/silent", f"/dir={folder}", f"/log={run_log}"]
        peak = None
        if through:
            code, peak, wall = self.wine.peak_of(through, arguments, log)
        else:
            code, wall, _ = self.wine.run(arguments, log=log)
        if code != 0:
            fail(f"veldsetup /silent into {folder} ended with status {code}; "
                 f"its log: {self.wine.unix_path(run_log)}", log)
        self.source.check(self.wine.unix_path(folder), f"veldsetup into {folder}", seed=self.runs)
        self.wine.remove_folder(folder)
        return wall, peak

    def nsis(self, exe):
        folder = self.fresh_folder("nsis")
        log = os.path.join(self.scratch, "nsis-run.log")
        code, wall, _ = self.wine.run([exe, "/S", f"/D={folder}"], log=log)
        if code != 0:
            fail(f"the NSIS installer /S into {folder} ended with status {code}", log)
        self.source.check(self.wine.unix_path(folder), f"NSIS into {folder}", seed=self.runs)
        self.wine.remove_folder(folder)
        return wall


def corpus_features(scratch):
    corpus = os.path.join(scratch, "corpus")
    build_bench.build_corpus(corpus)
    build_bench.check_tree(corpus)
    return [(name, os.path.join(corpus, name)) for name in sorted(os.listdir(corpus))
            if os.path.isdir(os.path.join(corpus, name))]


def measure_corpus(args, wine):
    features = corpus_features(args.scratch)
    source = SourceTree(features)
    print(f"corpus: {len(source.files)} files, {source.size / 1e6:.1f} MB, {len(features)} Features")
    veld_exe = build_single_exe(args.veldbuild, args.scratch, "corpus", features)
    nsis_exe = build_nsis(features, os.path.join(args.scratch, "nsis"))
    print(f"installers: single-exe {os.path.getsize(veld_exe)} bytes, NSIS {os.path.getsize(nsis_exe)} bytes")
    installers = Installers(wine, source, args.scratch)
    # A first installation of each fills the page cache for both.
    installers.veldsetup(veld_exe)
    installers.nsis(nsis_exe)
    veld, nsis = [], []
    for _ in range(args.rounds):
        veld.append(installers.veldsetup(veld_exe)[0])
        nsis.append(installers.nsis(nsis_exe))
    _, peak = installers.veldsetup(veld_exe, tag="peak", through=wine.peak_memory_wrapper(args.scratch))
    # The best of each: other work on the machine only ever adds time.
    ratio = min(veld) / min(nsis)
    print(f"veldsetup /silent: {min(veld):.2f} s wall (rounds: {', '.join(f'{t:.2f}' for t in veld)})")
    print(f"NSIS /S:           {min(nsis):.2f} s wall (rounds: {', '.join(f'{t:.2f}' for t in nsis)})")
    print(f"ratio veldsetup/NSIS (best of {args.rounds}): {ratio:.3f}"
          f" (target <= {RATIO_TARGET}: {'met' if ratio <= RATIO_TARGET else 'MISSED'})")
    print(f"veldsetup's peak working set for the corpus: {peak / (1 << 20):.1f} MB")
    return ratio <= RATIO_TARGET


def best_install(args, wine, label, features):
    """The best wall time of the rounds' installations of a tree's single-exe."""
    source = SourceTree(features)
    exe = build_single_exe(args.veldbuild, args.scratch, label, features)
    installers = Installers(wine, source, args.scratch)
    installers.veldsetup(exe)  # fills the page cache
    return min(installers.veldsetup(exe)[0] for _ in range(args.rounds))


def measure_scaling(args, wine):
    sizes = SCALING_SIZES[:2] if args.quick else SCALING_SIZES
    fixed = best_install(args, wine, "small-1", [("Files", small_tree(args.scratch, 1))])
    print(f"scaling: one Feature, veldsetup /silent, wall time, best of {args.rounds};"
          f" a one-file Package installs in {fixed:.2f} s (taken off)")
    print(f"{'files':>7} {'install s':>10} {'us/file':>8} {'vs first':>9}")
    base = per_file = None
    for count in sizes:
        wall = best_install(args, wine, f"small-{count}", [("Files", small_tree(args.scratch, count))])
        per_file = max(wall - fixed, 1e-6) / count * 1e6
        base = base or per_file
        print(f"{count:>7} {wall:>10.2f} {per_file:>8.0f} {per_file / base:>9.2f}")
    growth = per_file / base
    linear = growth <= GROWTH_TARGET
    print(f"time per file at {sizes[-1]} files is {growth:.2f}x that at {sizes[0]}"
          f" (target <= {GROWTH_TARGET}x): {'roughly linear' if linear else 'GROWS FASTER THAN LINEAR'}")
    return linear


def small_tree(scratch, count):
    root = os.path.join(scratch, f"small-{count}")
    build_bench.make_small_tree(root, count)
    build_bench.check_tree(root)
    return root


def main():
    parser = argparse.ArgumentParser(description="veldsetup /silent against an NSIS installer /S under Wine")
    parser.add_argument("--veldbuild", default=os.path.join(TOP, "dist", "veldbuild"))
    parser.add_argument("--scratch", default="/tmp/veld-bench-install")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--quick", action="store_true", help="scaling with 1,000 and 5,000 files only")
    parser.add_argument("--skip-corpus", action="store_true")
    parser.add_argument("--skip-scaling", action="store_true")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("--rounds must be at least 1")
    args.veldbuild = os.path.abspath(args.veldbuild)
    args.scratch = os.path.abspath(args.scratch)
    check_programs(args.veldbuild)
    if not args.skip_corpus and shutil.which("makensis") is None:
        sys.exit("makensis is not installed: run scripts/setup.sh")
    os.makedirs(args.scratch, exist_ok=True)
    ok = True
    with WinePrefix(os.path.join(args.scratch, "wineprefix")) as wine:
        if not args.skip_corpus:
            ok = measure_corpus(args, wine) and ok
        if not args.skip_scaling:
            ok = measure_scaling(args, wine) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
