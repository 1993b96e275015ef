"""The benchmarks' shared corpus: a few thousand files, text and binaries, about 100 MB,
copied once from /usr/include, /usr/share/doc and /usr/lib into one folder (one
sub-folder per source) and reused by later runs.

Only names that a Windows installer can carry are taken: no comma (the Package is
comma-separated), nothing outside the ANSI code page, none of the characters Windows
forbids, no trailing dot or space, at most 200 characters, and no second name in a folder
that differs from the first only in case (Windows holds one of them). On a usual Linux
machine a handful of files of the sources is left out, all for the last reason.
"""
import os
import shutil

# Where the corpus comes from, and how many bytes of each.
SOURCES = [("/usr/include", 36 << 20), ("/usr/share/doc", 24 << 20), ("/usr/lib", 40 << 20)]
MAX_FILE = 4 << 20
MAX_NAME = 200
FORBIDDEN = set(',\\/:*?"<>|')


def usable_name(name):
    """True when a file or folder name can stand in a Windows path and a Package line."""
    if not name or len(name) > MAX_NAME or name[-1] in ". " or any(c in FORBIDDEN or c < " " for c in name):
        return False
    try:
        name.encode("cp1252")
    except UnicodeEncodeError:
        return False
    return True


def case_duplicates(names):
    """The names (in sorted order) that repeat an earlier one when case is ignored."""
    seen, repeated = set(), []
    for name in sorted(names):
        if name.lower() in seen:
            repeated.append(name)
        seen.add(name.lower())
    return repeated


def unusable_paths(root):
    """The paths below root (files and folders) whose own name is not usable."""
    found = []
    for dirpath, dirnames, filenames in os.walk(root):
        names = dirnames + filenames
        bad = set(case_duplicates(names)) | {name for name in names if not usable_name(name)}
        found.extend(os.path.join(dirpath, name) for name in sorted(bad))
    return found


def build_corpus(corpus):
    """Makes the corpus folder unless it exists; a half-made one is started again."""
    if os.path.isdir(corpus):
        return
    partial = corpus + ".partial"
    shutil.rmtree(partial, ignore_errors=True)
    for source, budget in SOURCES:
        taken = 0
        for dirpath, dirnames, filenames in os.walk(source):
            repeated = set(case_duplicates(dirnames + filenames))
            dirnames[:] = sorted(d for d in dirnames if not d.startswith(".") and usable_name(d) and d not in repeated)
            for name in sorted(filenames):
                if name in repeated:
                    continue
                path = os.path.join(dirpath, name)
                if name.startswith(".") or not usable_name(name) or os.path.islink(path) or not os.path.isfile(path):
                    continue
                size = os.path.getsize(path)
                if size == 0 or size > MAX_FILE or taken + size > budget:
                    continue
                target = os.path.join(partial, source.strip("/").replace("/", "_"), os.path.relpath(path, source))
                os.makedirs(os.path.dirname(target), exist_ok=True)
                try:
                    shutil.copyfile(path, target)
                except OSError:
                    continue
                taken += size
            if taken >= budget * 0.99:
                break
    os.rename(partial, corpus)


def corpus_stats(corpus):
    """Number of files and their total size in bytes."""
    files = size = 0
    for dirpath, _, filenames in os.walk(corpus):
        for name in filenames:
            files += 1
            size += os.path.getsize(os.path.join(dirpath, name))
    return files, size
