#!/usr/bin/env python3
"""Draws the 20 x 20 toolbar icons into data/icons/*.xpm.

Each icon is a few strokes on a transparent ground; run again after changing
a picture (the XPM files are committed, the build does not run this)."""
import math
import os

PALETTE = {
    ' ': 'None', 'k': '#000000', 'b': '#1F4FBF', 'r': '#C81E1E', 'g': '#1E8C32',
    'y': '#E6C31E', 'w': '#FFFFFF', 'G': '#7F7F7F', 'c': '#1EA0C8', 'm': '#A01EA0',
    'o': '#E07814',
}
N = 20

# 3 x 5 digits and a few letters
GLYPHS = {
    '0': ['###', '#.#', '#.#', '#.#', '###'], '1': ['.#.', '##.', '.#.', '.#.', '###'],
    '2': ['###', '..#', '###', '#..', '###'], '3': ['###', '..#', '.##', '..#', '###'],
    '4': ['#.#', '#.#', '###', '..#', '..#'], '5': ['###', '#..', '###', '..#', '###'],
    'R': ['##.', '#.#', '##.', '#.#', '#.#'], 'C': ['###', '#..', '#..', '#..', '###'],
    'A': ['.#.', '#.#', '###', '#.#', '#.#'], 'N': ['#.#', '###', '###', '###', '#.#'],
    'X': ['#.#', '#.#', '.#.', '#.#', '#.#'], 'Y': ['#.#', '#.#', '.#.', '.#.', '.#.'],
    'T': ['###', '.#.', '.#.', '.#.', '.#.'], 'L': ['#..', '#..', '#..', '#..', '###'],
    'D': ['##.', '#.#', '#.#', '#.#', '##.'], 'i': ['.#.', '...', '.#.', '.#.', '.#.'],
    '?': ['###', '..#', '.##', '...', '.#.'], 'E': ['###', '#..', '##.', '#..', '###'],
    'P': ['##.', '#.#', '##.', '#..', '#..'], 'S': ['###', '#..', '###', '..#', '###'],
}


class Icon:
    def __init__(self):
        self.px = [[' '] * N for _ in range(N)]

    def dot(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < N and 0 <= y < N:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def poly(self, pts, c, closed=False):
        for a, b in zip(pts, pts[1:] + (pts[:1] if closed else [])):
            self.line(a[0], a[1], b[0], b[1], c)

    def rect(self, x0, y0, x1, y1, c):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], c, True)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def arc(self, cx, cy, r, a0, a1, c, kx=1.0):
        """Counter-clockwise in screen terms of a drawing (y up)."""
        n = max(8, int(abs(a1 - a0) / 360 * 2 * math.pi * r * 2))
        for i in range(n + 1):
            a = math.radians(a0 + (a1 - a0) * i / n)
            self.dot(cx + r * kx * math.cos(a), cy - r * math.sin(a), c)

    def circle(self, cx, cy, r, c, kx=1.0):
        self.arc(cx, cy, r, 0, 360, c, kx)

    def text(self, x, y, s, c):
        for ch in s:
            g = GLYPHS[ch]
            for j, row in enumerate(g):
                for i, v in enumerate(row):
                    if v == '#':
                        self.dot(x + i, y + j, c)
            x += 4

    def arrow(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y1, c)
        a = math.atan2(y0 - y1, x0 - x1)
        for d in (0.5, -0.5):
            self.line(x1, y1, x1 + 3.5 * math.cos(a + d), y1 + 3.5 * math.sin(a + d), c)

    def xpm(self, name):
        used = sorted({c for row in self.px for c in row}, key=lambda c: (c != ' ', c))
        out = ['/* XPM */', 'static const char *%s_xpm[] = {' % name,
               '"%d %d %d 1",' % (N, N, len(used))]
        out += ['"%s c %s",' % (c, PALETTE[c]) for c in used]
        out += ['"%s"%s' % (''.join(row), ',' if i < N - 1 else '')
                for i, row in enumerate(self.px)]
        out.append('};')
        return '\n'.join(out) + '\n'


def sheet(i, c='k'):
    i.poly([(4, 1), (12, 1), (16, 5), (16, 18), (4, 18)], c, True)
    i.poly([(12, 1), (12, 5), (16, 5)], c)


def folder(i):
    i.poly([(1, 5), (6, 5), (8, 7), (17, 7), (17, 17), (1, 17)], 'k', True)
    i.fill(2, 8, 16, 16, 'y')


