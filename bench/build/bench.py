#!/usr/bin/env python3
"""The package build against Info-ZIP's zip -9, on the same files, in one run.

    bench/build/bench.py [--veldbuild PATH] [--scratch DIR] [--rounds N] [--quick]
                         [--skip-corpus] [--skip-scaling]

Main measurement: the bench corpus (bench/corpus.py, about 100 MB in a few thousand
files, made once in SCRATCH/corpus, the zip bench's default scratch folder) becomes a
project with one Feature per top-level folder, each with one recursive group on its
folder. Each round runs `veldbuild build PROJECT.isf` (the whole build: web installation
and single-exe; a native Release build, by default dist/veldbuild with setup.exe and
unicows.dll beside it) and `zip -9 -r -q` once per Feature folder, one archive each, as
the build makes them. The build runs twice a round: with one compressing thread
(VELD_ZIP_THREADS=1) and with one per processor (the default); the archives of both must
be the same bytes. The best of each over the rounds is kept, as processor time (user +
system of the child) and wall time. Prints both and the ratios build / zip: one thread's
processor time, target at most 1.0; all threads' wall time, target at most 0.55.

Scaling: trees of 1,000, 5,000, 20,000 and 50,000 small files (200 B to 4 KB, text and
binary, about 200 files a folder; --quick: the first two), made once in SCRATCH/small-N,
each built as one Feature with one recursive group, with zip -9 -r -q beside it for
reference. Prints the time per file and its growth against the 1,000-file tree; the
target is at most 2x at the largest tree.

Every build must end with status 0 and leave instinfo.txt, filelist.zip, one archive per
Feature, a file line per file and a complete single-exe installer, else the bench stops.
Exit status 1 when a target is missed.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
from corpus import build_corpus, corpus_stats, unusable_paths  # noqa: E402  (the shared bench corpus)

RATIO_TARGET = 1.0
THREADS_WALL_TARGET = 0.55
GROWTH_TARGET = 2.0
SCALING_SIZES = [1000, 5000, 20000, 50000]
FILES_PER_FOLDER = 200
# The trailer at the very end of a complete single-exe installer.
SINGLE_EXE_TAG = b"VELDSETUPDATA\0"
WINDOWS_MAX_PATH = 260


def windows_path(path):
    """The Windows path of a Linux path as Wine sees it: drive Z: is the root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def attribute(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def write_project(isf, features, web, single_exe):
    """An ISF project with one top-level Feature per (name, folder), each holding one
    recursive group of every file below its folder."""
    items = []
    for name, folder in features:
        if "," in name:
            sys.exit(f"a Feature name cannot hold a comma: {name}")
        items.append(
            f'\t\t<installation-item name="{attribute(name)}" description="" flags="2" >\n'
            f'\t\t\t<files>\n'
            f'\t\t\t\t<folder value="{attribute(windows_path(folder))}" relative="0" expanded="0" >\n'
            f'\t\t\t\t\t<file-set flat="0" dynamic="1" destination="{attribute("<InstallDir>")}\\{attribute(name)}"'
            f' mask="*.*" recursive="1" exclude-mask="0" expanded="0" launch="0" arg="" launchuninst="0"'
            f' arguninst="" os="1" />\n'
            f'\t\t\t\t</folder>\n'
            f'\t\t\t</files>\n'
            f'\t\t</installation-item>\n')
    text = (
        '<veld-project>\n'
        '\t<cs-general>\n'
        '\t\t<application-name value="Veld Bench" />\n'
        '\t\t<application-version value="1.0" />\n'
        '\t\t<company-name value="Veld" />\n'
        f'\t\t<install-path value="{attribute("<ProgramFiles>")}\\Veld Bench" />\n'
        '\t\t<languages disable="0" />\n'
        '\t</cs-general>\n'
        '\t<cs-create-setup>\n'
        f'\t\t<setup-filename value="{attribute(windows_path(single_exe))}" />\n'
        f'\t\t<web-files-directory value="{attribute(windows_path(web))}" />\n'
        '\t\t<web-site value="downloads.example.com" />\n'
        '\t\t<web-path value="/bench/" />\n'
        '\t\t<build-what value="0" />\n'
        '\t</cs-create-setup>\n'
        '\t<cs-files>\n' + "".join(items) + '\t</cs-files>\n'
        '</veld-project>\n')
    # The build reads its project in the ANSI code page.
    try:
        data = text.encode("cp1252")
    except UnicodeEncodeError:
        sys.exit(f"the scratch path cannot be written in the ANSI code page: {os.path.dirname(isf)}")
    with open(isf, "wb") as out:
        out.write(data)


def timed(command, cwd=None, log=None, env=None):
    """Runs command (its output into the file log, when given); returns its exit code,
    wall time and processor time (user + system)."""
    sink = open(log, "wb") if log else None
    try:
        start = time.perf_counter()
        process = subprocess.Popen(command, cwd=cwd, stdout=sink, stderr=subprocess.STDOUT if sink else None,
                                   env=env)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
    finally:
        if sink:
            sink.close()
    process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, wall, usage.ru_utime + usage.ru_stime


def fail(message, log=None):
    sys.stdout.flush()
    if log and os.path.exists(log):
        with open(log, "rb") as text:
            tail = text.read()[-3000:].decode("utf-8", "replace")
        print(f"--- last lines of {log} ---\n{tail}", file=sys.stderr)
    sys.exit(f"FAILED: {message}")


class Project:
    """One generated project and where its build writes."""

    def __init__(self, scratch, label, features):
        self.out = os.path.join(scratch, "build-out")
        self.web = os.path.join(self.out, "web")
        self.single_exe = os.path.join(self.out, "Bench.exe")
        self.isf = os.path.join(self.out, label + ".isf")
        self.log = os.path.join(self.out, label + ".log")
        self.features = features
        os.makedirs(self.web, exist_ok=True)
        write_project(self.isf, features, self.web, self.single_exe)

    def build(self, veldbuild, threads=None):
        """threads: VELD_ZIP_THREADS for the build, or None for one per processor."""
        env = dict(os.environ)
        env.pop("VELD_ZIP_THREADS", None)
        if threads:
            env["VELD_ZIP_THREADS"] = str(threads)
        code, wall, cpu = timed([veldbuild, "build", self.isf], log=self.log, env=env)
        if code != 0:
            fail(f"veldbuild build {self.isf} ended with status {code}", self.log)
        return wall, cpu

    def check(self, files):
        """Fails loudly unless the last build left a whole Package with one file line per
        file; returns the total size of the Feature archives and of the single-exe."""
        for name in ["instinfo.txt", "filelist.zip", "setup.exe"] + [f"{n}-0.zip" for n in range(len(self.features))]:
            if not os.path.isfile(os.path.join(self.web, name)):
                fail(f"the build left no {name} in {self.web}", self.log)
        if not os.path.isfile(self.single_exe):
            fail(f"the build left no single-exe installer {self.single_exe}", self.log)
        with open(self.single_exe, "rb") as exe:
            exe.seek(-len(SINGLE_EXE_TAG), os.SEEK_END)
            if exe.read() != SINGLE_EXE_TAG:
                fail(f"{self.single_exe} does not end with the package tag", self.log)
        with zipfile.ZipFile(os.path.join(self.web, "filelist.zip")) as archive:
            # Entries are named by their source path, as the installer finds them: by the end.
            names = [n for n in archive.namelist() if n == "filelist.txt" or n.endswith("/filelist.txt")]
            if len(names) != 1:
                fail(f"filelist.zip holds {len(names)} entries named filelist.txt", self.log)
            lines = archive.read(names[0]).decode("latin-1").split("\r\n")
        file_lines = sum(1 for line in lines if line and line[0] not in "#$")
        if file_lines != files:
            fail(f"filelist.txt lists {file_lines} files, the project's folders hold {files}", self.log)
        archives = sum(os.path.getsize(os.path.join(self.web, f"{n}-0.zip")) for n in range(len(self.features)))
        return archives, os.path.getsize(self.single_exe)

    def archive_bytes(self):
        """The Feature archives' bytes, to compare two builds."""
        result = []
        for n in range(len(self.features)):
            with open(os.path.join(self.web, f"{n}-0.zip"), "rb") as archive:
                result.append(archive.read())
        return result

    def test_archives(self):
        for n in range(len(self.features)):
            path = os.path.join(self.web, f"{n}-0.zip")
            test = subprocess.run(["unzip", "-tqq", path], capture_output=True, text=True)
            if test.returncode != 0:
                fail(f"unzip -t finds faults in {path}: {test.stdout.strip()} {test.stderr.strip()}")


def zip_features(features, out):
    """zip -9 -r -q of each Feature folder into an archive of its own, as the build makes
    them; returns wall and processor time of all of them and the archives' total size."""
    os.makedirs(out, exist_ok=True)
    archives = [os.path.join(out, name + ".zip") for name, _ in features]
    for archive in archives:
        if os.path.exists(archive):
            os.remove(archive)  # zip would update an existing archive
    wall = cpu = 0.0
    for (_, folder), archive in zip(features, archives):
        parent, leaf = os.path.split(folder)
        code, w, c = timed(["zip", "-9", "-r", "-q", archive, leaf], cwd=parent)
        if code != 0:
            fail(f"zip -9 -r -q {archive} {leaf} ended with status {code}")
        wall += w
        cpu += c
    return wall, cpu, sum(os.path.getsize(a) for a in archives)


def check_tree(root):
    """Fails unless every name below root fits a Package and a Windows path."""
    bad = unusable_paths(root)
    if bad:
        fail(f"{len(bad)} names below {root} cannot go into a Package, e.g. {bad[0]}; "
             f"remove {root} to have it made again")
    longest = max((os.path.join(d, f) for d, _, names in os.walk(root) for f in names), key=len, default=root)
    if len(windows_path(longest)) >= WINDOWS_MAX_PATH:
        fail(f"{windows_path(longest)} is longer than a Windows path may be: choose a shorter --scratch")


def make_small_tree(root, count):
    """count files of 200 B to 4 KB (three in four text, the rest random bytes), about
    FILES_PER_FOLDER a folder; the same count gives the same tree."""
    if os.path.isdir(root):
        return
    partial = root + ".partial"
    shutil.rmtree(partial, ignore_errors=True)
    rng = random.Random(count)
    words = ["".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9))) for _ in range(400)]
    text = " ".join(rng.choice(words) + ("\n" if rng.random() < 0.1 else "") for _ in range(200000)).encode()
    noise = rng.randbytes(1 << 20)
    for index in range(count):
        folder = os.path.join(partial, f"d{index // FILES_PER_FOLDER:03d}")
        if index % FILES_PER_FOLDER == 0:
            os.makedirs(folder)
        size = rng.randint(200, 4096)
        pool, suffix = (noise, "bin") if index % 4 == 3 else (text, "txt")
        start = rng.randrange(len(pool) - size)
        with open(os.path.join(folder, f"f{index:05d}.{suffix}"), "wb") as out:
            out.write(pool[start:start + size])
    os.rename(partial, root)


