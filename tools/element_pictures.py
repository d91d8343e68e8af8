#!/usr/bin/env python3
"""Draws the element dialog's palette pictures, one 40 x 40 picture per
element kind showing the kind's symbol as the drawing shows it, and the
30 x 18 pictures of the valve panels' Close and Open buttons (a 0 and a 1),
as XPM data, and writes dialogs/element_pictures.cpp. Run from the
repository's top folder."""
import sys
import math

N = 40
S = 32          # symbol length in pixels
X0, Y0 = 4, 20  # where the symbol starts: its left end on the middle row
PALETTE = {'.': 'None', 'b': '#0000FF', 'k': '#000000'}

# 3 x 5 letters of the boxed symbols.
GLYPHS = {
    'B': ['110', '101', '110', '101', '110'], 'E': ['111', '100', '110', '100', '111'],
    'N': ['101', '111', '111', '111', '101'], 'D': ['110', '101', '101', '101', '110'],
    'O': ['111', '101', '101', '101', '111'], 'Z': ['111', '001', '010', '100', '111'],
    'R': ['110', '101', '110', '101', '101'], 'S': ['111', '100', '111', '001', '111'],
    'V': ['101', '101', '101', '101', '010'], 'H': ['101', '101', '111', '101', '101'],
    'e': ['000', '111', '111', '100', '111'], 'x': ['000', '101', '010', '101', '101'],
    'C': ['111', '100', '100', '100', '111'], 'G': ['111', '100', '101', '101', '111'],
}


class Pic:
    def __init__(self, w=N, h=N):
        self.w, self.h = w, h
        self.p = [['.'] * w for _ in range(h)]

    def dot(self, x, y, c='b'):
        x, y = round(x), round(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    # Symbol coordinates: along the branch from the start, across it upwards.
    def at(self, u, v):
        return X0 + u, Y0 - v

    def line(self, u0, v0, u1, v1, c='b'):
        (x0, y0), (x1, y1) = self.at(u0, v0), self.at(u1, v1)
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(int(math.ceil(steps)) + 1):
            t = i / math.ceil(steps)
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c)

    def path(self, pts, c='b'):
        for a, b in zip(pts, pts[1:]):
            self.line(*a, *b, c)

    def circle(self, uc, vc, r, c='b'):
        for i in range(360):
            t = math.radians(i)
            self.dot(*self.at(uc + r * math.cos(t), vc + r * math.sin(t)), c)

    def fill(self, pts, c='b'):
        xy = [self.at(u, v) for u, v in pts]
        for y in range(self.h):
            for x in range(self.w):
                inside = False
                for (x0, y0), (x1, y1) in zip(xy, xy[1:] + xy[:1]):
                    if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                        inside = not inside
                if inside:
                    self.p[y][x] = c
        self.path(pts + pts[:1], c)

    def text(self, word):
        x = X0 + S / 2 - (4 * len(word) - 1) / 2
        for ch in word:
            for j, row in enumerate(GLYPHS[ch]):
                for i, bit in enumerate(row):
                    if bit == '1':
                        self.dot(x + i, Y0 - 2 + j)
            x += 4


E, M = S / 4, S / 2


def bow_tie(p):
    p.path([(0, 0), (0, E), (S, -E), (S, E), (0, -E), (0, 0)])


def boxed(p, word):
    p.path([(0, 0), (0, E), (S, E), (S, -E), (0, -E), (0, 0)])
    p.text(word)


def centrifugal(p):
    B = S / 6
    p.fill([(M + E, 0), (M - 0.75 * E, E / 2), (M - 0.75 * E, -E / 2)])
    p.line(0, 0, B, 0)
    p.circle(M, 0, M - B)
    p.line(S, 0, S - B, 0)


def positive_displacement(p):
    B, Nn = S / 6, 2 * S / 9
    p.circle(M, 0, M - B)
    p.line(0, 0, B, 0)
    p.line(S, 0, S - B, 0)
    for k in range(41):  # the wave inside the casing
        u = B + (S - 2 * B) * k / 40
        p.dot(*p.at(u, (Nn / 2) * math.sin(2 * math.pi * k / 40)))
    p.fill([(S - B + 0.75 * Nn, 0), (S - B, Nn / 2), (S - B, -Nn / 2)])


def pipe(p):
    p.path([(0, -1), (S, -1), (S, 1), (0, 1), (0, -1)])


def ball(p):
    bow_tie(p)
    p.circle(M, 0, E)


def gate(p):
    bow_tie(p)
    p.line(M, E, M, -E)


