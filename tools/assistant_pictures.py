#!/usr/bin/env python3
"""Draws the pictures of the K-factor assistants as XPM data and writes
dialogs/assistant_pictures.cpp: the three formulas (Kv and Cv = Q times the
root of sg over P, Kn = Q over the root of P) and the simplified flags of the
United States (STARSAND) and the United Kingdom (UNIONFLG). Run from the
repository's top folder."""
import sys
import math

PALETTE = {'.': 'None', 'k': '#000000', 'w': '#FFFFFF', 'r': '#C8102E', 'b': '#012169',
           's': '#3C3B6E', 'a': '#808080'}


class Pic:
    def __init__(self, w, h, ground='.'):
        self.w, self.h = w, h
        self.p = [[ground] * w for _ in range(h)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    def stroke(self, pts, c, width=2.0):
        """A polyline of pen width `width` (pixels whose centre lies within
        half the width of a segment are set)."""
        r = width / 2.0
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            for y in range(int(min(y0, y1) - r) - 1, int(max(y0, y1) + r) + 2):
                for x in range(int(min(x0, x1) - r) - 1, int(max(x0, x1) + r) + 2):
                    if seg_dist(x + 0.5, y + 0.5, x0, y0, x1, y1) <= r:
                        self.dot(x, y, c)


def seg_dist(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    n = dx * dx + dy * dy
    t = 0.0 if n == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / n))
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))


