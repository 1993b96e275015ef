#!/usr/bin/env python3
"""Draws the installer's pictures and writes them as a compact table of colour runs
into installer/res/pictures.inc, which the options dialog decodes into its image lists.

The options dialog shows a flag for each language it offers (50 x 40) and one of
three marks before each Feature (20 x 20): selected, not selected, fixed. All are
simple flat drawings made here from rectangles, discs and stars; run this script again
after changing one and commit the file it writes.

    scripts/make_pictures.py [output file]
    scripts/make_pictures.py --check     (fails when the committed table is not current)

The table: one strip per picture size, the pictures one after the other, each picture
row by row from the top. A byte is (count - 1) * 16 + code: codes 0 to 11 are palette
colours and 12 is a clear pixel, each for count pixels (1 to 16, never past the end of
the row); code 15 at the start of a row repeats the row above count times.
"""
import math
import os
import sys

PALETTE = [
    (0, 0, 0),        # 0 black
    (255, 255, 255),  # 1 white
    (206, 17, 38),    # 2 red
    (0, 40, 140),     # 3 dark blue
    (255, 204, 0),    # 4 yellow
    (0, 140, 69),     # 5 green
    (0, 106, 167),    # 6 mid blue
    (128, 128, 128),  # 7 grey
    (200, 200, 200),  # 8 light grey
    (0, 120, 30),     # 9 dark green
    (70, 70, 70),     # 10 dark grey
    (240, 240, 240),  # 11 off-white
    (255, 0, 255),    # 12 clear: the key colour of the image lists' masks
    (0, 0, 0), (0, 0, 0), (0, 0, 0),
]
BLACK, WHITE, RED, BLUE, YELLOW, GREEN, MID_BLUE, GREY, LIGHT_GREY, DARK_GREEN, DARK_GREY = range(11)
CLEAR = 12  # a transparent pixel
REPEAT_ROW = 15  # code of a run of rows equal to the one above
LONGEST_RUN = 16


class Picture:
    def __init__(self, width, height, fill=CLEAR):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def rect(self, x0, y0, x1, y1, colour):
        """Fills columns x0..x1-1 and rows y0..y1-1."""
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.pixels[y][x] = colour

    def shape(self, inside, colour):
        """Fills every pixel whose centre `inside(x, y)` accepts."""
        for y in range(self.height):
            for x in range(self.width):
                if inside(x + 0.5, y + 0.5):
                    self.pixels[y][x] = colour

    def disc(self, cx, cy, r, colour):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def star(self, cx, cy, r, colour, turn=0.0):
        points = []
        for i in range(10):
            radius = r if i % 2 == 0 else r * 0.382
            angle = -math.pi / 2 + turn + i * math.pi / 5
            points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
        self.shape(lambda x, y: inside_polygon(points, x, y), colour)

    def frame(self, colour):
        self.rect(0, 0, self.width, 1, colour)
        self.rect(0, self.height - 1, self.width, self.height, colour)
        self.rect(0, 0, 1, self.height, colour)
        self.rect(self.width - 1, 0, self.width, self.height, colour)

    def line(self, x0, y0, x1, y1, thickness, colour):
        """A thick segment: pixels within thickness / 2 of it."""
        def near(x, y):
            dx, dy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
            return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= thickness / 2
        self.shape(near, colour)


def inside_polygon(points, x, y):
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def runs(picture):
    """The picture's bytes in the table's run code (see the top of this file)."""
    out = bytearray()
    above = None
    y = 0
    while y < picture.height:
        row = picture.pixels[y]
        if row == above:
            count = 0
            while y < picture.height and picture.pixels[y] == above and count < LONGEST_RUN:
                y, count = y + 1, count + 1
            out.append((count - 1) << 4 | REPEAT_ROW)
            continue
        x = 0
        while x < picture.width:
            count = 1
            while x + count < picture.width and row[x + count] == row[x] and count < LONGEST_RUN:
                count += 1
            out.append((count - 1) << 4 | row[x])
            x += count
        above = row
        y += 1
    return bytes(out)


def decoded(code, width, height):
    """The rows that a run code gives back: the table is checked against the drawing."""
    rows, at = [], 0
    while len(rows) < height or len(rows[-1]) < width:
        count, value = (code[at] >> 4) + 1, code[at] & 15
        at += 1
        if value == REPEAT_ROW:
            rows += [list(rows[-1]) for _ in range(count)]
            continue
        if not rows or len(rows[-1]) == width:
            rows.append([])
        rows[-1] += [value] * count
    return rows, at


def c_bytes(data, indent='    '):
    lines = []
    for start in range(0, len(data), 16):
        lines.append(indent + ', '.join('0x%02x' % b for b in data[start:start + 16]) + ',')
    return '\n'.join(lines)


