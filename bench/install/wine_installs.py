"""What the install benches share: the build bench's helpers, a private Wine prefix on
a private X display, installers run and timed in it, the peak memory wrapper, and the
check that an installed tree holds the source's files with their bytes."""
import importlib.util
import os
import random
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH = os.path.dirname(HERE)
TOP = os.path.dirname(BENCH)
PREFIX_SCRIPT = os.path.join(TOP, "tests", "wine", "prefix")
PEAK_MEMORY_SOURCE = os.path.join(BENCH, "build", "peak_memory.c")
MB = 1 << 20


def load(name, path):
    """A bench script of another folder as a module (their names repeat ours)."""
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


build_bench = load("build_bench", os.path.join(BENCH, "build", "bench.py"))
fail = build_bench.fail
timed = build_bench.timed
windows_path = build_bench.windows_path


def check_programs(veldbuild):
    """Fails unless veldbuild has the installer image and unicows.dll beside it."""
    if not os.access(veldbuild, os.X_OK):
        sys.exit(f"no veldbuild at {veldbuild}: run scripts/build.sh dist, or give --veldbuild")
    for beside in ("setup.exe", "unicows.dll"):
        if not os.path.isfile(os.path.join(os.path.dirname(veldbuild), beside)):
            sys.exit(f"veldbuild needs {beside} beside it in {os.path.dirname(veldbuild)}")
    for tool in ("wine", "Xvfb", "i686-w64-mingw32-gcc"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is not installed: run scripts/setup.sh")


def build_single_exe(veldbuild, scratch, label, features):
    """Builds features [(name, folder)] into a single-exe installer; returns its path."""
    project = build_bench.Project(os.path.join(scratch, "installers", label), label, features)
    project.build(veldbuild)
    if not os.path.isfile(project.single_exe):
        fail(f"the build left no single-exe installer {project.single_exe}", project.log)
    with open(project.single_exe, "rb") as exe:
        exe.seek(-len(build_bench.SINGLE_EXE_TAG), os.SEEK_END)
        if exe.read() != build_bench.SINGLE_EXE_TAG:
            fail(f"{project.single_exe} does not end with the package tag", project.log)
    return project.single_exe


class WinePrefix:
    """A private 32-bit prefix with its own Xvfb display and Wine's services kept up
    between programs (tests/wine/prefix), ended when the bench leaves it."""

    def __init__(self, path):
        self.path = os.path.abspath(path)
        self.env = dict(os.environ, WINEPREFIX=self.path, WINEARCH="win32", WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")

    def __enter__(self):
        if subprocess.run([PREFIX_SCRIPT], env=self.env, stdout=subprocess.DEVNULL).returncode != 0:
            sys.exit(f"cannot make the Wine prefix {self.path} ready")
        with open(self.path + ".display") as display:
            self.env["DISPLAY"] = display.read().split()[0]
        return self

    def __exit__(self, *_):
        subprocess.run([PREFIX_SCRIPT, "--stop"], env=self.env, stdout=subprocess.DEVNULL)

    def unix_path(self, path):
        """The Linux path of a C:\\ path of the prefix."""
        if not re.match(r"^[Cc]:\\", path):
            raise ValueError(f"not a C: path: {path}")
        return os.path.join(self.path, "drive_c", *path[3:].split("\\"))

    def run(self, arguments, log=None):
        """Runs a Windows program; its exit status (the low byte of the Windows code),
        wall time and processor time of the wine process and its children."""
        return timed(["wine"] + arguments, log=log, env=self.env)

    def quiet(self, arguments):
        subprocess.run(["wine"] + arguments, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def remove_folder(self, path):
        shutil.rmtree(self.unix_path(path), ignore_errors=True)

    def peak_memory_wrapper(self, scratch):
        """Compiles the wrapper that prints a program's peak working set; its path."""
        wrapper = os.path.join(scratch, "peak_memory.exe")
        subprocess.run(["i686-w64-mingw32-gcc", "-O2", "-o", wrapper, PEAK_MEMORY_SOURCE, "-lpsapi"], check=True)
        return wrapper

    def peak_of(self, wrapper, arguments, log):
        """Runs a program through the wrapper; its exit status and peak working set."""
        code, wall, _ = self.run([wrapper] + arguments, log=log)
        with open(log, "rb") as text:
            found = re.search(rb"peak working set: (\d+) bytes", text.read())
        if not found:
            fail(f"no peak working set from the wrapper (status {code})", log)
        return code, int(found.group(1)), wall


class SourceTree:
    """The files of a project's Feature folders, to check an installation against."""

    def __init__(self, features):
        self.features = features
        self.files = {}  # "Feature/relative/path" -> (size, source path)
        for name, folder in features:
            for directory, _, names in os.walk(folder):
                for leaf in names:
                    path = os.path.join(directory, leaf)
                    relative = os.path.relpath(path, folder).replace(os.sep, "/")
                    self.files[f"{name}/{relative}"] = (os.path.getsize(path), path)
        self.size = sum(size for size, _ in self.files.values())

    def check(self, installed_root, what, sample=40, seed=0):
        """Fails unless installed_root/<Feature> holds every file with its size, nothing
        more, and a sample of them with their bytes."""
        found = {}
        for name, _ in self.features:
            top = os.path.join(installed_root, name)
            for directory, _, names in os.walk(top):
                for leaf in names:
                    path = os.path.join(directory, leaf)
                    found[f"{name}/{os.path.relpath(path, top).replace(os.sep, '/')}"] = os.path.getsize(path)
        expected = {key: size for key, (size, _) in self.files.items()}
        if found != expected:
            missing = sorted(set(expected) - set(found))
            extra = sorted(set(found) - set(expected))
            resized = sorted(k for k in set(found) & set(expected) if found[k] != expected[k])
            fail(f"{what}: {len(found)} files of {sum(found.values())} bytes installed, {len(expected)} of "
                 f"{self.size} expected; missing {missing[:3]}, extra {extra[:3]}, other sizes {resized[:3]}")
        for key in random.Random(seed).sample(sorted(self.files), min(sample, len(self.files))):
            with open(self.files[key][1], "rb") as source, open(os.path.join(installed_root, key), "rb") as copy:
                while True:
                    a, b = source.read(MB), copy.read(MB)
                    if a != b:
                        fail(f"{what}: {key} was installed with other bytes")
                    if not a:
                        break
