#!/usr/bin/env python3
"""Draws ZarvelGraph's own pictures: the tool-bar art (32 x 32 XPM), the
node-list icons (16 x 16 XPM), the program icon (XPM and PNG) and the about
box's background (PNG, written as a C++ byte array). Run from this folder;
the outputs are committed, so the build needs no Python."""

import math
import struct
import zlib

# --- a small paletted canvas -------------------------------------------------

class Canvas:
    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def put(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill=None, edge=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                on_edge = x in (x0, x1) or y in (y0, y1)
                if on_edge and edge is not None:
                    self.put(x, y, edge)
                elif fill is not None:
                    self.put(x, y, fill)

    def disc(self, cx, cy, r, fill=None, edge=None, width=1.0):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x - cx, y - cy)
                if edge is not None and r - width <= d <= r:
                    self.put(x, y, edge)
                elif fill is not None and d < r - (width if edge is not None else 0):
                    self.put(x, y, fill)

    def ring(self, cx, cy, r0, r1, c, a0=0.0, a1=360.0):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x - cx, y - cy)
                a = math.degrees(math.atan2(cy - y, x - cx)) % 360
                if r0 <= d <= r1 and (a0 <= a <= a1 if a0 <= a1 else (a >= a0 or a <= a1)):
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1.0):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        half = width / 2.0
        for i in range(n + 1):
            t = i / n
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t
            if width <= 1.0:
                self.put(x, y, c)
            else:
                for yy in range(int(y - half) - 1, int(y + half) + 2):
                    for xx in range(int(x - half) - 1, int(x + half) + 2):
                        if math.hypot(xx - x, yy - y) <= half:
                            self.put(xx, yy, c)

    def poly(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for i in range(len(pts)):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[k] - 0.5)), int(math.floor(xs[k + 1] - 0.5)) + 1):
                    self.put(x, y, c)


def write_xpm(path, name, cv):
    colours = []
    for row in cv.px:
        for c in row:
            if c not in colours:
                colours.append(c)
    chars = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+@$%&*=-;:"
    assert len(colours) <= len(chars)
    key = {c: chars[i] for i, c in enumerate(colours)}
    with open(path, "w") as f:
        f.write("/* XPM */\nstatic char const *const %s_xpm[] = {\n" % name)
        f.write('"%d %d %d 1",\n' % (cv.w, cv.h, len(colours)))
        for c in colours:
            f.write('"%s c %s",\n' % (key[c], "None" if c is None else c))
        for i, row in enumerate(cv.px):
            f.write('"%s"%s\n' % ("".join(key[c] for c in row), "," if i + 1 < cv.h else ""))
        f.write("};\n")