def measure_corpus(args):
    corpus = os.path.join(args.scratch, "corpus")
    build_corpus(corpus)
    check_tree(corpus)
    files, size = corpus_stats(corpus)
    features = [(name, os.path.join(corpus, name)) for name in sorted(os.listdir(corpus))
                if os.path.isdir(os.path.join(corpus, name))]
    print(f"corpus: {files} files, {size / 1e6:.1f} MB in {corpus}, {len(features)} Features")
    project = Project(args.scratch, "corpus", features)
    zip_out = os.path.join(args.scratch, "zip-out")
    # A first pass of each fills the page cache for both.
    project.build(args.veldbuild)
    zip_features(features, zip_out)
    one_wall, one_cpu, all_wall, all_cpu, zip_wall, zip_cpu = [], [], [], [], [], []
    for _ in range(args.rounds):
        wall, cpu = project.build(args.veldbuild, threads=1)
        one_wall.append(wall)
        one_cpu.append(cpu)
        one_bytes = project.archive_bytes()
        wall, cpu = project.build(args.veldbuild)
        all_wall.append(wall)
        all_cpu.append(cpu)
        if project.archive_bytes() != one_bytes:
            fail("the archives of one thread and of all threads differ", project.log)
        wall, cpu, zip_size = zip_features(features, zip_out)
        zip_wall.append(wall)
        zip_cpu.append(cpu)
    build_size, exe_size = project.check(files)
    project.test_archives()
    # The best of each over the rounds: other work on the machine only ever adds time.
    ratio = min(one_cpu) / min(zip_cpu)
    threads_ratio = min(all_wall) / min(zip_wall)
    print(f"veldbuild build, 1 thread:    {min(one_cpu):.2f} s processor, {min(one_wall):.2f} s wall;"
          f" archives {build_size} bytes, single-exe {exe_size} bytes")
    print(f"veldbuild build, all threads: {min(all_cpu):.2f} s processor, {min(all_wall):.2f} s wall"
          f" ({os.cpu_count()} processors); the same archive bytes")
    print(f"zip -9 -r -q:                 {min(zip_cpu):.2f} s processor, {min(zip_wall):.2f} s wall;"
          f" archives {zip_size} bytes")
    print(f"ratio 1 thread/zip (best of {args.rounds}): {ratio:.3f} processor, {min(one_wall) / min(zip_wall):.3f} wall"
          f" (target <= {RATIO_TARGET} processor: {'met' if ratio <= RATIO_TARGET else 'MISSED'})")
    print(f"ratio all threads/zip: {threads_ratio:.3f} wall"
          f" (target <= {THREADS_WALL_TARGET}: {'met' if threads_ratio <= THREADS_WALL_TARGET else 'MISSED'})")
    return ratio <= RATIO_TARGET and threads_ratio <= THREADS_WALL_TARGET


