#!/usr/bin/env python3
# Draws Plotwell's icon (a line graph over a table, on a deep blue tile) as
# plotwell-256.png and plotwell-48.png, with nothing but the standard library:
# each pixel is the mean of 4 x 4 samples of the shapes below.
import math
import struct
import zlib

TILE = (22, 74, 128)
TILE_EDGE = (12, 46, 86)
PAPER = (250, 250, 246)
GRID = (196, 208, 222)
AXIS = (60, 72, 90)
LINE = (226, 84, 38)
ROWS = (210, 224, 240)

# the graph's points on a 0..1 square, y up
POINTS = [(0.0, 0.22), (0.17, 0.48), (0.33, 0.36), (0.5, 0.70), (0.67, 0.55), (0.83, 0.86), (1.0, 0.74)]


def rounded_box(x, y, x0, y0, x1, y1, r):
    # signed distance to a rounded rectangle, negative inside
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(dx, 0), max(dy, 0))
    return outside + min(max(dx, dy), 0) - r


def segment_distance(x, y, a, b):
    (ax, ay), (bx, by) = a, b
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - ax - t * vx, y - ay - t * vy)


def colour_at(x, y):
    # x, y in 0..1 of the icon, y down
    if rounded_box(x, y, 0.03, 0.03, 0.97, 0.97, 0.16) > 0:
        return None
    if rounded_box(x, y, 0.03, 0.03, 0.97, 0.97, 0.16) > -0.025:
        return TILE_EDGE
    colour = TILE
    # the paper: a table under the graph
    x0, y0, x1, y1 = 0.15, 0.15, 0.85, 0.85
    if rounded_box(x, y, x0, y0, x1, y1, 0.035) <= 0:
        colour = PAPER
        if y > 0.71 and int((y - 0.71) / 0.045) % 2 == 0:
            colour = ROWS
        if y > 0.71 and any(abs(x - c) < 0.006 for c in (0.38, 0.61)):
            colour = GRID
        gx0, gy0, gx1, gy1 = 0.24, 0.22, 0.80, 0.66
        if gx0 <= x <= gx1 and gy0 <= y <= gy1:
            for i in range(1, 4):
                if abs(y - (gy0 + i * (gy1 - gy0) / 4)) < 0.006:
                    colour = GRID
                if abs(x - (gx0 + i * (gx1 - gx0) / 4)) < 0.006:
                    colour = GRID
        if (abs(x - gx0) < 0.012 and gy0 - 0.02 <= y <= gy1 + 0.012) or \
           (abs(y - gy1) < 0.012 and gx0 - 0.012 <= x <= gx1 + 0.02):
            colour = AXIS
        points = [(gx0 + px * (gx1 - gx0), gy1 - 0.04 - py * (gy1 - gy0 - 0.08)) for px, py in POINTS]
        near = min(segment_distance(x, y, points[i], points[i + 1]) for i in range(len(points) - 1))
        if near < 0.026:
            colour = LINE
    return colour


def render(size):
    samples = 4
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    if c is not None:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                        a += 1
            n = samples * samples
            if a:
                row += bytes([r // a, g // a, b // a, 255 * a // n])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b''.join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(pixels, 9)) + chunk(b'IEND', b'')


for size in (256, 48):
    with open('plotwell-%d.png' % size, 'wb') as out:
        out.write(png(size, render(size)))