def disk(i):
    i.rect(2, 2, 17, 17, 'k')
    i.fill(3, 3, 16, 16, 'b')
    i.fill(5, 3, 14, 8, 'w')
    i.fill(6, 12, 13, 16, 'G')


def printer(i):
    i.rect(5, 1, 14, 6, 'k')
    i.rect(1, 6, 18, 13, 'k')
    i.fill(2, 7, 17, 12, 'G')
    i.rect(5, 11, 14, 18, 'k')
    i.fill(6, 12, 13, 17, 'w')


def build():
    icons = {}

    def icon(name):
        def deco(f):
            i = Icon()
            f(i)
            icons[name] = i
            return f
        return deco

    @icon('new')
    def _(i):
        sheet(i)

    @icon('open')
    def _(i):
        folder(i)

    @icon('save_as')
    def _(i):
        disk(i)
        i.line(10, 18, 18, 10, 'r')
        i.line(11, 18, 18, 11, 'r')

    @icon('save')
    def _(i):
        disk(i)

    @icon('part_insert')
    def _(i):
        sheet(i, 'G')
        i.rect(7, 8, 13, 14, 'b')
        i.arrow(1, 11, 7, 11, 'r')

    @icon('print')
    def _(i):
        printer(i)

    @icon('printer_setting')
    def _(i):
        printer(i)
        i.circle(15, 15, 3, 'r')
        i.dot(15, 15, 'r')

    @icon('end')
    def _(i):
        i.rect(3, 1, 12, 18, 'k')
        i.fill(4, 2, 11, 17, 'o')
        i.arrow(8, 10, 18, 10, 'r')

    @icon('undo')
    def _(i):
        i.arc(10, 11, 6, 180, 360, 'b')
        i.arc(10, 11, 6, 0, 90, 'b')
        i.line(4, 11, 1, 8, 'b')
        i.line(4, 11, 7, 8, 'b')

    @icon('redo')
    def _(i):
        i.arc(10, 11, 6, 180, 360, 'b')
        i.arc(10, 11, 6, 90, 180, 'b')
        i.line(16, 11, 13, 8, 'b')
        i.line(16, 11, 19, 8, 'b')

    @icon('cut')
    def _(i):
        i.circle(5, 14, 3, 'k')
        i.circle(14, 14, 3, 'k')
        i.line(7, 12, 14, 1, 'G')
        i.line(12, 12, 5, 1, 'G')

    @icon('copy')
    def _(i):
        i.rect(2, 2, 11, 13, 'k')
        i.rect(7, 6, 16, 17, 'b')
        i.fill(8, 7, 15, 16, 'w')

    @icon('paste')
    def _(i):
        i.rect(3, 3, 15, 18, 'k')
        i.fill(4, 4, 14, 17, 'o')
        i.fill(6, 1, 12, 4, 'G')
        i.rect(8, 8, 17, 18, 'b')
        i.fill(9, 9, 16, 17, 'w')

    @icon('redraw')
    def _(i):
        i.arc(10, 10, 7, 30, 330, 'g')
        i.line(16, 6, 16, 1, 'g')
        i.line(16, 6, 11, 6, 'g')

    @icon('view_center')
    def _(i):
        i.rect(1, 3, 18, 16, 'k')
        i.line(10, 5, 10, 14, 'r')
        i.line(5, 10, 15, 10, 'r')
        i.circle(10, 10, 3, 'r')

    for n in range(6):
        def view(i, n=n):
            i.rect(1, 2, 18, 17, 'k')
            i.fill(2, 3, 17, 5, 'b')
            i.text(8, 8, str(n), 'k')
        icon('view%d' % n)(view)

    @icon('env_set')
    def _(i):
        i.circle(10, 10, 6, 'k')
        i.circle(10, 10, 2, 'k')
        for a in range(0, 360, 45):
            r = math.radians(a)
            i.line(10 + 6 * math.cos(r), 10 + 6 * math.sin(r), 10 + 8.5 * math.cos(r),
                   10 + 8.5 * math.sin(r), 'k')

    @icon('version')
    def _(i):
        i.circle(10, 10, 8, 'b')
        i.text(9, 7, 'i', 'b')

    @icon('help')
    def _(i):
        i.circle(10, 10, 8, 'g')
        i.text(9, 7, '?', 'g')

    @icon('delete')
    def _(i):
        i.line(2, 16, 17, 3, 'k')
        i.line(3, 3, 16, 16, 'r')
        i.line(16, 3, 3, 16, 'r')

    @icon('drawing')
    def _(i):
        i.line(2, 17, 17, 2, 'k')
        i.line(2, 17, 17, 17, 'k')
        i.arc(2, 17, 9, 0, 45, 'b')

    @icon('trim')
    def _(i):
        i.line(10, 1, 10, 18, 'k')
        i.line(1, 10, 10, 10, 'b')
        i.line(11, 10, 18, 10, 'G')

    @icon('fillet')
    def _(i):
        i.line(3, 1, 3, 10, 'k')
        i.line(10, 17, 18, 17, 'k')
        i.arc(10, 10, 7, 180, 270, 'r')

    @icon('point')
    def _(i):
        i.line(10, 5, 10, 15, 'k')
        i.line(5, 10, 15, 10, 'k')
        i.fill(9, 9, 11, 11, 'r')
        i.text(1, 1, 'XY', 'b')

    @icon('circle3p')
    def _(i):
        i.circle(10, 10, 7, 'b')
        for x, y in ((10, 3), (4, 13), (16, 13)):
            i.fill(x - 1, y - 1, x + 1, y + 1, 'r')

    @icon('curve')
    def _(i):
        pts = [(1 + t, 10 - 7 * math.sin(t / 18 * 2 * math.pi)) for t in range(19)]
        i.poly(pts, 'b')

    @icon('select')
    def _(i):
        i.poly([(4, 2), (4, 16), (8, 12), (11, 18), (13, 17), (10, 11), (15, 11)], 'k', True)

    @icon('mirror')
    def _(i):
        i.line(10, 1, 10, 18, 'G')
        i.poly([(8, 4), (2, 15), (8, 15)], 'k', True)
        i.poly([(12, 4), (18, 15), (12, 15)], 'b', True)

    @icon('rotate')
    def _(i):
        i.rect(6, 6, 13, 13, 'k')
        i.arc(10, 10, 8, 10, 170, 'b')
        i.line(2, 9, 0, 6, 'b')
        i.line(2, 9, 5, 7, 'b')

    @icon('scaling')
    def _(i):
        i.rect(1, 10, 8, 17, 'k')
        i.rect(1, 2, 17, 17, 'b')
        i.arrow(5, 13, 14, 5, 'r')

    @icon('layer_copy')
    def _(i):
        i.poly([(1, 6), (10, 2), (18, 6), (10, 10)], 'k', True)
        i.poly([(1, 13), (10, 9), (18, 13), (10, 17)], 'b', True)
        i.line(15, 16, 19, 16, 'g')
        i.line(17, 14, 17, 18, 'g')

    @icon('layer_move')
    def _(i):
        i.poly([(1, 6), (10, 2), (18, 6), (10, 10)], 'k', True)
        i.poly([(1, 13), (10, 9), (18, 13), (10, 17)], 'b', True)
        i.arrow(10, 5, 10, 14, 'r')

    def dim_line(i, x0, y0, x1, y1):
        i.arrow(x0 + (x1 - x0) / 2, y0 + (y1 - y0) / 2, x0, y0, 'r')
        i.arrow(x0 + (x1 - x0) / 2, y0 + (y1 - y0) / 2, x1, y1, 'r')

    @icon('dim_h')
    def _(i):
        i.line(2, 6, 2, 18, 'k')
        i.line(17, 6, 17, 18, 'k')
        dim_line(i, 2, 10, 17, 10)
        i.text(6, 1, 'X', 'b')

    @icon('dim_v')
    def _(i):
        i.line(6, 2, 18, 2, 'k')
        i.line(6, 17, 18, 17, 'k')
        dim_line(i, 10, 2, 10, 17)
        i.text(1, 7, 'Y', 'b')

    @icon('dim_dist')
    def _(i):
        i.line(1, 12, 8, 19, 'k')
        i.line(12, 1, 19, 8, 'k')
        dim_line(i, 3, 14, 14, 3)

    @icon('dim_radius')
    def _(i):
        i.circle(8, 11, 7, 'k')
        i.arrow(8, 11, 13, 6, 'r')
        i.text(14, 1, 'R', 'b')

    @icon('dim_diam')
    def _(i):
        i.circle(10, 10, 7, 'k')
        dim_line(i, 5, 15, 15, 5)

    @icon('dim_angle')
    def _(i):
        i.line(2, 17, 18, 17, 'k')
        i.line(2, 17, 14, 3, 'k')
        i.arc(2, 17, 11, 0, 49, 'r')

    @icon('dim_coord')
    def _(i):
        i.fill(3, 15, 5, 17, 'r')
        i.line(4, 16, 10, 8, 'k')
        i.line(10, 8, 18, 8, 'k')
        i.text(10, 2, 'XY', 'b')

    @icon('dim_leader')
    def _(i):
        i.arrow(11, 9, 2, 17, 'r')
        i.line(11, 9, 19, 9, 'k')
        i.text(11, 2, 'T', 'b')

    @icon('text')
    def _(i):
        i.fill(3, 2, 16, 4, 'k')
        i.fill(9, 2, 10, 17, 'k')
        i.line(7, 17, 12, 17, 'k')

    @icon('dim_edit')
    def _(i):
        dim_line(i, 1, 14, 18, 14)
        i.text(3, 6, 'T', 'b')
        i.line(10, 11, 18, 3, 'o')
        i.line(11, 11, 18, 4, 'o')

    @icon('cam')
    def _(i):
        i.rect(2, 10, 17, 17, 'k')
        i.fill(8, 1, 11, 8, 'G')
        i.line(9, 8, 9, 10, 'r')
        i.line(10, 8, 10, 10, 'r')

    @icon('outside')
    def _(i):
        i.rect(1, 2, 18, 17, 'k')
        i.fill(2, 3, 17, 16, 'k')
        i.line(4, 6, 7, 9, 'g')
        i.line(7, 9, 4, 12, 'g')
        i.line(9, 13, 14, 13, 'g')

    @icon('cancel')
    def _(i):
        i.circle(10, 10, 8, 'r')
        i.line(5, 15, 15, 5, 'r')

    @icon('divide')
    def _(i):
        i.line(1, 10, 8, 10, 'k')
        i.line(11, 10, 18, 10, 'b')
        i.line(9, 4, 9, 16, 'r')

    @icon('trim_two')
    def _(i):
        i.line(2, 18, 10, 10, 'k')
        i.line(10, 10, 18, 18, 'b')
        i.line(10, 10, 14, 6, 'G')
        i.line(10, 10, 6, 6, 'G')

    @icon('chamfer')
    def _(i):
        i.line(3, 1, 3, 10, 'k')
        i.line(10, 17, 18, 17, 'k')
        i.line(3, 10, 10, 17, 'r')

    @icon('cont_line')
    def _(i):
        i.poly([(1, 17), (6, 5), (12, 14), (18, 2)], 'k')
        for x, y in ((1, 17), (6, 5), (12, 14), (18, 2)):
            i.dot(x, y, 'r')

    @icon('circle3l')
    def _(i):
        i.line(1, 17, 18, 17, 'k')
        i.line(1, 17, 10, 1, 'k')
        i.line(18, 17, 10, 1, 'k')
        i.circle(10, 12, 5, 'b')

    @icon('ellipse')
    def _(i):
        i.circle(10, 10, 6, 'b', kx=1.45)

    @icon('rect_select')
    def _(i):
        for x in range(1, 19, 2):
            i.dot(x, 2, 'k')
            i.dot(x, 17, 'k')
        for y in range(2, 18, 2):
            i.dot(1, y, 'k')
            i.dot(18, y, 'k')
        i.poly([(9, 7), (9, 17), (12, 14), (14, 19), (16, 18), (14, 13), (17, 13)], 'b', True)

    @icon('parallel')
    def _(i):
        i.line(1, 12, 12, 1, 'k')
        i.line(7, 18, 18, 7, 'b')
        i.arrow(7, 7, 12, 12, 'r')

    @icon('grid_copy')
    def _(i):
        for x in (2, 8, 14):
            for y in (2, 8, 14):
                i.rect(x, y, x + 4, y + 4, 'k' if (x, y) == (2, 2) else 'b')

    @icon('line_style')
    def _(i):
        i.line(1, 4, 18, 4, 'k')
        for x in range(1, 19, 4):
            i.line(x, 10, x + 2, 10, 'r')
        for x in range(1, 19, 6):
            i.line(x, 16, x + 3, 16, 'b')
            i.dot(x + 5, 16, 'b')

    @icon('nc_draw')
    def _(i):
        sheet(i)
        i.text(5, 7, 'N', 'b')
        i.text(9, 7, 'C', 'b')
        i.poly([(6, 15), (9, 13), (13, 15)], 'r')

    return icons


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, '..', 'data', 'icons')
    os.makedirs(out, exist_ok=True)
    icons = build()
    for name, i in icons.items():
        with open(os.path.join(out, name + '.xpm'), 'w') as f:
            f.write(i.xpm('icon_' + name))
    print(len(icons), 'icons')


if __name__ == '__main__':
    main()
