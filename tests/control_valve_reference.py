#!/usr/bin/env python3
# Reference solutions of ControlValves in tests/analysis_test.cpp: junction 1
# to 2 a supply branch (a head rise H0 as a static head, K 1 and a control
# valve in flow control at 60 m3/h), a lattice 2 -> 3, 2 -> 4, 3 -> 5,
# 4 -> 5 with a bridge 3 -> 4, and a return 5 -> 1; every loss K v^2 / 2g of
# the 100 mm bore; water 998.2 kg/m3. The valve's law at its set flow Qs is
# a head (adapted) plus 25 m x Q / Qs: at the set flow it throttles at most
# 25 m. H0 is the network's loss at the set flow plus the throttling needed:
# 18 m, which it holds at the set flow, and 38 m, which it cannot: its head
# then fades to nothing and the flow rises until H0 = loss + 25 m x Q / Qs.
# A supply head H0 below the loss at the set flow is too weak: the valve,
# passive, stands fully open with no drop and passes what the network gives,
# H0 = loss (no supply, no flow).
import math

RHO, G, R = 998.2, 9.80665, 0.05
QS = 60 / 3600
K_SUPPLY, K_RETURN = 1.0, 1.0
LATTICE = {"23": 2.0, "24": 3.0, "35": 4.0, "45": 1.5, "34": 5.0}


def c_of(k):  # m of head per (m3/s)^2
    return k / (R**4 * G * 2 * math.pi**2)


def flow(k, dh):
    return math.copysign(math.sqrt(abs(dh) / c_of(k)), dh)


def lattice(h3, h4):  # heads at 3 and 4 with 1 m at 2 and 0 at 5: residuals
    q = {"23": flow(LATTICE["23"], 1 - h3), "24": flow(LATTICE["24"], 1 - h4),
         "35": flow(LATTICE["35"], h3), "45": flow(LATTICE["45"], h4), "34": flow(LATTICE["34"], h3 - h4)}
    return q, (q["23"] - q["35"] - q["34"], q["24"] + q["34"] - q["45"])


def solve_lattice():  # Newton with a numerical Jacobian
    x = [0.5, 0.5]
    for _ in range(100):
        _, f = lattice(*x)
        e = 1e-9
        j = [[(lattice(x[0] + e, x[1])[1][i] - f[i]) / e, (lattice(x[0], x[1] + e)[1][i] - f[i]) / e] for i in (0, 1)]
        det = j[0][0] * j[1][1] - j[0][1] * j[1][0]
        dx = [(f[0] * j[1][1] - f[1] * j[0][1]) / det, (j[0][0] * f[1] - j[1][0] * f[0]) / det]
        x = [x[0] - dx[0], x[1] - dx[1]]
    q, _ = lattice(*x)
    total = q["23"] + q["24"]
    return {k: v / total for k, v in q.items()}, 1.0 / total**2  # split of a unit flow, head per (m3/s)^2


split, c_lattice = solve_lattice()
c_all = c_lattice + c_of(K_SUPPLY) + c_of(K_RETURN)
loss_at_set = c_all * QS**2
for needed in (18.0, 38.0):
    h0 = loss_at_set + needed
    if needed <= 25.0:
        q = QS
    else:
        lo, hi = QS, 10 * QS
        for _ in range(200):
            mid = (lo + hi) / 2
            lo, hi = (mid, hi) if h0 - c_all * mid**2 - 25 * mid / QS > 0 else (lo, mid)
        q = (lo + hi) / 2
    print(f"{needed:g} m needed: H0 {h0:.10g} m, supply {q * RHO:.10g} kg/s ({q * 3600:.8g} m3/h),",
          ", ".join(f"{k} {split[k] * q * RHO:.10g}" for k in ("23", "24", "35", "45", "34")))
for h0 in (5.0, 1.0, 0.2, 0.0):
    q = QS if h0 >= loss_at_set else math.sqrt(h0 / c_all)
    print(f"supply {h0:g} m: {q * RHO:.10g} kg/s ({q * 3600:.8g} m3/h), valve drop {h0 - c_all * q**2:.6g} m,",
          ", ".join(f"{k} {split[k] * q * RHO:.10g}" for k in ("23", "24", "35", "45", "34")))
