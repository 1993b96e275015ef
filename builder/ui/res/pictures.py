#!/usr/bin/env python3
"""Draws the builder's icons, our own pictures, as .ico files:
  application.ico  the application: a parcel with a down arrow (32 x 32 and 16 x 16)
  chosen.ico       a language chosen for the file list's filter: green disc, white tick (20 x 20)
  not_chosen.ico   a language not chosen: an empty grey ring (20 x 20)

usage: pictures.py OUTPUT_DIRECTORY"""
import os
import struct
import sys

SAMPLES = 4  # per pixel side, for smooth edges


def render(size, shade):
    """Pixels (r, g, b, a) of a picture; shade(x, y) gives the colour at a point of the
    unit square, or None for transparent. Each pixel averages SAMPLES^2 points."""
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = shade((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    if colour:
                        r += colour[0]; g += colour[1]; b += colour[2]; a += 255
            n = SAMPLES * SAMPLES
            cover = a / n
            if cover:
                row.append((int(r / n * 255 / cover), int(g / n * 255 / cover), int(b / n * 255 / cover), int(cover)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def segment_distance(x, y, x1, y1, x2, y2):
    dx, dy = x2 - x1, y2 - y1
    t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
    return ((x - x1 - t * dx) ** 2 + (y - y1 - t * dy) ** 2) ** 0.5


def chosen(x, y):
    d = ((x - 0.5) ** 2 + (y - 0.5) ** 2) ** 0.5
    if d > 0.46:
        return None
    tick = min(segment_distance(x, y, 0.27, 0.52, 0.43, 0.68), segment_distance(x, y, 0.43, 0.68, 0.73, 0.33))
    if tick < 0.075:
        return (255, 255, 255)
    return (30, 140, 60) if d < 0.40 else (20, 95, 40)


def not_chosen(x, y):
    d = ((x - 0.5) ** 2 + (y - 0.5) ** 2) ** 0.5
    if 0.34 < d < 0.44:
        return (150, 150, 150)
    if d <= 0.34:
        return (245, 245, 245)
    return None


def application(x, y):
    # A parcel seen from the front: brown box, lighter lid band, blue arrow into it.
    arrow = (0.5 - 0.09 < x < 0.5 + 0.09 and 0.04 < y < 0.42) or (
        0.18 < y < 0.56 and abs(x - 0.5) < (0.56 - y) * 0.75 and y > 0.30)
    if arrow:
        return (30, 90, 200)
    if 0.10 < x < 0.90 and 0.40 < y < 0.94:
        if abs(x - 0.5) < 0.06:
            return (235, 215, 150)  # tape
        if y < 0.50:
            return (200, 150, 80)
        if x < 0.13 or x > 0.87 or y > 0.91:
            return (120, 80, 30)
        return (180, 125, 60)
    return None


def bitmap(pixels):
    """One icon image: BITMAPINFOHEADER (double height), bottom-up BGRA rows, AND mask."""
    size = len(pixels)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b''.join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colours + bytes(mask)


def write_icon(path, images):
    data = [bitmap(pixels) for pixels in images]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for pixels, image in zip(images, data):
        size = len(pixels)
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, 'wb') as f:
        f.write(out + b''.join(data))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_icon(os.path.join(folder, 'application.ico'), [render(32, application), render(16, application)])
    write_icon(os.path.join(folder, 'chosen.ico'), [render(20, chosen)])
    write_icon(os.path.join(folder, 'not_chosen.ico'), [render(20, not_chosen)])


main()