def png_bytes(w, h, rgba):
    raw = b"".join(b"\0" + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def hex_rgb(c):
    return int(c[1:3], 16), int(c[3:5], 16), int(c[5:7], 16)


def canvas_png(cv):
    data = []
    for row in cv.px:
        for c in row:
            data += [0, 0, 0, 0] if c is None else list(hex_rgb(c)) + [255]
    return png_bytes(cv.w, cv.h, data)

# --- colours -----------------------------------------------------------------

BLACK, WHITE, GREY, DARK, LIGHT = "#000000", "#FFFFFF", "#9A9A9A", "#505050", "#D8D8D8"
BLUE, NAVY, SKY = "#2A62C8", "#1A2E6E", "#9CC3F0"
GREEN, DKGREEN, RED, DKRED = "#2FB041", "#1D6E28", "#D83030", "#801818"
YELLOW, ORANGE, BROWN = "#F2C94C", "#E08A1E", "#8A5A1E"

# --- tool-bar art (32 x 32) --------------------------------------------------

def page(cv):
    cv.poly([(7, 3), (20, 3), (26, 9), (26, 29), (7, 29)], WHITE)
    cv.line(7, 3, 20, 3, DARK); cv.line(20, 3, 26, 9, DARK); cv.line(26, 9, 26, 29, DARK)
    cv.line(26, 29, 7, 29, DARK); cv.line(7, 29, 7, 3, DARK)
    cv.poly([(20, 3), (20, 9), (26, 9)], LIGHT); cv.line(20, 3, 20, 9, DARK); cv.line(20, 9, 26, 9, DARK)

def art_new():
    cv = Canvas(32, 32); page(cv)
    for y in (14, 18, 22):
        cv.line(11, y, 22, y, GREY)
    cv.disc(24, 6, 4, YELLOW)
    return cv

def art_open():
    cv = Canvas(32, 32)
    cv.rect(3, 8, 27, 26, ORANGE, BROWN); cv.rect(3, 5, 12, 8, ORANGE, BROWN)
    cv.poly([(7, 13), (30, 13), (26, 26), (3, 26)], YELLOW)
    cv.line(7, 13, 30, 13, BROWN); cv.line(30, 13, 26, 26, BROWN); cv.line(3, 26, 26, 26, BROWN)
    return cv

def floppy(cv, ox=0, oy=0, s=1.0):
    def r(a, b, c, d, f, e=None):
        cv.rect(int(ox + a * s), int(oy + b * s), int(ox + c * s), int(oy + d * s), f, e)
    r(3, 3, 28, 28, BLUE, NAVY); r(8, 3, 23, 12, LIGHT, NAVY); r(18, 5, 21, 10, DARK)
    r(7, 17, 24, 28, WHITE, NAVY)
    for y in (20, 23):
        cv.line(ox + 9 * s, oy + y * s, ox + 22 * s, oy + y * s, GREY)

def art_save():
    cv = Canvas(32, 32); floppy(cv); return cv

def pencil(cv, x0, y0, x1, y1):
    cv.line(x0, y0, x1, y1, ORANGE, 4.0)
    cv.line(x0, y0, x1, y1, BROWN, 1.0)
    cv.poly([(x1, y1), (x1 + 3, y1 - 1), (x1 + 1, y1 - 3)], BLACK)

def art_save_as():
    cv = Canvas(32, 32); floppy(cv, 0, 0, 0.8)
    pencil(cv, 29, 13, 16, 26)
    return cv

def question(cv, cx, cy, c):
    cv.ring(cx, cy - 4, 3.0, 5.5, c, 300, 200)
    cv.line(cx + 2, cy - 1, cx, cy + 2, c, 2.6)
    cv.rect(cx - 1, cy + 2, cx + 1, cy + 4, c)
    cv.disc(cx, cy + 8, 1.8, c)

def art_help():
    cv = Canvas(32, 32); cv.disc(15.5, 15.5, 14, BLUE, NAVY); question(cv, 16, 15, WHITE); return cv

def curved_arrow(cv, left):
    if left:
        cv.ring(17, 20, 6, 10, BLUE, 0, 120)
        cv.poly([(4, 12), (14, 4), (14, 20)], BLUE)
    else:
        cv.ring(15, 20, 6, 10, GREEN, 60, 180)
        cv.poly([(28, 12), (18, 4), (18, 20)], GREEN)

def art_undo():
    cv = Canvas(32, 32); curved_arrow(cv, True); return cv

def art_redo():
    cv = Canvas(32, 32); curved_arrow(cv, False); return cv

def art_reset():
    cv = Canvas(32, 32)
    cv.ring(16, 16, 8, 12, ORANGE, 110, 70)
    cv.poly([(14, 1), (22, 7), (13, 12)], ORANGE)
    cv.disc(16, 16, 3, RED)
    return cv

def logger(cv, x0=3, y0=8, x1=22, y1=27):
    cv.rect(x0, y0, x1, y1, LIGHT, DARK)
    cv.rect(x0 + 3, y0 + 3, x1 - 3, y0 + 8, SKY, NAVY)
    for k in range(3):
        cv.rect(x0 + 3 + k * 5, y1 - 5, x0 + 5 + k * 5, y1 - 3, DARK)

def art_logger_add():
    cv = Canvas(32, 32); logger(cv)
    cv.disc(24, 9, 7, GREEN, DKGREEN)
    cv.rect(20, 8, 28, 10, WHITE); cv.rect(23, 5, 25, 13, WHITE)
    return cv

def art_logger_del():
    cv = Canvas(32, 32); logger(cv)
    cv.disc(24, 9, 7, RED, DKRED)
    cv.line(21, 6, 27, 12, WHITE, 2.2); cv.line(27, 6, 21, 12, WHITE, 2.2)
    return cv

def art_logger_rename():
    cv = Canvas(32, 32); logger(cv)
    pencil(cv, 30, 3, 17, 16)
    return cv

def art_check():
    cv = Canvas(32, 32)
    cv.line(5, 17, 12, 25, DKGREEN, 5.0); cv.line(12, 25, 27, 6, DKGREEN, 5.0)
    cv.line(5, 17, 12, 25, GREEN, 3.0); cv.line(12, 25, 27, 6, GREEN, 3.0)
    return cv

def art_x():
    cv = Canvas(32, 32)
    cv.line(6, 6, 26, 26, DKRED, 6.0); cv.line(26, 6, 6, 26, DKRED, 6.0)
    cv.line(6, 6, 26, 26, RED, 4.0); cv.line(26, 6, 6, 26, RED, 4.0)
    return cv

def gear(cv, body, edge):
    for k in range(8):
        a = math.radians(k * 45)
        cv.line(16 + 9 * math.cos(a), 16 + 9 * math.sin(a), 16 + 13 * math.cos(a), 16 + 13 * math.sin(a), edge, 5.0)
    cv.disc(16, 16, 10, body, edge)
    cv.disc(16, 16, 4, WHITE, edge)

def art_config():
    cv = Canvas(32, 32); gear(cv, GREY, DARK); return cv

def art_config_disabled():
    cv = Canvas(32, 32); gear(cv, LIGHT, GREY)
    cv.line(4, 28, 28, 4, RED, 3.0)
    return cv

def vertical_arrow(cv, x, ytop, ybot, down, c):
    cv.rect(x - 2, ytop if down else ytop + 6, x + 2, ybot - 6 if down else ybot, c)
    if down:
        cv.poly([(x - 6, ybot - 7), (x + 7, ybot - 7), (x + 0.5, ybot + 1)], c)
    else:
        cv.poly([(x - 6, ytop + 7), (x + 7, ytop + 7), (x + 0.5, ytop - 1)], c)

def art_logger_retrieve():
    cv = Canvas(32, 32); logger(cv, 1, 2, 20, 21)
    vertical_arrow(cv, 24, 12, 30, True, GREEN)
    return cv

def art_logger_send():
    cv = Canvas(32, 32); logger(cv, 1, 10, 20, 29)
    vertical_arrow(cv, 24, 2, 20, True, BLUE)
    return cv

def magnifier(cv):
    cv.line(20, 20, 28, 28, BROWN, 5.0)
    cv.disc(13, 13, 10, SKY, DARK, 2.0)

def art_zoom_in():
    cv = Canvas(32, 32); magnifier(cv)
    cv.rect(8, 12, 18, 14, NAVY); cv.rect(12, 8, 14, 18, NAVY)
    return cv

def art_zoom_out():
    cv = Canvas(32, 32); magnifier(cv)
    cv.rect(8, 12, 18, 14, NAVY)
    return cv

def art_connect():
    cv = Canvas(32, 32)
    cv.line(2, 16, 9, 16, DARK, 3.0); cv.line(23, 16, 30, 16, DARK, 3.0)
    cv.rect(8, 9, 13, 23, GREY, DARK); cv.rect(13, 11, 17, 13, YELLOW); cv.rect(13, 19, 17, 21, YELLOW)
    cv.rect(18, 9, 23, 23, GREY, DARK)
    return cv

def art_dumbell():
    cv = Canvas(32, 32)
    cv.rect(8, 14, 24, 17, DARK)
    cv.disc(7, 16, 6, GREY, BLACK); cv.disc(25, 16, 6, GREY, BLACK)
    return cv

def horizontal_arrow(cv, left):
    if left:
        cv.poly([(2, 16), (15, 3), (15, 10), (29, 10), (29, 22), (15, 22), (15, 29)], GREEN)
    else:
        cv.poly([(30, 16), (17, 3), (17, 10), (3, 10), (3, 22), (17, 22), (17, 29)], GREEN)

def art_arrow_left():
    cv = Canvas(32, 32); horizontal_arrow(cv, True); return cv

def art_arrow_right():
    cv = Canvas(32, 32); horizontal_arrow(cv, False); return cv

def art_home():
    cv = Canvas(32, 32)
    cv.poly([(1, 16), (16, 2), (31, 16)], DKGREEN)
    cv.rect(6, 15, 26, 29, GREEN, DKGREEN)
    cv.rect(13, 20, 19, 29, BROWN)
    return cv

ART = [
    ("art_new", art_new), ("art_file_open", art_open), ("art_file_save", art_save),
    ("art_file_save_as", art_save_as), ("art_help", art_help), ("art_undo", art_undo),
    ("art_redo", art_redo), ("art_reset", art_reset), ("art_logger_add", art_logger_add),
    ("art_logger_del", art_logger_del), ("art_logger_rename", art_logger_rename),
    ("art_check", art_check), ("art_x", art_x), ("art_config", art_config),
    ("art_config_disabled", art_config_disabled), ("art_logger_retrieve", art_logger_retrieve),
    ("art_logger_send", art_logger_send), ("art_zoom_in", art_zoom_in),
    ("art_zoom_out", art_zoom_out), ("art_connect", art_connect), ("art_dumbell", art_dumbell),
    ("art_arrowleft_green", art_arrow_left), ("art_arrowright_green", art_arrow_right),
    ("art_home_green", art_home),
]

# --- node-list icons (16 x 16) -----------------------------------------------

def datalogger_icon(stripe):
    cv = Canvas(16, 16)
    cv.rect(1, 2, 14, 13, LIGHT, DARK)
    cv.rect(3, 4, 12, 7, SKY, NAVY)
    cv.rect(2, 10, 13, 11, stripe)
    return cv

def vessick_icon():
    cv = Canvas(16, 16)
    cv.rect(2, 7, 13, 14, GREY, DARK)
    cv.line(10, 7, 13, 1, BLACK)
    cv.disc(13, 1.5, 1.5, RED)
    cv.rect(4, 9, 7, 12, GREEN)
    return cv

def server_icon():
    cv = Canvas(16, 16)
    cv.rect(4, 0, 11, 15, DARK, BLACK)
    for y in (2, 5, 8):
        cv.rect(5, y, 10, y + 1, GREY)
    cv.rect(6, 12, 7, 13, GREEN)
    return cv

def unknown_icon():
    cv = Canvas(16, 16)
    cv.rect(1, 1, 14, 14, LIGHT, GREY)
    cv.ring(8, 6, 1.5, 3.2, DARK, 300, 200)
    cv.rect(7, 8, 8, 10, DARK)
    cv.rect(7, 12, 8, 13, DARK)
    return cv

NODE_ICONS = [
    ("tobley", lambda: datalogger_icon(BLUE)), ("marrick", lambda: datalogger_icon(RED)),
    ("dunmere", lambda: datalogger_icon(GREEN)), ("nesfield", lambda: datalogger_icon(ORANGE)),
    ("quillet", lambda: datalogger_icon(YELLOW)), ("pellam", lambda: datalogger_icon(NAVY)),
    ("hathern", lambda: datalogger_icon(BROWN)), ("vessick", vessick_icon),
    ("server", server_icon), ("unknown", unknown_icon),
]

# --- program icon ------------------------------------------------------------

def app_icon(size, background=WHITE):
    cv = Canvas(size, size, background)
    s = size / 32.0
    nodes = [(7, 8), (25, 7), (16, 17), (6, 26), (26, 25)]
    for a, b in [(0, 2), (1, 2), (2, 3), (2, 4), (0, 1), (3, 4)]:
        cv.line(nodes[a][0] * s, nodes[a][1] * s, nodes[b][0] * s, nodes[b][1] * s, NAVY, 1.6 * s)
    for i, (x, y) in enumerate(nodes):
        cv.disc(x * s, y * s, 4.5 * s, ORANGE if i == 2 else BLUE, NAVY, 1.2 * s)
    return cv

# --- about box background (525 x 360) ----------------------------------------

def about_background():
    w, h = 525, 360
    data = bytearray(w * h * 4)
    top, bottom = (226, 236, 248), (168, 196, 230)
    nodes = [(380, 60), (470, 110), (420, 190), (500, 250), (340, 280), (450, 320)]
    links = [(0, 1), (1, 2), (0, 2), (2, 3), (2, 4), (3, 5), (4, 5)]
    for y in range(h):
        t = y / (h - 1)
        base = [int(top[k] + (bottom[k] - top[k]) * t) for k in range(3)]
        for x in range(w):
            c = list(base)
            shade = 0.0
            for a, b in links:
                (xa, ya), (xb, yb) = nodes[a], nodes[b]
                dx, dy = xb - xa, yb - ya
                u = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / (dx * dx + dy * dy)))
                d = math.hypot(x - (xa + u * dx), y - (ya + u * dy))
                if d < 2.0:
                    shade = max(shade, 0.35 * (1 - d / 2.0))
            for (xn, yn) in nodes:
                d = math.hypot(x - xn, y - yn)
                if d < 12:
                    shade = max(shade, 0.45 if d > 9 else 0.25)
            c = [int(v * (1 - shade) + 40 * shade) for v in c]
            if y < 6 or y >= h - 6:
                c = [42, 98, 200]
            i = (y * w + x) * 4
            data[i:i + 4] = bytes(c + [255])
    return png_bytes(w, h, data)


