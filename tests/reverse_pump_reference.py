#!/usr/bin/env python3
# Reference solutions of the reversed-pump tests in tests/analysis_test.cpp.
# A pump driven backwards resists from its shut-off head (never below
# nothing), its head rising linearly with the reverse flow, two and a half
# times as steeply as the curve falls over the last 5 % of its flow range (or
# by its mean fall, when that is steeper).
# Curves are parabolas through their points, which the four-point
# interpolation gives exactly; every loss is K v^2 / 2g of its bore; water
# 998.2 kg/m3.
import math

RHO, G = 998.2, 9.80665
RISE = 2.5


def c_of(k, d):  # m of head per (m3/s)^2
    return k / ((d / 2) ** 4 * G * 2 * math.pi**2)


class Curve:  # h = shutoff - q^2 / per (q in m3/h) through points up to last
    def __init__(self, shutoff, per, first, last):
        self.h0, self.per, self.q1, self.qn = shutoff, per, first, last

    def at(self, q):  # m3/h, inside the curve
        q = max(q, self.q1)
        return self.h0 - q * q / self.per

    def reversed(self, q):  # head against a reverse flow of magnitude q, m3/h
        hn = self.at(self.qn)
        y5 = self.at(self.qn - 0.05 * (self.qn - self.q1))
        slope = (hn - y5) / (0.05 * (self.qn - self.q1))
        fall = max(-slope, (self.h0 - hn) / (self.qn - self.q1))
        return max(self.h0, 0.0) + RISE * fall * q


def root(f, lo, hi):  # f changes sign once on [lo, hi]
    flo = f(lo)
    for _ in range(200):
        mid = (lo + hi) / 2
        if (f(mid) > 0) == (flo > 0):
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


# ReversePump (APumpDrivenBackwardsBeyondItsCurveAddsNoHead): a strong pump
# (40 m shut-off, 25 m at 600 m3/h) and a weak one (12 m shut-off, 6 m at
# 150 m3/h) in parallel from 1 to 2, each with a loss factor, and a return from
# 2 to 1, all 100 mm; the weak pump is driven backwards beyond its last point.
strong = Curve(40, 600**2 / 15, 0, 600)
weak = Curve(12, 150**2 / 6, 0, 150)
for ka, kw, kr in [(1, 5, 20), (2, 8, 20)]:
    ca, cw, cr = c_of(ka, 0.1), c_of(kw, 0.1), c_of(kr, 0.1)
    qa = lambda rise: root(lambda q: rise - (strong.at(q * 3600) - ca * q * q), 0, 1)
    qw = lambda rise: root(lambda q: weak.reversed(q * 3600) + cw * q * q - rise, 0, 5)
    rise = root(lambda r: math.sqrt(r / cr) - (qa(r) - qw(r)), 12.0, 40.0)
    a, w = qa(rise) * RHO, -qw(rise) * RHO
    print(f"K {ka} {kw} {kr}: {a:.10g}, {w:.10g}, {rise:.10g}; weak head {weak.reversed(-w / RHO * 3600):.10g} m")

# PumpStations: a sump (1) and a header (2); pump A (48 m shut-off, 1800
# m3/h^2 per m, points at 0 to 280 m3/h) with K 1 in 150 mm; pump B with K 2 in
# 100 mm; the delivery 2 -> 1 carries the lift.
A = Curve(48, 1800, 0, 280)
cA, cB = c_of(1, 0.15), c_of(2, 0.1)

# Without check valves (B: 12 m, points to 90 m3/h), delivery K 3, lift 20 m:
# A forwards, B driven backwards.
B = Curve(12, 1200, 0, 90)
cD = c_of(3, 0.15)
qa = lambda r: root(lambda q: A.at(q * 3600) - cA * q * q - r, 0, 1)
qb = lambda r: root(lambda q: B.reversed(q * 3600) + cB * q * q - r, 0, 1)
qd = lambda r: math.copysign(math.sqrt(abs(r - 20) / cD), r - 20)
r = root(lambda r: qa(r) - qb(r) - qd(r), 12.0, 48.0)
print(f"no check valves: A {qa(r) * RHO:.10g}, B {-qb(r) * RHO:.10g}, delivery {qd(r) * RHO:.10g}, rise {r:.10g} m,"
      f" B's head {B.reversed(qb(r) * 3600):.10g} m")

# Behind check valves of K 0.5 (B: 30 m, points to 150 m3/h), delivery K 1,
# lift 15 m and 0.5 bar: both forwards.
B = Curve(30, 1200, 0, 150)
cAv, cBv, cD = c_of(1.5, 0.15), c_of(2.5, 0.1), c_of(1, 0.15)
lift = 15 + 0.5e5 / (RHO * G)
qa = lambda r: root(lambda q: A.at(q * 3600) - cAv * q * q - r, 0, 1)
qb = lambda r: root(lambda q: B.at(q * 3600) - cBv * q * q - r, 0, 1)
r = root(lambda r: qa(r) + qb(r) - math.sqrt((r - lift) / cD), lift, 30.0)
print(f"parallel: A {qa(r) * RHO:.10g}, B {qb(r) * RHO:.10g}, delivery {(qa(r) + qb(r)) * RHO:.10g}")

