#!/usr/bin/env python3
# Reference solutions of ReversePump in tests/analysis_test.cpp: a strong pump
# (40 m shut-off, 25 m at 600 m3/h) and a weak one (12 m shut-off, 6 m at
# 150 m3/h) in parallel from junction 1 to 2, each with a loss factor, and a
# return from 2 to 1; no check valves. The weak pump is driven backwards
# beyond its last curve point: its head there is the line of the last 5 % of
# its curve by the magnitude of the flow, but never below nothing. Curves
# are parabolas through their points, which the four-point interpolation
# gives exactly; losses K v^2 / 2g of the 100 mm bore; water 998.2 kg/m3.
import math

RHO, G, R = 998.2, 9.80665, 0.05


def c_of(k):  # m of head per (m3/s)^2
    return k / (R**4 * G * 2 * math.pi**2)


def strong(q):  # m3/h, forwards
    return 40 - 15 * (q / 600) ** 2


def weak(q):  # by the magnitude of the reverse flow, m3/h
    if q <= 150:
        return 12 - 6 * (q / 150) ** 2
    y5 = 12 - 6 * 0.95**2
    return max(0.0, 6 + (6 - y5) / 7.5 * (q - 150))


def root(f, lo, hi):  # f increasing
    for _ in range(200):
        mid = (lo + hi) / 2
        lo, hi = (lo, mid) if f(mid) > 0 else (mid, hi)
    return (lo + hi) / 2


def solve(ka, kw, kr):
    ca, cw, cr = c_of(ka), c_of(kw), c_of(kr)
    qa = lambda rise: root(lambda q: rise - (strong(q * 3600) - ca * q * q), 0, 1)
    qw = lambda rise: root(lambda q: weak(q * 3600) + cw * q * q - rise, 0, 5)
    rise = root(lambda r: math.sqrt(r / cr) - (qa(r) - qw(r)), 12.0, 40.0)
    return qa(rise) * RHO, -qw(rise) * RHO, rise


for ka, kw, kr in [(1, 5, 20), (2, 8, 20)]:
    a, w, r = solve(ka, kw, kr)
    print(f"K {ka} {kw} {kr}: {a:.10g}, {w:.10g}, {r:.10g}; weak head {weak(-w / RHO * 3600):.10g} m")