def write_array(path, name, blob, comment):
    with open(path, "w") as f:
        f.write("// %s\n// Written by zarvelgraph/app/art/make_art.py.\n\n" % comment)
        f.write("#include \"zarvelgraph/app/Pictures.h\"\n\n")
        f.write("namespace ZarvelGraph\n{\n   namespace\n   {\n")
        f.write("      unsigned char const %s_bytes[] = {\n" % name)
        for i in range(0, len(blob), 16):
            f.write("         " + ", ".join("0x%02x" % b for b in blob[i:i + 16]) + ",\n")
        f.write("      };\n   }\n\n")
        f.write("   unsigned char const *Pictures::%s_png()\n   { return %s_bytes; }\n\n" % (name, name))
        f.write("   std::size_t Pictures::%s_png_size()\n   { return sizeof(%s_bytes); }\n}\n" % (name, name))


if __name__ == "__main__":
    for name, draw in ART:
        write_xpm("%s.xpm" % name, name, draw())
    for name, draw in NODE_ICONS:
        write_xpm("node_%s.xpm" % name, "node_" + name, draw())
    write_xpm("app_icon.xpm", "app_icon", app_icon(32))
    for size in (32, 48):
        with open("zarvelgraph_%d.png" % size, "wb") as f:
            f.write(canvas_png(app_icon(size, None)))
    write_array("../AboutBackground.cpp", "about_background", about_background(),
                "The about box's background picture, a PNG of 525 x 360 pixels.")