def measure_scaling(args):
    sizes = SCALING_SIZES[:2] if args.quick else SCALING_SIZES
    print(f"scaling: one Feature, one recursive group; processor time, best of {args.rounds}")
    print(f"{'files':>7} {'build s':>8} {'wall s':>7} {'us/file':>8} {'vs 1k':>6} {'zip s':>7} {'us/file':>8}")
    base = None
    per_file = 0.0
    for count in sizes:
        root = os.path.join(args.scratch, f"small-{count}")
        make_small_tree(root, count)
        check_tree(root)
        features = [("Files", root)]
        project = Project(args.scratch, f"small-{count}", features)
        zip_out = os.path.join(args.scratch, "zip-out")
        build_wall, build_cpu, zip_cpu = [], [], []
        for _ in range(args.rounds):
            wall, cpu = project.build(args.veldbuild)
            build_wall.append(wall)
            build_cpu.append(cpu)
            zip_cpu.append(zip_features(features, zip_out)[1])
        project.check(count)
        per_file = min(build_cpu) / count * 1e6
        base = base or per_file
        print(f"{count:>7} {min(build_cpu):>8.2f} {min(build_wall):>7.2f} {per_file:>8.0f} {per_file / base:>6.2f}"
              f" {min(zip_cpu):>7.2f} {min(zip_cpu) / count * 1e6:>8.0f}")
    growth = per_file / base
    linear = growth <= GROWTH_TARGET
    print(f"time per file at {sizes[-1]} files is {growth:.2f}x that at {sizes[0]}"
          f" (target <= {GROWTH_TARGET}x): {'roughly linear' if linear else 'GROWS FASTER THAN LINEAR'}")
    return linear


