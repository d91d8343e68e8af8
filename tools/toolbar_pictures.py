#!/usr/bin/env python3
"""Draws the toolbar's pictures and the program icon as XPM data and writes
editor/toolbar_pictures.cpp (or the file named as the first argument). Run
from the repository's top folder."""
import math
import sys

N = 20
PALETTE = {'.': 'None', 'k': '#000000', 'b': '#0000C0', 'r': '#D00000', 'g': '#008000',
           'y': '#E0C000', 'w': '#FFFFFF', 'a': '#808080', 'l': '#4080FF', 'o': '#C06000'}
CYAN = '#00FFFF'
GREY = '#A0A0A0'


class Pic:
    def __init__(self, n=N, w=None):
        self.w = w or n
        self.h = n
        self.p = [['.'] * self.w for _ in range(self.h)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    def line(self, x0, y0, x1, y1, c, dash=0):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            if dash and (i // dash) % 2:
                continue
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def rect(self, x0, y0, x1, y1, c, fill=None, dash=0):
        if fill:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    self.dot(x, y, fill)
        self.line(x0, y0, x1, y0, c, dash)
        self.line(x1, y0, x1, y1, c, dash)
        self.line(x1, y1, x0, y1, c, dash)
        self.line(x0, y1, x0, y0, c, dash)

    def circle(self, cx, cy, r, c, fill=None):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x - cx, y - cy)
                if fill and d <= r - 0.5:
                    self.p[y][x] = fill
                if abs(d - r) < 0.55:
                    self.p[y][x] = c

    def poly(self, pts, c):
        for a, b in zip(pts, pts[1:] + pts[:1]):
            self.line(*a, *b, c)

    def fill_poly(self, pts, c):
        for y in range(self.h):
            for x in range(self.w):
                inside = False
                for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                    if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                        inside = not inside
                if inside:
                    self.p[y][x] = c

    GLYPHS = {'O': ['111', '101', '101', '101', '111'], 'N': ['101', '111', '111', '111', '101'],
              'F': ['111', '100', '110', '100', '100'], '+': ['000', '010', '111', '010', '000'],
              '-': ['000', '000', '111', '000', '000'], 'i': ['010', '000', '010', '010', '010']}

    def text(self, x, y, s, c):
        for ch in s:
            for j, row in enumerate(self.GLYPHS[ch]):
                for i, bit in enumerate(row):
                    if bit == '1':
                        self.dot(x + i, y + j, c)
            x += 4


def magnifier(p, sign=None):
    p.circle(8, 8, 5, 'k', fill='w')
    p.line(12, 12, 17, 17, 'k')
    p.line(13, 12, 18, 17, 'k')
    if sign == '+':
        p.line(6, 8, 10, 8, 'b')
        p.line(8, 6, 8, 10, 'b')
    elif sign == '-':
        p.line(6, 8, 10, 8, 'b')


def node(p, x, y, c='r'):
    p.circle(x, y, 2, 'k', fill=c)


def designs():
    d = {}
    p = Pic(); p.fill_poly([(1, 5), (7, 5), (9, 7), (17, 7), (17, 16), (1, 16)], 'y')
    p.poly([(1, 5), (7, 5), (9, 7), (17, 7), (17, 16), (1, 16)], 'k'); d['OPENF'] = p
    p = Pic(); p.rect(2, 2, 17, 17, 'k', fill='b'); p.rect(5, 2, 14, 8, 'k', fill='w')
    p.rect(5, 12, 14, 17, 'k', fill='a'); d['SAVE'] = p
    p = Pic()
    for a in range(30, 330, 6):
        t = math.radians(a)
        p.dot(round(10 + 6 * math.cos(t)), round(10 - 6 * math.sin(t)), 'g')
    p.fill_poly([(14, 2), (18, 6), (13, 8)], 'g'); d['DRAW'] = p
    p = Pic(); magnifier(p); p.rect(1, 1, 18, 18, 'b', dash=2); d['ZOOMWIN'] = p
    p = Pic(); magnifier(p, '-'); d['ZOOMBK'] = p
    p = Pic(); magnifier(p, '+'); d['ZOOMIN'] = p
    p = Pic()
    p.line(10, 2, 10, 17, 'k'); p.line(2, 10, 17, 10, 'k')
    for pts in ([(10, 1), (7, 4), (13, 4)], [(10, 18), (7, 15), (13, 15)],
                [(1, 10), (4, 7), (4, 13)], [(18, 10), (15, 7), (15, 13)]):
        p.fill_poly(pts, 'k'); p.poly(pts, 'k')
    d['PAN'] = p
    p = Pic()
    for y in range(3, 18, 4):
        for x in range(3, 18, 4):
            p.dot(x, y, 'k')
    d['GRID'] = p
    p = Pic()
    for y in range(3, 18, 7):
        for x in range(3, 18, 7):
            p.dot(x, y, 'a')
    p.line(10, 5, 10, 15, 'r'); p.line(5, 10, 15, 10, 'r'); p.circle(10, 10, 3, 'r'); d['SNAP'] = p
    p = Pic(); p.circle(10, 10, 5, 'k', fill='r'); d['JUNCN'] = p
    p = Pic(); p.line(4, 15, 15, 4, 'b'); p.line(5, 15, 16, 4, 'b'); node(p, 3, 16); node(p, 16, 3)
    d['BRANCH'] = p
    p = Pic(); p.line(4, 15, 13, 6, 'k', dash=2); node(p, 4, 15, 'w'); node(p, 15, 4)
    p.fill_poly([(17, 2), (11, 3), (16, 8)], 'k'); d['JUNCNM'] = p
    p = Pic(); p.line(2, 16, 10, 8, 'b'); p.line(17, 16, 10, 8, 'b'); p.line(10, 2, 10, 8, 'b', dash=2)
    node(p, 10, 8); d['ICONC'] = p
    p = Pic(); p.line(1, 14, 18, 14, 'b'); p.line(1, 15, 18, 15, 'b'); p.text(7, 3, 'i', 'k')
    p.circle(8, 5, 4, 'k'); d['BRDETL'] = p
    p = Pic(); p.circle(10, 10, 7, 'k'); p.line(5, 15, 15, 5, 'r')
    p.fill_poly([(15, 5), (11, 6), (14, 9)], 'r'); p.fill_poly([(5, 15), (6, 11), (9, 14)], 'r'); d['DIAM'] = p
    p = Pic(); p.fill_poly([(10, 2), (15, 11), (14, 15), (10, 18), (6, 15), (5, 11)], 'l')
    p.poly([(10, 2), (15, 11), (14, 15), (10, 18), (6, 15), (5, 11)], 'b'); d['FLUID'] = p
    p = Pic(); p.line(1, 10, 4, 10, 'b'); p.line(16, 10, 18, 10, 'b')
    p.fill_poly([(4, 5), (10, 10), (4, 15)], 'k'); p.fill_poly([(16, 5), (10, 10), (16, 15)], 'k')
    p.line(10, 10, 10, 3, 'k'); p.line(7, 3, 13, 3, 'k'); d['ELEM'] = p
    return d


def thermometer(colour, word):
    p = Pic()
    p.rect(3, 1, 6, 14, 'k', fill='w'); p.circle(4.5, 16, 2.5, 'k', fill=colour)
    p.line(4, 6, 4, 15, colour); p.line(5, 6, 5, 15, colour)
    p.text(8, 7, word, colour)
    return p


def xpm(name, pic, background=None, grey=False):
    rows = []
    for row in pic.p:
        rows.append(''.join(ch if ch == '.' or not grey else 'a' for ch in row))
    used = sorted({ch for r in rows for ch in r})
    colours = []
    for ch in used:
        c = PALETTE[ch]
        if ch == '.' and background:
            c = background
        if grey and ch != '.':
            c = GREY
        colours.append(f'"{ch} c {c}"')
    lines = [f'"{pic.w} {pic.h} {len(used)} 1"'] + colours + [f'"{r}"' for r in rows]
    return f'const char* const {name}[] = {{\n    ' + ',\n    '.join(lines) + '};\n'


def main():
    # (released, pressed, greyed) names per design.
    sets = {'OPENF': ('OPENF', None, None), 'SAVE': ('SAVE', None, None), 'DRAW': ('DRAW', None, 'DRAW1'),
            'ZOOMWIN': ('ZOOMWIN', 'ZOOMWIND', 'ZOOMWIN1'), 'ZOOMBK': ('ZOOMBK', None, 'ZOOMBK1'),
            'ZOOMIN': ('ZOOMIN', None, 'ZOOMIN1'), 'PAN': ('PAN', 'PAND', 'PAN1'),
            'GRID': ('GRID', 'GRIDD', 'GRID1'), 'SNAP': ('SNAP', 'SNAPD', 'SNAP1')}
    for n in ('JUNCN', 'BRANCH', 'JUNCNM', 'ICONC', 'BRDETL', 'DIAM', 'FLUID', 'ELEM'):
        sets[n] = (n, n + '1', n + 'D')
    out = ['// Generated by tools/toolbar_pictures.py: the toolbar pictures and the',
           '// program icon. Released pictures are drawn on a clear ground, pressed',
           '// ones on cyan, greyed ones in grey.',
           '#include "editor/editor.h"', '#include "platform/gui.h"', '', 'namespace {', '']
    names = []
    d = designs()
    for key, (rel, pressed, greyed) in sets.items():
        out.append(xpm('XPM_' + rel, d[key])); names.append(rel)
        if pressed:
            out.append(xpm('XPM_' + pressed, d[key], background=CYAN)); names.append(pressed)
        if greyed:
            out.append(xpm('XPM_' + greyed, d[key], grey=True)); names.append(greyed)
    out.append(xpm('XPM_THRMOK', thermometer('r', 'ON'))); names.append('THRMOK')
    thr = thermometer('b', 'OFF')
    out.append(xpm('XPM_THRMNOK', thr, background=CYAN)); names.append('THRMNOK')
    out.append(xpm('XPM_THRMD', thermometer('r', 'ON'), grey=True)); names.append('THRMD')
    out.append(xpm('XPM_GAP5', Pic(N, 5))); names.append('GAP5')
    icon = Pic(32)
    icon.rect(4, 8, 27, 23, 'b'); icon.rect(5, 9, 26, 22, 'b'); icon.line(15, 8, 15, 23, 'b')
    icon.line(16, 8, 16, 23, 'b')
    for x, y in ((4, 8), (27, 8), (4, 23), (27, 23), (15, 8), (15, 23)):
        icon.circle(x, y, 2.5, 'k', fill='r')
    out.append(xpm('XPM_icon_1', icon)); names.append('icon_1')
    out += ['}  // namespace', '', 'void REGISTER_TOOLBAR_PICTURES() {']
    out += [f'  gui::register_picture_xpm("{n}", XPM_{n});' for n in names]
    out += ['}', '']
    with open(sys.argv[1] if len(sys.argv) > 1 else 'editor/toolbar_pictures.cpp', 'w') as f:
        f.write('\n'.join(out))


main()
