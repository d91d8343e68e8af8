#!/usr/bin/env python3
# Reference solutions of the two-pump table of tests/analysis_test.cpp
# (TwoPumps): two centrifugal pumps, each behind a check valve, in parallel
# from junction 1 to 2, into a common path back to 1 of loss factor KC + KR
# (velocity heads of the 100 mm bore) and static lift L. Pump head
# H0 - a Q^2 (Q in m3/h, a from the head at 150 m3/h); each element loses
# K v^2 / 2g; water 998.2 kg/m3. A pump that cannot reach the head rise is
# held by its shut check valve (K 1e10): its branch leaks backwards against
# the pump's shut-off head. Bisection on the head rise of the pumps.
import math

RHO, G, R = 998.2, 9.80665, 0.05


def c_of(k):  # m of head per (m3/s)^2
    return k / (R**4 * G * 2 * math.pi**2)


def pump_q(h0, h150, kcv, rise):
    if rise >= h0:
        return -math.sqrt((rise - h0) / c_of(1e10))  # the leak of the shut valve
    a = (h0 - h150) / 150.0**2
    return math.sqrt((h0 - rise) / (a * 3600**2 + c_of(kcv)))


def solve(pa, pb, k, lift):
    f = lambda rise: pump_q(*pa, rise) + pump_q(*pb, rise) - math.sqrt(max(rise - lift, 0) / c_of(k))
    lo, hi = lift, max(pa[0], pb[0])
    for _ in range(200):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if f(mid) > 0 else (lo, mid)
    rise = (lo + hi) / 2
    return pump_q(*pa, rise) * RHO, pump_q(*pb, rise) * RHO, rise


# name, junctions on the path (2 closed, 3 via the common line), KC, KR, L,
# pump A (H0, H150, K of its check valve), pump B.
CASES = [
    ("lift_equal_valves", 3, 3.0, 0.5, 20.0, (40, 25, 2.0), (35, 20, 2.0)),
    ("lift_unequal_valves", 3, 3.0, 0.5, 20.0, (40, 25, 1.5), (38, 22, 3.0)),
    ("lift_steep_pump", 3, 3.0, 0.5, 20.0, (45, 30, 2.0), (36, 24, 1.0)),
    ("line_equal_valves", 3, 6.0, 0.5, 0.0, (40, 25, 2.0), (35, 20, 2.0)),
    ("line_unequal_valves", 3, 6.0, 0.5, 0.0, (40, 25, 1.5), (38, 22, 3.0)),
    ("line_steep_pump", 3, 6.0, 0.5, 0.0, (45, 30, 2.0), (36, 24, 1.0)),
    ("closed_equal_valves", 2, 9.0, 0.0, 0.0, (40, 25, 2.0), (35, 20, 2.0)),
    ("closed_unequal_valves", 2, 9.0, 0.0, 0.0, (40, 25, 1.5), (38, 22, 3.0)),
    ("closed_steep_pump", 2, 9.0, 0.0, 0.0, (45, 30, 2.0), (36, 24, 1.0)),
    # Networks where one pump runs slowly near its shut-off head: the
    # iteration's reverse ramp of the check valves once left it shut.
    ("lift_slow_pump_b", 3, 7.38, 0.35, 21.2, (49.0, 31.6, 3.79), (37.3, 24.9, 1.95)),
    ("lift_slow_pump_a", 3, 10.93, 0.92, 12.5, (34.0, 19.8, 2.28), (40.2, 29.8, 1.37)),
    ("line_slow_pump_b", 3, 11.34, 0.53, 0.0, (49.6, 34.6, 0.96), (37.0, 24.6, 0.55)),
    ("line_steep_pumps", 3, 10.63, 0.07, 0.0, (33.7, 25.9, 0.81), (35.4, 17.9, 1.41)),
    ("closed_steep_pumps", 2, 8.29, 0.0, 0.0, (39.1, 19.8, 0.99), (46.6, 26.6, 0.66)),
    # The same with a lift of 19 to 32 m: here the reverse flows the pumps
    # start with are within their curves.
    ("lift_slow_pump_b_24m", 3, 7.51, 0.14, 24.6, (46.8, 28.6, 3.54), (36.8, 21.6, 2.61)),
    ("lift_slow_pump_a_19m", 3, 4.52, 0.15, 19.0, (31.1, 15.6, 1.77), (33.0, 17.5, 0.59)),
    ("lift_both_slow_32m", 3, 11.14, 0.79, 32.3, (48.3, 33.3, 1.32), (48.9, 24.8, 2.16)),
    # Pump B cannot reach the head rise: its check valve holds it shut.
    ("lift_weak_pump_shut", 3, 3.0, 0.5, 20.0, (40, 25, 2.0), (18, 10, 2.0)),
]
for name, lines, kc, kr, lift, pa, pb in CASES:
    qa, qb, rise = solve(pa, pb, kc + kr, lift)
    print(f"{name}: {qa:.10g}, {qb:.10g}, {rise:.10g}")
