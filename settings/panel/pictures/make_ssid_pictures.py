#!/usr/bin/env python3
"""Draws the survey dialog's seven 32x32 pictures and writes them as PNG
bytes into SsidPictures.cpp: five signal pictures (no bar to four bars lit)
and a closed and an open padlock."""
import math
import struct
import sys
import zlib

SIZE = 32
GREEN = (40, 170, 60, 255)
GREY = (190, 190, 190, 255)
DARK = (90, 90, 90, 255)
RED = (210, 40, 40, 255)
GOLD = (200, 160, 40, 255)


def blank():
    return [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]


def png(pixels):
    raw = b''.join(b'\0' + b''.join(struct.pack('4B', *p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def signal(lit):
    pixels = blank()
    cx, cy = 15.5, 27.0
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            r = math.hypot(dx, dy)
            angle = math.degrees(math.atan2(-dy, dx))
            if r <= 2.5:
                pixels[y][x] = GREEN if lit > 0 else GREY
            elif 45 <= angle <= 135:
                for bar in range(4):
                    inner = 6 + bar * 5.5
                    if inner <= r <= inner + 3:
                        pixels[y][x] = GREEN if bar < lit else GREY
    if lit == 0:
        for i in range(8):
            for w in (0, 1):
                pixels[2 + i][22 + i + w] = RED
                pixels[2 + i][29 - i - w] = RED
    return pixels


def padlock(closed):
    pixels = blank()
    for y in range(15, 29):
        for x in range(7, 25):
            pixels[y][x] = GOLD
    for y in range(20, 25):
        pixels[y][15] = pixels[y][16] = DARK
    cx, cy = 16.0, 12.0
    lift = 0 if closed else 5
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = x + 0.5 - cx, y + 0.5 - (cy - lift)
            r = math.hypot(dx, dy)
            if dy <= 0 and 4.5 <= r <= 7:
                pixels[y][x] = DARK
    for y in range(int(cy - lift), 15):
        for x in (9, 10, 11):
            pixels[y][x] = DARK
        if closed:
            for x in (20, 21, 22):
                pixels[y][x] = DARK
    return pixels


def main(out):
    pictures = [('signal_0', signal(0)), ('signal_1', signal(1)), ('signal_2', signal(2)),
                ('signal_3', signal(3)), ('signal_4', signal(4)),
                ('padlock_closed', padlock(True)), ('padlock_open', padlock(False))]
    lines = ['// Written by pictures/make_ssid_pictures.py; change the script, not this file.',
             '#include "settings/panel/SsidPictures.h"', '', 'namespace', '{']
    for name, pixels in pictures:
        data = png(pixels)
        lines.append('   unsigned char const %s[] = {' % name)
        for i in range(0, len(data), 16):
            lines.append('      ' + ', '.join('0x%02x' % b for b in data[i:i + 16]) + ',')
        lines.append('   };')
    lines += ['}', '', 'ssid_picture ssid_picture_of(ssid_picture_id id)', '{', '   switch(id)', '   {']
    for index, (name, _) in enumerate(pictures):
        lines.append('   case %d: return {%s, sizeof %s};' % (index, name, name))
    lines += ['   }', '   return {signal_0, sizeof signal_0};', '}', '']
    with open(out, 'w') as f:
        f.write('\n'.join(lines))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'SsidPictures.cpp')
