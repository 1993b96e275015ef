#!/usr/bin/python3
"""Prints every resource of a PE file as "type/name:language" lines, read with pefile
(Debian's python3-pefile), independently of Windows' own resource functions."""
import sys

import pefile


def key(entry):
    return str(entry.name) if entry.name is not None else str(entry.id)


def main(path):
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    if resources is None:  # a file without resources lists nothing
        return
    for kind in resources.entries:
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                blob = pe.get_data(data.OffsetToData, data.Size)
                assert len(blob) == data.Size, "resource data cut short"
                print("%s/%s:%04X" % (key(kind), key(name), language.id))


if __name__ == "__main__":
    main(sys.argv[1])
