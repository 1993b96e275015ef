#!/usr/bin/env python3
"""Picture conversions for the manual, with the standard library only.

  pictures.py xwd-to-png WINDOW.xwd OUT.png   a window dump (xwd) as an RGB PNG
  pictures.py bmp-to-png WINDOW.bmp OUT.png   a window saved by the GUI tests (24-bit BMP)
  pictures.py png-to-pdf IN.png OUT.pdf         a one-page PDF holding the picture

groff's PDF output takes pictures as PDF files only; the PNG's compressed rows go into
the PDF unchanged (PDF's Flate filter with the PNG predictors reads them as they are).
"""
import struct
import sys
import zlib


class PictureError(Exception):
    pass


def png_bytes(width, height, rows):
    """An 8-bit RGB PNG from rows of width*3 bytes each."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def channel(pixel, mask):
    """The 8-bit value of one colour channel selected by mask."""
    if mask == 0:
        return 0
    shift = (mask & -mask).bit_length() - 1
    value = (pixel & mask) >> shift
    top = mask >> shift
    return value * 255 // top


def xwd_to_png(data):
    """A true-colour ZPixmap window dump, as xwd writes it from a 24-bit screen."""
    if len(data) < 100:
        raise PictureError("window dump too short")
    fields = struct.unpack(">25I", data[:100])
    (header_size, _version, pixmap_format, depth, width, height, _xoffset, byte_order,
     _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual_class,
     red_mask, green_mask, blue_mask, _bits_per_rgb, _map_entries, ncolors) = fields[:20]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32) or depth < 15:
        raise PictureError("only true-colour window dumps are read")
    if width == 0 or height == 0 or width > 10000 or height > 10000:
        raise PictureError("window dump of an unlikely size")
    start = header_size + ncolors * 12
    if start + bytes_per_line * height > len(data) or bytes_per_line < width * bits_per_pixel // 8:
        raise PictureError("window dump cut short")
    step = bits_per_pixel // 8
    endian = "little" if byte_order == 0 else "big"
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + (y + 1) * bytes_per_line]
        row = bytearray()
        for x in range(width):
            pixel = int.from_bytes(line[x * step:(x + 1) * step], endian)
            row += bytes((channel(pixel, red_mask), channel(pixel, green_mask),
                          channel(pixel, blue_mask)))
        rows.append(bytes(row))
    return png_bytes(width, height, rows)


def bmp_to_png(data):
    """An uncompressed 24-bit BMP, bottom-up or top-down, as the GUI tests save windows."""
    if len(data) < 54 or data[:2] != b"BM":
        raise PictureError("not a BMP file")
    offset = struct.unpack("<I", data[10:14])[0]
    header_size, width, height, _planes, bits, compression = struct.unpack("<IiiHHI", data[14:34])
    if header_size < 40 or bits != 24 or compression != 0:
        raise PictureError("only uncompressed 24-bit BMP files are read")
    top_down = height < 0
    height = abs(height)
    if width <= 0 or height == 0 or width > 10000 or height > 10000:
        raise PictureError("BMP of an unlikely size")
    stride = (width * 3 + 3) & ~3
    if offset + stride * height > len(data):
        raise PictureError("BMP file cut short")
    rows = []
    for y in range(height):
        stored = y if top_down else height - 1 - y
        line = data[offset + stored * stride:offset + stored * stride + width * 3]
        row = bytearray(line)
        row[0::3], row[2::3] = line[2::3], line[0::3]  # blue, green, red to red, green, blue
        rows.append(bytes(row))
    return png_bytes(width, height, rows)


def read_png(data):
    """Width, height, colour count and the joined IDAT data of an 8-bit, non-interlaced
    grey or RGB PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise PictureError("not a PNG file")
    pos, header, idat = 8, None, bytearray()
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise PictureError("PNG file cut short")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body[:13])
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None or not idat:
        raise PictureError("PNG file without header or picture data")
    width, height, bit_depth, colour_type, _c, _f, interlace = header
    if bit_depth != 8 or colour_type not in (0, 2) or interlace != 0:
        raise PictureError("only 8-bit grey or RGB PNG files without interlace are taken")
    return width, height, 3 if colour_type == 2 else 1, bytes(idat)


def png_to_pdf(data):
    width, height, colours, idat = read_png(data)
    # 96 pixels to the inch, the screen's resolution, so that text in a window keeps
    # the size it had on the screen.
    page_w, page_h = width * 0.75, height * 0.75
    content = b"q %.2f 0 0 %.2f 0 0 cm /Im0 Do Q\n" % (page_w, page_h)
    space = b"/DeviceRGB" if colours == 3 else b"/DeviceGray"
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.2f %.2f] "
        b"/Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>" % (page_w, page_h),
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
        b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace %s "
        b"/BitsPerComponent 8 /Filter /FlateDecode /DecodeParms << /Predictor 15 "
        b"/Colors %d /BitsPerComponent 8 /Columns %d >> /Length %d >>\nstream\n"
        % (width, height, space, colours, width, len(idat)) + idat + b"\nendstream",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, xref)
    return bytes(out)


def main(argv):
    try:
        if len(argv) == 4 and argv[1] == "xwd-to-png":
            with open(argv[2], "rb") as f:
                result = xwd_to_png(f.read())
            target = argv[3]
        elif len(argv) == 4 and argv[1] == "bmp-to-png":
            with open(argv[2], "rb") as f:
                result = bmp_to_png(f.read())
            target = argv[3]
        elif len(argv) == 4 and argv[1] == "png-to-pdf":
            with open(argv[2], "rb") as f:
                result = png_to_pdf(f.read())
            target = argv[3]
        else:
            sys.stderr.write(__doc__)
            return 2
        with open(target, "wb") as f:
            f.write(result)
        return 0
    except (OSError, ValueError, struct.error, PictureError) as error:
        sys.stderr.write("pictures.py: %s\n" % error)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
