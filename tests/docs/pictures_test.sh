#!/usr/bin/env bash
# The manual's pictures script on the programs of this build: it builds the demo with
# veldbuild.exe under Wine, dumps the installer's real window and writes the placeholder
# frames. The window's picture must show a window (sized like one, drawn in many
# colours), the placeholders a plain frame.
# Runs from ctest with VELD_WIN32_BUILD and VELD_WINEPREFIX (veld_wine_test).
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$VELD_WIN32_BUILD" --prefix "$work/dist" >/dev/null || exit 1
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
width, height, colours = picture("installer-window")
if not (200 <= width <= 1024 and 60 <= height <= 768 and colours > 8):
    print("FAIL: installer window picture %dx%d in %d colours" % (width, height, colours))
    failed = True
for name in ("builder-window", "options-dialog"):
    width, height, colours = picture(name)
    if colours != 2:
        print("FAIL: placeholder %s in %d colours" % (name, colours))
        failed = True
if not failed:
    print("pictures: the installer's window and two placeholders")
sys.exit(1 if failed else 0)
PY