def arc(cx, cy, rx, ry, a0, a1, n=24):
    """Points of an elliptic arc, angles in degrees counter-clockwise from +x
    (y grows downwards on the picture)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy - ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


# --- Glyphs: strokes in a box of width w and cap (or x-) height h whose top
# left corner is (x, y); each returns its advance.

def glyph_K(p, x, y, h):
    w = 0.7 * h
    p.stroke([(x, y), (x, y + h)], 'k')
    p.stroke([(x + w, y), (x, y + 0.6 * h)], 'k')
    p.stroke([(x + 0.25 * w, y + 0.42 * h), (x + w, y + h)], 'k')
    return w


def glyph_C(p, x, y, h):
    w = 0.75 * h
    p.stroke(arc(x + w / 2, y + h / 2, w / 2, h / 2, 45, 315), 'k')
    return w


def glyph_Q(p, x, y, h):
    w = 0.8 * h
    p.stroke(arc(x + w / 2, y + h / 2, w / 2, h / 2, 0, 360, 32), 'k')
    p.stroke([(x + 0.55 * w, y + 0.7 * h), (x + 1.05 * w, y + 1.08 * h)], 'k')
    return w


def glyph_P(p, x, y, h):
    w = 0.62 * h
    p.stroke([(x, y + h), (x, y), (x + 0.6 * w, y)] + arc(x + 0.6 * w, y + 0.27 * h, 0.4 * w, 0.27 * h, 90, -90)
             + [(x, y + 0.54 * h)], 'k')
    return w


def glyph_s(p, x, y, h):
    w = 0.7 * h
    pts = arc(x + w / 2, y + h / 4, w / 2, h / 4, 30, 270, 12) + arc(x + w / 2, y + 3 * h / 4, w / 2, h / 4, 90, -150, 12)
    p.stroke(pts, 'k')
    return w


def glyph_g(p, x, y, h):
    w = 0.75 * h
    p.stroke(arc(x + w / 2, y + h / 2, w / 2, h / 2, 0, 360, 28), 'k')
    p.stroke([(x + w, y), (x + w, y + 1.1 * h)] + arc(x + w / 2, y + 1.1 * h, w / 2, 0.3 * h, 0, -160, 10), 'k')
    return w


def glyph_v(p, x, y, h):
    w = 0.8 * h
    p.stroke([(x, y), (x + w / 2, y + h), (x + w, y)], 'k', 1.6)
    return w


def glyph_n(p, x, y, h):
    w = 0.8 * h
    p.stroke([(x, y), (x, y + h)], 'k', 1.6)
    p.stroke([(x, y + 0.35 * h)] + arc(x + w / 2, y + 0.4 * h, w / 2, 0.4 * h, 160, 0, 10) + [(x + w, y + h)], 'k', 1.6)
    return w


def equals(p, x, mid, h):
    w = 0.7 * h
    p.stroke([(x, mid - 0.15 * h), (x + w, mid - 0.15 * h)], 'k')
    p.stroke([(x, mid + 0.15 * h), (x + w, mid + 0.15 * h)], 'k')
    return w


def root(p, x, top, bottom, over):
    """A root sign from x whose hook reaches down to `bottom` and whose bar
    runs at `top` over `over` pixels; returns where the radicand begins."""
    h = bottom - top
    p.stroke([(x, top + 0.6 * h), (x + 3, top + 0.5 * h), (x + 0.3 * h, bottom), (x + 0.45 * h, top),
              (x + 0.45 * h + over + 4, top)], 'k')
    return x + 0.45 * h + 4


H = 18          # cap height, pixels
XH = 12         # x-height of the lower-case letters
SUB = 9         # height of the subscript


def lead_and_sign(p, letter, sub, base):
    """"K" or "C" with its subscript and the equals sign; returns x after them."""
    x = 3
    x += letter(p, x, base - H, H) + 1
    x += sub(p, x, base - SUB / 2, SUB) + 6
    x += equals(p, x, base - H / 2, H) + 6
    return x


def formula_root_of_fraction(letter, sub):
    """letter_sub = Q . root(sg / P)"""
    p = Pic(150, 64)
    axis = 32                # the fraction bar
    base = axis + H / 2      # baseline of K, = and Q
    x = lead_and_sign(p, letter, sub, base)
    x += glyph_Q(p, x, base - H, H) + 5
    p.stroke([(x, axis), (x + 1, axis)], 'k', 2.4)  # the product dot
    x += 6
    frac_w = 2 * 0.75 * XH + 3
    x0 = root(p, x, 4, 61, frac_w + 4)
    # Numerator "sg" above the bar, denominator "P" below.
    nx = x0 + 2
    nx += glyph_s(p, nx, axis - 6 - 0.4 * XH - XH, XH) + 2
    glyph_g(p, nx, axis - 6 - 0.4 * XH - XH, XH)
    p.stroke([(x0, axis), (x0 + frac_w + 4, axis)], 'k')
    glyph_P(p, x0 + (frac_w + 4) / 2 - 0.31 * H, axis + 4, H)
    return p


def formula_kn():
    """K_n = Q / root(P)"""
    p = Pic(124, 64)
    axis = 30
    base = axis + H / 2
    x = lead_and_sign(p, glyph_K, glyph_n, base)
    bar_w = 0.45 * (H + 8) + 4 + 0.62 * H + 6
    glyph_Q(p, x + bar_w / 2 - 0.4 * H, axis - 6 - H, H)
    p.stroke([(x, axis), (x + bar_w, axis)], 'k')
    x0 = root(p, x + 1, axis + 4, axis + 4 + H + 8, 0.62 * H + 2)
    glyph_P(p, x0, axis + 9, H)
    return p


def star_flag():
    """Thirteen stripes and a blue canton of stars, 85 x 49."""
    w, h = 85, 49
    p = Pic(w, h)
    for y in range(h):
        c = 'r' if (y * 13 // h) % 2 == 0 else 'w'
        for x in range(w):
            p.dot(x, y, c)
    cw, ch = 34, round(7 * h / 13)
    for y in range(ch):
        for x in range(cw):
            p.dot(x, y, 's')
    for row in range(9):
        cols = range(6) if row % 2 == 0 else range(5)
        for col in cols:
            sx = round((2 * col + (1 if row % 2 == 0 else 2)) * cw / 12)
            sy = round((row + 1) * ch / 10)
            p.dot(sx, sy, 'w')
    frame(p)
    return p


def union_flag():
    """Blue field, white and red saltires, white and red cross, 87 x 50."""
    w, h = 87, 50
    p = Pic(w, h, 'b')
    diag = math.hypot(w, h)
    for y in range(h):
        for x in range(w):
            px, py = x + 0.5, y + 0.5
            d1 = abs(h * px - w * py) / diag          # to the diagonal from top left
            d2 = abs(h * px + w * py - w * h) / diag  # to the diagonal from bottom left
            d = min(d1, d2)
            if d <= h / 10:
                p.dot(x, y, 'w')
            if d <= h / 30:
                p.dot(x, y, 'r')
            cx, cy = abs(px - w / 2), abs(py - h / 2)
            if min(cx, cy) <= h / 6:
                p.dot(x, y, 'w')
            if min(cx, cy) <= h / 10:
                p.dot(x, y, 'r')
    frame(p)
    return p


def frame(p):
    for x in range(p.w):
        p.dot(x, 0, 'a')
        p.dot(x, p.h - 1, 'a')
    for y in range(p.h):
        p.dot(0, y, 'a')
        p.dot(p.w - 1, y, 'a')


def xpm(name, pic):
    rows = [''.join(r) for r in pic.p]
    used = sorted({ch for r in rows for ch in r})
    lines = [f'"{pic.w} {pic.h} {len(used)} 1"'] + [f'"{ch} c {PALETTE[ch]}"' for ch in used]
    lines += [f'"{r}"' for r in rows]
    return f'const char* const {name}[] = {{\n    ' + ',\n    '.join(lines) + '};\n'


def main():
    pictures = [('FORMULA_KV', formula_root_of_fraction(glyph_K, glyph_v)),
                ('FORMULA_CV', formula_root_of_fraction(glyph_C, glyph_v)),
                ('FORMULA_KN', formula_kn()),
                ('STARSAND', star_flag()),
                ('UNIONFLG', union_flag())]
    out = ['// Generated by tools/assistant_pictures.py: the formulas and flags shown',
           '// by the K-factor assistants.',
           '#include "dialogs/k_factors.h"', '#include "platform/gui.h"', '', 'namespace {', '']
    for name, pic in pictures:
        out.append(xpm('XPM_' + name, pic))
    out += ['}  // namespace', '', 'void REGISTER_ASSISTANT_PICTURES() {',
            '  // not reset: the fixed pictures are registered with the toolkit once for the process',
            '  static bool done = false;',
            '  if (done) return;', '  done = true;']
    out += [f'  gui::register_picture_xpm("{n}", XPM_{n});' for n, _ in pictures]
    out += ['}', '']
    with open(sys.argv[1] if len(sys.argv) > 1 else 'dialogs/assistant_pictures.cpp', 'w') as f:
        f.write('\n'.join(out))


main()