def table(strips):
    """The C++ text of the table: the palette and one strip per picture size."""
    out = ['// Drawn by scripts/make_pictures.py, which writes this file: run it again after',
           '// changing a picture. Included by installer/win32/picture_strip.cpp.',
           '',
           '// Blue, green, red, 0 for each palette colour; colour %d is the clear key.' % CLEAR,
           'const unsigned char kPicturePalette[16][4] = {']
    for r, g, b in PALETTE:
        out.append('    {%d, %d, %d, 0},' % (b, g, r))
    out.append('};')
    for name, comment, pictures in strips:
        code = b''
        width, height = pictures[0][1].width, pictures[0][1].height
        for picture_name, picture in pictures:
            part = runs(picture)
            rows, used = decoded(part, width, height)
            assert used == len(part) and rows == picture.pixels, picture_name
            code += part
        out += ['', '// %s: %s.' % (name, comment),
                'static const unsigned char k%sRuns[] = {' % name, c_bytes(code), '};',
                'const PictureStrip k%s = {%d, %d, %d, k%sRuns, sizeof k%sRuns};'
                % (name, width, height, len(pictures), name, name)]
    return '\n'.join(out) + '\n'


FLAG_W, FLAG_H = 50, 40


def horizontal_bands(*bands):
    """Bands from top to bottom as (colour, share of the height)."""
    p = Picture(FLAG_W, FLAG_H)
    total = sum(share for _, share in bands)
    y = 0
    for colour, share in bands:
        y1 = y + round(FLAG_H * share / total)
        p.rect(0, y, FLAG_W, y1, colour)
        y = y1
    return p


def vertical_bands(*colours):
    p = Picture(FLAG_W, FLAG_H)
    edges = [0, 17, 33, FLAG_W]
    for i, colour in enumerate(colours):
        p.rect(edges[i], 0, edges[i + 1], FLAG_H, colour)
    return p


def flag_english():
    p = Picture(FLAG_W, FLAG_H)
    for y in range(FLAG_H):
        p.rect(0, y, FLAG_W, y + 1, RED if (y * 13 // FLAG_H) % 2 == 0 else WHITE)
    p.rect(0, 0, 22, 22, BLUE)
    for row in range(4):
        for col in range(4):
            x = 3 + col * 5 + (2 if row % 2 else 0)
            y = 3 + row * 5
            p.rect(x, y, x + 2, y + 2, WHITE)
    return p


def flag_swedish():
    p = Picture(FLAG_W, FLAG_H, MID_BLUE)
    p.rect(15, 0, 22, FLAG_H, YELLOW)
    p.rect(0, 17, FLAG_W, 24, YELLOW)
    return p


def flag_chinese():
    p = Picture(FLAG_W, FLAG_H, RED)
    p.star(10, 10, 7, YELLOW)
    for cx, cy in ((19, 4), (23, 8), (23, 14), (19, 18)):
        angle = math.atan2(10 - cy, 10 - cx) + math.pi / 2
        p.star(cx, cy, 3.0, YELLOW, angle)
    return p


def flag_japanese():
    p = Picture(FLAG_W, FLAG_H, WHITE)
    p.disc(FLAG_W / 2, FLAG_H / 2, 12, RED)
    return p


def mark(kind):
    p = Picture(20, 20)
    inside = LIGHT_GREY if kind == 'fixed' else WHITE
    p.rect(2, 2, 18, 18, DARK_GREY)
    p.rect(3, 3, 17, 17, inside)
    if kind != 'not_selected':
        tick = GREY if kind == 'fixed' else DARK_GREEN
        p.line(5.5, 10.5, 8.5, 13.5, 2.6, tick)
        p.line(8.5, 13.5, 14.5, 6.0, 2.6, tick)
    return p


def strips():
    """The flags in the order of the language box (the offered-language table), the
    marks in the order of the Feature list's image indices."""
    flags = [
        ('english', flag_english()),
        ('french', vertical_bands(BLUE, WHITE, RED)),
        ('spanish', horizontal_bands((RED, 1), (YELLOW, 2), (RED, 1))),
        ('german', horizontal_bands((BLACK, 1), (RED, 1), (YELLOW, 1))),
        ('swedish', flag_swedish()),
        ('italian', vertical_bands(GREEN, WHITE, RED)),
        ('chinese', flag_chinese()),
        ('japanese', flag_japanese()),
    ]
    for _, flag in flags:
        flag.frame(GREY)  # so that white parts end where the flag does
    marks = [(kind, mark(kind)) for kind in ('selected', 'not_selected', 'fixed')]
    return [('FlagPictures', 'English, French, Spanish, German, Swedish, Italian, Chinese, Japanese', flags),
            ('MarkPictures', 'selected, not selected, fixed', marks)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    committed = os.path.join(here, '..', 'installer', 'res', 'pictures.inc')
    text = table(strips())
    if sys.argv[1:] == ['--check']:
        with open(committed) as f:
            if f.read() != text:
                sys.exit('%s is not what scripts/make_pictures.py draws: run the script' % committed)
        return
    out = sys.argv[1] if len(sys.argv) > 1 else committed
    with open(out, 'w') as f:
        f.write(text)


if __name__ == '__main__':
    main()