def main():
    parser = argparse.ArgumentParser(description="veldbuild build against zip -9 -r -q")
    parser.add_argument("--veldbuild", default=os.path.join(TOP, "dist", "veldbuild"))
    parser.add_argument("--scratch", default="/tmp/veld-bench-zip")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--quick", action="store_true", help="scaling with 1,000 and 5,000 files only")
    parser.add_argument("--skip-corpus", action="store_true")
    parser.add_argument("--skip-scaling", action="store_true")
    args = parser.parse_args()
    if args.rounds < 1:
        parser.error("--rounds must be at least 1")
    args.veldbuild = os.path.abspath(args.veldbuild)
    args.scratch = os.path.abspath(args.scratch)
    if not os.access(args.veldbuild, os.X_OK):
        sys.exit(f"no veldbuild at {args.veldbuild}: run scripts/build.sh dist, or give --veldbuild")
    for beside in ("setup.exe", "unicows.dll"):
        if not os.path.isfile(os.path.join(os.path.dirname(args.veldbuild), beside)):
            sys.exit(f"veldbuild needs {beside} beside it in {os.path.dirname(args.veldbuild)}")
    if shutil.which("zip") is None:
        sys.exit("Info-ZIP zip is not installed")
    os.makedirs(args.scratch, exist_ok=True)
    ok = True
    if not args.skip_corpus:
        ok = measure_corpus(args) and ok
    if not args.skip_scaling:
        ok = measure_scaling(args) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