# In series: A, then A at 1305 rpm (ratio 0.9) with a check valve of K 0.2,
# all 150 mm, delivery K 3 and the lift.
c = c_of(3.2, 0.15)
for lift in (60, 85, 86.5):
    q = root(lambda q: A.at(q * 3600) + 0.81 * A.at(q * 3600 / 0.9) - c * q * q - lift, 0, 1)
    print(f"series, lift {lift} m: {q * RHO:.10g}")

# Above the pair's 86.88 m of shut-off heads the check valve shuts (K 1e10 of
# the reverse flow); both pumps, driven backwards by its leak, resist.
CLOSED = c_of(1e10, 0.15)
for lift in (95,):
    cd = c_of(3, 0.15)
    q = root(lambda q: A.reversed(q * 3600) + 0.81 * A.reversed(q * 3600 / 0.9) + (CLOSED + cd) * q * q - lift, 0, 1)
    print(f"series, lift {lift} m: {-q * RHO:.10g}, A's head {A.reversed(q * 3600):.10g} m")

# Dead-head: A at 1450 rpm behind a swing check valve from the sump (1) to 2,
# the delivery 2 -> 1 (K 3) carrying a lift above its 48 m shut-off head, all
# 150 mm; the valve shuts and leaks back against the pump's reverse head.
# With a bypass: K 10 in 50 mm from 1 to 2 beside the pump and its valve,
# which carries the lift's backflow. In a lattice: the pump's branch into a
# lattice 2-3 (K 1), 2-4 (K 2), 3-4 (K 1), 3-5 (K 2), 4-5 (K 1), all 150 mm,
# and the delivery from 5; the leak's loss across the lattice (below 1e-9 m)
# is left out.
cd, cb, cv = c_of(3, 0.15), c_of(10, 0.05), c_of(0.5, 0.15)


def pumped(rise):  # the flow of the pump's branch at a rise of 2 over 1, m3/s
    if rise < A.h0:
        return root(lambda q: A.at(q * 3600) - cv * q * q - rise, 0, 1)
    return -root(lambda q: A.reversed(q * 3600) + CLOSED * q * q - rise, 0, 1)


for lift in (49, 55, 70, 90):
    q = root(lambda q: A.reversed(q * 3600) + (CLOSED + cd) * q * q - lift, 0, 1)
    print(f"dead-head, lift {lift} m: {-q * RHO:.10g} kg/s, rise {lift - cd * q * q:.10g} m")
    # The bypass: rise r across it (2 over 1) and across the pump's branch.
    r = root(lambda r: pumped(r) - math.sqrt(r / cb) + math.sqrt((lift - r) / cd), 0, lift)
    print(f"  with a bypass: pump {pumped(r) * RHO:.10g}, bypass {-math.sqrt(r / cb) * RHO:.10g},"
          f" delivery {-math.sqrt((lift - r) / cd) * RHO:.10g} kg/s, rise {r:.10g} m")

# ReverseFlaggedPump: the pump loop's curve (40, 38, 33, 25 m at 0, 50, 100,
# 150 m3/h, the cubic through them) reverse-flagged in a branch drawn against
# it, and a return of K 40 or K 10 in 100 mm: it runs forwards in its own
# direction, on its curve or beyond it (the line of its last 5 %).
QS, HS = (0, 50, 100, 150), (40, 38, 33, 25)


def cubic(q):
    return sum(h * math.prod((q - b) / (a - b) for b in QS if b != a) for a, h in zip(QS, HS))


slope = (25 - cubic(142.5)) / 7.5
for k in (40, 10):
    c = c_of(k, 0.1)
    head = lambda q: cubic(q) if q <= 150 else 25 + slope * (q - 150)
    q = root(lambda q: head(q * 3600) - c * q * q, 0, 1)
    print(f"reverse-flagged, return K {k}: {q * RHO:.10g} kg/s, {q * 3600:.6g} m3/h")

# LastPoint (APumpAtItsLastPointToTheToleranceIsNotBeyondIt): the same curve
# forwards against a return of K in 100 mm; the K that puts the pump at each
# flow (m3/h).
for q in (150.0005, 150.001, 151, 149.9):
    k = (cubic(q) if q <= 150 else 25 + slope * (q - 150)) / c_of(1, 0.1) / (q / 3600) ** 2
    print(f"at its last point, {q} m3/h: K {k:.9g}")
