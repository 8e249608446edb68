#!/usr/bin/env python3
"""Writes the control's bitmap resources as .bmp files beside this script.

101  13 x 13, 24-bit: unchecked box, a white 9 x 9 square in a black border 2 pixels wide
102  13 x 13, 24-bit: the same box with a black tick mark
103  10 x 14, 24-bit: light grey (192, 192, 192) with a black triangle pointing down,
     5 pixels wide at its top and 3 rows high, in its middle
30000 16 x 15, 16 colours: the toolbox image, a small grid

The files are committed; run this only to change them.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
LTGRAY = (192, 192, 192)
GRAY = (128, 128, 128)
NAVY = (0, 0, 128)
TEAL = (0, 128, 128)

# The 16 colours of the classic palette, in their usual order.
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def header(width, height, bpp, palette_entries, image_size):
    offset = 14 + 40 + 4 * palette_entries
    file_header = struct.pack("<2sIHHI", b"BM", offset + image_size, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, image_size, 3780, 3780,
                       palette_entries, 0)
    return file_header + info


def write_24bit(name, rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for (r, g, b) in row:
            line += bytes((b, g, r))
        data += line + bytes(stride - len(line))
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header(width, height, 24, 0, len(data)) + data)


def write_4bit(name, rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 4 + 31) // 32 * 4
    data = bytearray()
    for row in reversed(rows):
        indexes = [PALETTE16.index(c) for c in row]
        line = bytearray()
        for i in range(0, width, 2):
            hi = indexes[i]
            lo = indexes[i + 1] if i + 1 < width else 0
            line.append((hi << 4) | lo)
        data += line + bytes(stride - len(line))
    palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE16)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header(width, height, 4, 16, len(data)) + palette + data)


def check_box(ticked):
    rows = [[BLACK] * 13 for _ in range(13)]
    for y in range(2, 11):
        for x in range(2, 11):
            rows[y][x] = WHITE
    if ticked:
        # Seven columns of a tick three pixels tall, falling to the fourth column
        # of the 9 x 9 square and rising from there to its top right.
        bottoms = {1: 5, 2: 6, 3: 7, 4: 6, 5: 5, 6: 4, 7: 3}
        for x, bottom in bottoms.items():
            for y in range(bottom - 2, bottom + 1):
                rows[2 + y][2 + x] = BLACK
    return rows


def drop_arrow():
    rows = [[LTGRAY] * 10 for _ in range(14)]
    for i, (left, right) in enumerate([(3, 7), (4, 6), (5, 5)]):
        for x in range(left, right + 1):
            rows[6 + i][x] = BLACK
    return rows


def toolbox_grid():
    # Teal background (the toolbox's transparent colour, its bottom-left pixel)
    # around a 3 x 3 grid of white cells 3 pixels square: a black frame, grey
    # lines inside it, and the top row of cells navy like a header.
    rows = [[TEAL] * 16 for _ in range(15)]
    left, top, right, bottom = 1, 2, 13, 14
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x in (left, right) or y in (top, bottom):
                rows[y][x] = BLACK
            elif (x - left) % 4 == 0 or (y - top) % 4 == 0:
                rows[y][x] = GRAY
            elif y < top + 4:
                rows[y][x] = NAVY
            else:
                rows[y][x] = WHITE
    return rows


if __name__ == "__main__":
    write_24bit("101.bmp", check_box(False))
    write_24bit("102.bmp", check_box(True))
    write_24bit("103.bmp", drop_arrow())
    write_4bit("30000.bmp", toolbox_grid())
