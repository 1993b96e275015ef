"""What an installation leaves outside its files, read from outside Wine: the target of
a shell link (.lnk) by a parser of its own, and a registry key through `wine reg query`."""
import re
import struct
import subprocess


def link_target(path):
    """The target of a shell link: the local base path of its LinkInfo and the common
    path suffix (the layout of the .lnk format)."""
    data = open(path, "rb").read()
    if len(data) < 76 or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        return None
    flags = struct.unpack_from("<I", data, 20)[0]
    at = 76
    if flags & 0x1:  # an item id list comes first
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if not flags & 0x2:
        return None
    info = at
    info_flags = struct.unpack_from("<I", data, info + 8)[0]
    base_at, suffix_at = struct.unpack_from("<I", data, info + 16)[0], struct.unpack_from("<I", data, info + 24)[0]
    if not info_flags & 0x1:
        return None

    def text(offset):
        end = data.index(b"\0", info + offset)
        return data[info + offset:end].decode("cp1252")

    return text(base_at) + (text(suffix_at) if suffix_at else "")


def registry_values(wine_run, key):
    """The values of a registry key as `wine reg query` lists them; None without the key."""
    done = subprocess.run([wine_run, "reg", "query", key], capture_output=True)
    if done.returncode != 0:
        return None
    values = {}
    for line in done.stdout.decode("cp1252", "replace").splitlines():
        found = re.match(r"^\s+(\S.*?)\s{4}(REG_\w+)\s{4}(.*?)\s*$", line)
        if found:
            values[found.group(1)] = found.group(3)
    return values
