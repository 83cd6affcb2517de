#!/usr/bin/env python3
# Draws Tunewright's icon (a dial over a teal tile) as app_icon.xpm;
# `convert` makes the desktop PNGs from it.
import math

SIZE = 32
palette = {' ': 'None', '.': '#0E6E73', '+': '#F4F1E8', '@': '#F2A93B', '#': '#08494D'}
rows = []
for y in range(SIZE):
    row = ''
    for x in range(SIZE):
        cx, cy = x - 15.5, y - 15.5
        corner = max(abs(cx) - 11.5, 0) ** 2 + max(abs(cy) - 11.5, 0) ** 2
        if corner > 16:
            row += ' '
            continue
        r = math.hypot(cx, cy + 3)
        ch = '.'
        if 9.0 <= r <= 11.0 and cy + 3 <= 1:
            ch = '+'
        angle = math.atan2(-(cy + 3), cx)
        needle = math.radians(55)
        along = cx * math.cos(needle) - (cy + 3) * math.sin(needle)
        across = cx * math.sin(needle) + (cy + 3) * math.cos(needle)
        if 0 <= along <= 9.5 and abs(across) <= 0.9:
            ch = '@'
        if r <= 2.0:
            ch = '#'
        if 20 <= y <= 25 and 5 <= x <= 26 and (x % 4 == 1) and y >= 25 - (x % 8) // 2:
            ch = '+'
        if corner > 9:
            ch = '#'
        row += ch
    rows.append(row)

with open('app_icon.xpm', 'w') as out:
    out.write('/* XPM */\nstatic char const *app_icon_xpm[] = {\n')
    out.write('"%d %d %d 1",\n' % (SIZE, SIZE, len(palette)))
    for key, colour in palette.items():
        out.write('"%s c %s",\n' % (key, colour))
    out.write(',\n'.join('"%s"' % row for row in rows))
    out.write('};\n')