def butterfly(p):
    bow_tie(p)
    Bb = E / 10
    p.line(0, -E + Bb, S, E + Bb)
    p.line(0, -E - Bb, S, E - Bb)


def globe(p):
    bow_tie(p)
    p.line(M, 0, M, 1.2 * E)
    p.line(0.6 * M, 1.2 * E, 1.4 * M, 1.2 * E)
    p.circle(M, 0, E / 2)


def angle(p):
    p.path([(M, 0), (0, E), (0, -E), (M, 0), (M + E, -M), (M - E, -M), (M, 0), (S, 0)])


def check(p):
    bow_tie(p)
    p.fill([(M, 0), (S, -E), (S, E)])


def control(p):
    bow_tie(p)
    p.line(M - E, -1.5 * E, M + E, 1.5 * E)
    p.line(M + E, 1.5 * E, M + 0.55 * E, 1.1 * E)
    p.line(M + E, 1.5 * E, M + 0.808 * E, 0.932 * E)


def filt(p):
    p.path([(0, 0), (0, M), (S, M), (S, -M), (0, -M), (0, 0), (M, M)])
    p.line(S, M, 0, -M)
    p.line(M, -M, S, 0)


def orifice(p):
    T = S / 10
    p.line(0, 0, M - T, 0)
    p.line(M - T, 3 * T, M - T, -3 * T)
    p.line(S, 0, M + T, 0)
    p.line(M + T, 3 * T, M + T, -3 * T)
    p.line(M, 4.5 * T, M, T)
    p.line(M, -4.5 * T, M, -T)


KINDS = [
    ('PUMP1', centrifugal), ('POSPUMP1', positive_displacement), ('PIPE1', pipe),
    ('BEND1', lambda p: boxed(p, 'BEND')), ('BALLV1', ball), ('GATEV1', gate), ('BUTRV1A', butterfly),
    ('GLOBV1', globe), ('ANGLV1', angle), ('CHKV1', check), ('CONTV1', control),
    ('NOZZ1', lambda p: boxed(p, 'NOZZ')), ('FILT1', filt), ('ORIF1', orifice),
    ('RESV1', lambda p: boxed(p, 'RESV')), ('HEXC1', lambda p: boxed(p, 'HexC')),
    ('HEXH1', lambda p: boxed(p, 'HexH')), ('GENR1', lambda p: boxed(p, 'GENR')),
]


# The Close and Open buttons: the valve state they set, a 5 x 7 digit drawn
# twice its size in the middle of 30 x 18 pixels.
BUTTON_W, BUTTON_H = 30, 18
DIGITS = {
    '0': ['.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'],
    '1': ['..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'],
}


def state_button(digit):
    p = Pic(BUTTON_W, BUTTON_H)
    x0, y0 = (BUTTON_W - 10) // 2, (BUTTON_H - 14) // 2
    for j, row in enumerate(DIGITS[digit]):
        for i, bit in enumerate(row):
            if bit == '#':
                for dx in (0, 1):
                    for dy in (0, 1):
                        p.dot(x0 + 2 * i + dx, y0 + 2 * j + dy, 'k')
    return p


BUTTONS = [('CLOSE', '0'), ('OPEN', '1')]


def xpm(name, pic):
    rows = [''.join(r) for r in pic.p]
    used = sorted({ch for r in rows for ch in r})
    lines = [f'"{pic.w} {pic.h} {len(used)} 1"'] + [f'"{ch} c {PALETTE[ch]}"' for ch in used] + [f'"{r}"' for r in rows]
    return f'const char* const XPM_{name}[] = {{\n    ' + ',\n    '.join(lines) + '};\n'


def main():
    out = ['// Generated by tools/element_pictures.py: the palette pictures of the',
           '// element dialog, one per element kind, each its kind\'s symbol, and the',
           '// pictures of the valve panels\' Close (0) and Open (1) buttons.',
           '#include "dialogs/dialogs.h"', '#include "platform/gui.h"', '', 'namespace {', '']
    for name, draw in KINDS:
        p = Pic()
        draw(p)
        out.append(xpm(name, p))
    for name, digit in BUTTONS:
        out.append(xpm(name, state_button(digit)))
    out += ['}  // namespace', '', 'void REGISTER_ELEMENT_PICTURES() {']
    out += [f'  gui::register_picture_xpm("{name}", XPM_{name});' for name, _ in KINDS + BUTTONS]
    out += ['}', '']
    with open(sys.argv[1] if len(sys.argv) > 1 else 'dialogs/element_pictures.cpp', 'w') as f:
        f.write('\n'.join(out))


main()
