#!/usr/bin/env bash
# The manual's pictures script on the programs of this build: it builds the demo with
# veldbuild.exe under Wine, takes the installer's real window, and converts the
# pictures the builder's and the options dialog's GUI tests saved. Every picture must
# show a window: sized like one, drawn in many colours.
# Runs from ctest with VELD_WIN32_BUILD and VELD_WINEPREFIX (veld_wine_test).
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$VELD_WIN32_BUILD" --prefix "$work/dist" >/dev/null || exit 1
VELD_SCREENSHOTS=$VELD_WIN32_BUILD/screenshots \
  "$top/docs/screenshots.sh" "$work/dist" "$VELD_WINEPREFIX" "$work/images" || exit 1

python3 - "$work/images" <<'PY'
import struct, sys, zlib
folder = sys.argv[1]

def picture(name):
    data = open("%s/%s.png" % (folder, name), "rb").read()
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and depth == 8 and colour == 2, name
    idat, pos = b"", 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3 + 1
    assert len(raw) == stride * height, name
    colours = {raw[y * stride + 1 + x * 3:y * stride + 4 + x * 3]
               for y in range(height) for x in range(width)}
    return width, height, len(colours)

failed = False
for name in ("installer-window", "builder-information", "builder-components", "builder-build",
             "feature-dialog", "fileset-dialog", "options-dialog"):
    width, height, colours = picture(name)
    if not (200 <= width <= 1024 and 60 <= height <= 768 and colours > 8):
        print("FAIL: %s picture %dx%d in %d colours" % (name, width, height, colours))
        failed = True
if not failed:
    print("pictures: seven windows")
sys.exit(1 if failed else 0)
PY
