#!/usr/bin/env python3
"""Draws the Orvel logo and writes it as a 256x256 RGBA PNG.

The picture: a white mark (a ring with a speech-bubble tail) on a rounded
square filled with a gradient from light blue (top right) to violet (bottom
left). Every edge is anti-aliased from signed distances, so the square is
opaque inside, soft at its border and fully transparent outside its corners.

Pure standard library and deterministic: the same interpreter and zlib give
the same bytes, so the committed resources/orvel-logo.png can be checked
against a fresh run.

    python3 tools/make_logo.py resources/orvel-logo.png
    python3 tools/make_logo.py OUTPUT.png PIXELS   (the same drawing at another size)
"""

import math
import struct
import sys
import zlib

SIZE = 256

# The rounded square, inset with its edges between pixel centres so that the
# straight edges get soft pixels too.
SQUARE_MIN = 7.5
SQUARE_MAX = 248.5
SQUARE_RADIUS = 56.0

# Gradient end points: light blue at the top right, violet at the bottom left.
LIGHT_BLUE = (92, 200, 255)
VIOLET = (124, 58, 237)

# The mark: a ring centred slightly above the middle, and a tail at its lower left.
RING_CENTRE = (128.0, 122.0)
RING_OUTER = 70.0
RING_INNER = 44.0
TAIL = ((70.0, 150.0), (106.0, 184.0), (60.0, 202.0))


def rounded_square_distance(x, y):
    """Signed distance to the rounded square (negative inside)."""
    centre = (SQUARE_MIN + SQUARE_MAX) / 2.0
    half = (SQUARE_MAX - SQUARE_MIN) / 2.0 - SQUARE_RADIUS
    qx = abs(x - centre) - half
    qy = abs(y - centre) - half
    outside = math.sqrt(max(qx, 0.0) ** 2 + max(qy, 0.0) ** 2)
    inside = min(max(qx, qy), 0.0)
    return outside + inside - SQUARE_RADIUS


def ring_distance(x, y):
    r = math.sqrt((x - RING_CENTRE[0]) ** 2 + (y - RING_CENTRE[1]) ** 2)
    mid = (RING_OUTER + RING_INNER) / 2.0
    return abs(r - mid) - (RING_OUTER - RING_INNER) / 2.0


def segment_distance(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    ex, ey = px - (ax + t * dx), py - (ay + t * dy)
    return math.sqrt(ex * ex + ey * ey)


def triangle_distance(x, y, tri):
    """Signed distance to a triangle (negative inside)."""
    d = min(segment_distance(x, y, tri[i], tri[(i + 1) % 3]) for i in range(3))
    signs = []
    for i in range(3):
        (ax, ay), (bx, by) = tri[i], tri[(i + 1) % 3]
        signs.append((bx - ax) * (y - ay) - (by - ay) * (x - ax) >= 0.0)
    inside = all(signs) or not any(signs)
    return -d if inside else d


def coverage(distance):
    """Area of the pixel covered by a shape, from the distance at its centre."""
    return min(max(0.5 - distance, 0.0), 1.0)


def gradient(x, y):
    # 0 at the top-right corner, 1 at the bottom-left one.
    t = ((SIZE - x) + y) / (2.0 * SIZE)
    return tuple(lo + (hi - lo) * t for lo, hi in zip(LIGHT_BLUE, VIOLET))


def pixel(x, y, scale):
    # The drawing is in 256-pixel units; distances go back to output pixels
    # so that edges stay one pixel soft at every size.
    cx, cy = (x + 0.5) / scale, (y + 0.5) / scale
    square = coverage(rounded_square_distance(cx, cy) * scale)
    if square == 0.0:
        return (0, 0, 0, 0)
    mark_distance = min(ring_distance(cx, cy), triangle_distance(cx, cy, TAIL)) * scale
    mark = min(coverage(mark_distance), square)
    back = gradient(cx, cy)
    rgb = tuple(b * (1.0 - mark) + 255.0 * mark for b in back)
    return tuple(int(round(c)) for c in rgb) + (int(round(255.0 * square)),)


def draw(size):
    scale = size / SIZE
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            row.extend(pixel(x, y, scale))
        rows.append(bytes(row))
    return rows


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_rows(rows):
    """Filters each row with the filter whose output has the smallest sum of magnitudes."""
    out = bytearray()
    previous = bytes(len(rows[0]))
    for row in rows:
        candidates = []
        for kind in range(5):
            f = bytearray()
            for i, value in enumerate(row):
                left = row[i - 4] if i >= 4 else 0
                up = previous[i]
                upleft = previous[i - 4] if i >= 4 else 0
                predictor = (0, left, up, (left + up) // 2, paeth(left, up, upleft))[kind]
                f.append((value - predictor) & 0xFF)
            score = sum(v if v < 128 else 256 - v for v in f)
            candidates.append((score, kind, bytes(f)))
        _, kind, data = min(candidates)
        out.append(kind)
        out.extend(data)
        previous = row
    return bytes(out)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def exif_block(size):
    """A big-endian TIFF block: IFD0 points to an Exif IFD with ColorSpace sRGB and the pixel size."""
    tiff = b"MM\x00\x2a" + struct.pack(">I", 8)
    exif_ifd_offset = 8 + 2 + 12 + 4
    tiff += struct.pack(">H", 1) + struct.pack(">HHII", 0x8769, 4, 1, exif_ifd_offset) + struct.pack(">I", 0)
    entries = [(0xA001, 1), (0xA002, size), (0xA003, size)]  # ColorSpace, PixelX/YDimension
    tiff += struct.pack(">H", len(entries))
    for tag, value in entries:
        tiff += struct.pack(">HHI", tag, 3, 1) + struct.pack(">HH", value, 0)
    tiff += struct.pack(">I", 0)
    return tiff


def encode_png(rows):
    size = len(rows)
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    compressed = zlib.compress(filter_rows(rows), 9)
    idat_size = 16384
    idats = [compressed[i:i + idat_size] for i in range(0, len(compressed), idat_size)]
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"sRGB", b"\x00")
            + chunk(b"eXIf", exif_block(size)) + b"".join(chunk(b"IDAT", d) for d in idats)
            + chunk(b"IEND", b""))


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and not argv[2].isdigit()):
        sys.stderr.write("usage: make_logo.py OUTPUT.png [PIXELS]\n")
        return 2
    size = int(argv[2]) if len(argv) == 3 else SIZE
    with open(argv[1], "wb") as out:
        out.write(encode_png(draw(size)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
