// Thermal calculation: whether the network needs one, start temperatures,
// and the pass run once per flow iteration: temperature rise of each duty
// exchanger, element properties at their mean temperatures, linked exchanger
// duties by the logarithmic mean temperature difference, and the junction
// temperatures by energy balance. Temperatures deg C, duties kW, mass flows
// kg/s, specific heat kJ/(kg K).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "model/model.h"
#include "solver/loss_internal.h"
#include "solver/solver.h"
#include "solver/thermal_internal.h"

OK_TEMPS_BLOCK OK_TEMPS;

namespace {

constexpr float T_LOWEST = -273.14f;
constexpr float T_HIGHEST = 2000.0f;
constexpr int MAX_SWEEPS = 2000;

float clamp_temperature(float t) { return std::max(T_LOWEST, std::min(t, T_HIGHEST)); }

bool is_exchanger(int j) {
  const int kind = ELEMENTS.ITYPE_EL(j);
  return is_heat_exchanger(kind);
}

int exchanger_type(int j) {
  int f[11];
  DECODE_VALVE(ELEMENTS.IEL_DATA(1, j), f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]);
  return f[10];
}

bool is_duty_exchanger(int j) { return is_exchanger(j) && exchanger_type(j) == 0; }
bool is_reference_exchanger(int j) { return is_exchanger(j) && exchanger_type(j) == 1; }

// Current temperature of a junction by id (0 deg C when it has no slot).
float junction_temperature(int id) {
  const int s = IFIND_JUNCTION_STORAGE(std::abs(id));
  return s > 0 ? PFDA7.TNODE(s, 1) : 0.0f;
}

}  // namespace

float LOG_MEAN_DIFFERENCE(float DTI, float DTO) {
  // Worked in double: near-equal differences make both the difference and
  // the logarithm of their ratio small, and single precision lost most of
  // their digits there. Within 1e-3 of each other the arithmetic mean is
  // taken, which is the logarithmic one to within a tenth of a millionth
  // (the relative gap is about r^2/12 for differences r apart) and is also
  // the limit of the formula for equal differences.
  const double a = DTI;
  const double b = DTO;
  if (std::fabs(b - a) <= 1.0e-3 * std::max(a, b)) return static_cast<float>((a + b) / 2.0);
  return static_cast<float>((b - a) / std::log(b / a));
}

void CALCULATE_FITTING_DT() {
  PFDA7.DELTA_TEMP.fill(0.0f);
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    const float q = PFDA7.Q0(ii);
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      const int j = IGET_JPOS(b, k);
      if (!is_duty_exchanger(j)) continue;
      // Counted in the element order: a heating duty raises the temperature
      // in the flow direction.
      float dt = ELEMENTS.EL_DATA(10, j) / std::max(std::fabs(q), 1.0e-4f) / ELEMENTS.ELEM_CP(j);
      if (q < 0.0f) dt = -dt;
      PFDA7.DELTA_TEMP(j) = dt;
    }
  }
}

void UPDATE_ELEMENT_PROPERTIES() {
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    float t = junction_temperature(BRANCHES.ISTART(b));
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      const int j = IGET_JPOS(b, k);
      float visc_dyn = 0.0f;
      PROPERTY(BRANCHES.IFLUID_TYPE(b) - 1, t + PFDA7.DELTA_TEMP(j) / 2.0f, ELEMENTS.ELEM_DENS(j), visc_dyn,
               ELEMENTS.ELEM_VISC(j), ELEMENTS.ELEM_CP(j), ELEMENTS.ELEM_VAP(j));
      t += PFDA7.DELTA_TEMP(j);
    }
  }
}

namespace {

// One linked pair: this exchanger j (stream 1, between TS and TO in element
// order, branch flow Q1) and its partner p.
void pair_duty(int j, int p, int pbranch, int pelem, float ts, float to, float q1) {
  const int pii = LOOKUP_BRANCH(pbranch);
  if (pii == 0) return;  // partner not analysed: no stream to exchange with
  float t1i = q1 >= 0.0f ? ts : to;
  float t1o = q1 >= 0.0f ? to : ts;
  float t2i = 0.0f, t2o = 0.0f;
  GET_HEX_TEMPERATURES(pbranch, pelem, t2i, t2o);
  if (PFDA7.Q0(pii) < 0.0f) std::swap(t2i, t2o);

  float area = 1.0f, coeff = 1.0f;
  bool counter = true;
  for (int l = 1; l <= LINKS.NLINK_DEF; ++l) {
    if (LINKS.LINK_REF(l) == ELEMENTS.IEL_DATA(4, j)) {
      area = LINKS.HEAT_AREA(l);
      coeff = LINKS.HEAT_COEFF(l);
      counter = LINKS.LINK_INVERT(l) == 1;
      break;
    }
  }
  float dti, dto;
  if (counter) {
    if (t1i <= t2i) {
      t2o = std::max(t2o, t1i + 0.09f);
      t1o = std::min(t1o, t2i - 0.11f);
    } else {
      t1o = std::max(t1o, t2i + 0.09f);
      t2o = std::min(t2o, t1i - 0.11f);
    }
    dti = std::fabs(std::max(t1o, t1i) - std::max(t2o, t2i));
    dto = std::fabs(std::min(t1o, t1i) - std::min(t2o, t2i));
  } else {
    const float tm = (t1o + t2o) / 2.0f;
    if (t1i <= t2i) {
      t1o = std::min(t1o, std::min(tm, t2i) - 0.05f);
      t2o = std::max(t2o, std::max(tm, t1i) + 0.05f);
    } else {
      t1o = std::max(t1o, std::max(tm, t2i) + 0.05f);
      t2o = std::min(t2o, std::min(tm, t1i) - 0.05f);
    }
    dti = std::fabs(std::max(t1o, t1i) - std::min(t2o, t2i));
    dto = std::fabs(std::min(t1o, t1i) - std::max(t2o, t2i));
  }
  dti = std::max(dti, 0.001f);
  dto = std::max(dto, 0.001f);
  // The link's coefficient is entered in W/(m2 K) and the duties are kW:
  // hence the division by 1000.
  const float qheat = LOG_MEAN_DIFFERENCE(dti, dto) * coeff * area / 1000.0f;
  float& duty1 = ELEMENTS.EL_DATA(10, j);
  float& duty2 = ELEMENTS.EL_DATA(10, p);
  // Relaxed by 0.1: the colder stream takes the heat.
  if (ts <= t2i) {
    duty1 = 0.9f * duty1 + 0.1f * qheat;
    duty2 = 0.9f * duty2 - 0.1f * qheat;
  } else {
    duty1 = 0.9f * duty1 - 0.1f * qheat;
    duty2 = 0.9f * duty2 + 0.1f * qheat;
  }
}

}  // namespace

void UPDATE_THERMAL_DUTIES() {
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    float ts = clamp_temperature(junction_temperature(BRANCHES.ISTART(b)));
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      const int j = IGET_JPOS(b, k);
      const float to = clamp_temperature(ts + PFDA7.DELTA_TEMP(j));
      PFDA7.DELTA_TEMP(j) = to - ts;
      if (is_duty_exchanger(j)) {
        int p = 0, pbranch = 0, pelem = 0, psystem = 0;
        FIND_MATCHING_LINK(j, p, pbranch, pelem, psystem);
        if (p > j) pair_duty(j, p, pbranch, pelem, ts, to, PFDA7.Q0(ii));
      }
      ts = to;
    }
  }
}

namespace {

// Energy leaving one branch (not a reference branch) at its downstream end,
// counted from 0 deg C, with its duties; an outlet limit holds the stream at
// the limit temperature.
float branch_energy(int ii, float t_upstream) {
  const int b = PFDA4.IREQUIRED_BRANCH(ii);
  const float q = PFDA7.Q0(ii);
  const int n = BRANCHES.NELEM(b);
  if (q == 0.0f || n < 1) return 0.0f;
  const bool forward = q > 0.0f;
  const float mag = std::fabs(q);
  const int end_slot = IGET_JPOS(b, forward ? 1 : n);
  float e = t_upstream * ELEMENTS.ELEM_CP(end_slot) * mag;
  float running = t_upstream;
  for (int step = 0; step < n; ++step) {
    const int k = forward ? step + 1 : n - step;
    const int j = IGET_JPOS(b, k);
    if (!is_duty_exchanger(j)) continue;
    const float duty = ELEMENTS.EL_DATA(10, j);
    const float cp = ELEMENTS.ELEM_CP(j);
    const float limit = ELEMENTS.EL_DATA(8, j);
    // The magnitude of the flow, on a branch drawn against its flow too: with
    // the signed flow a cooler's step there comes out as a rise, and a
    // limited cooler would pass its limit.
    const float dt = mag > 1.0e-8f ? duty / mag / cp : 0.0f;
    if (mag > 1.0e-8f && std::fabs(limit) > 1.0e-6f) {
      const float end = duty <= 0.0f ? std::max(running + dt, limit) : std::min(running + dt, limit);
      e += cp * mag * (end - running);
      running = end;
    } else {
      e += duty;
      running += dt;
    }
  }
  return e;
}

}  // namespace

void CALCHEAT() {
  const int nbr = PFDA4.NBRANCH_REQUIRED;
  const int nnode = PFDAT.NNODE;
  bool from_reference[MAX_REQUIRED + 1];
  int storage[MAX_NODES + 1];
  int first[MAX_NODES + 2], incident[2 * MAX_REQUIRED];

  // 1. No energy yet.
  for (int ii = 1; ii <= nbr; ++ii) {
    BRANCHES.BRANCH_ENERGY(PFDA4.IREQUIRED_BRANCH(ii)) = 0.0f;
    from_reference[ii] = false;
  }
  // 2. Branches whose outlet temperature is held by a reference exchanger.
  for (int ii = 1; ii <= nbr; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    const float q = PFDA7.Q0(ii);
    int kref = 0;
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
      if (is_reference_exchanger(IGET_JPOS(b, k)) && (q >= 0.0f || kref == 0)) kref = k;
    }
    if (kref == 0) continue;
    const int j = IGET_JPOS(b, kref);
    float e;
    if (q >= 0.0f) {
      e = ELEMENTS.EL_DATA(10, j) * ELEMENTS.ELEM_CP(j) * q;
      for (int k = kref + 1; k <= BRANCHES.NELEM(b); ++k) {
        const int jj = IGET_JPOS(b, k);
        if (is_duty_exchanger(jj)) e += ELEMENTS.EL_DATA(10, jj);
      }
    } else {
      e = -(ELEMENTS.EL_DATA(10, j) * ELEMENTS.ELEM_CP(j) * q);
      for (int k = 1; k < kref; ++k) {
        const int jj = IGET_JPOS(b, k);
        if (is_duty_exchanger(jj)) e += ELEMENTS.EL_DATA(10, jj);
      }
    }
    BRANCHES.BRANCH_ENERGY(b) = e;
    from_reference[ii] = true;
  }

  // The branches at each solver node, and the node's junction slot.
  std::fill(first, first + nnode + 2, 0);
  for (int ii = 1; ii <= nbr; ++ii) {
    ++first[PFDA4.LICON(ii, 1) + 1];
    ++first[PFDA4.LICON(ii, 2) + 1];
  }
  for (int n = 1; n <= nnode; ++n) first[n + 1] += first[n];
  {
    int fill_at[MAX_NODES + 2];
    for (int n = 0; n < nnode + 2; ++n) fill_at[n] = first[n];
    for (int ii = 1; ii <= nbr; ++ii) {
      incident[fill_at[PFDA4.LICON(ii, 1)]++] = ii;
      incident[fill_at[PFDA4.LICON(ii, 2)]++] = ii;
    }
  }
  for (int n = 1; n <= nnode; ++n) storage[n] = IFIND_JUNCTION_STORAGE(PFDA4.NODMAP(n));
  auto node_temperature = [&](int n) { return storage[n] > 0 ? PFDA7.TNODE(storage[n], 1) : 0.0f; };

  // 3. Sweeps of the energy balance.
  for (int sweep = 1; sweep <= MAX_SWEEPS; ++sweep) {
    for (int ii = 1; ii <= nbr; ++ii) {
      if (from_reference[ii]) continue;
      const int upstream = PFDA7.Q0(ii) >= 0.0f ? PFDA4.LICON(ii, 1) : PFDA4.LICON(ii, 2);
      BRANCHES.BRANCH_ENERGY(PFDA4.IREQUIRED_BRANCH(ii)) = branch_energy(ii, node_temperature(upstream));
    }
    int settled = 0;
    for (int n = 1; n <= nnode; ++n) {
      const int s = storage[n];
      if (s < 1 || PFDA7.TNODE_OK(s)) continue;
      float energy = 0.0f;
      float capacity = 0.0f;
      bool inflow = false;
      for (int p = first[n]; p < first[n + 1]; ++p) {
        const int ii = incident[p];
        int in_out = 0;
        BRANCH_INTO_NODE(PFDA4.NODMAP(n), ii, in_out);
        if (in_out != 1) continue;
        const int b = PFDA4.IREQUIRED_BRANCH(ii);
        const bool at_start = PFDA4.LICON(ii, 1) == n;
        const int j = IGET_JPOS(b, at_start ? 1 : BRANCHES.NELEM(b));
        energy += BRANCHES.BRANCH_ENERGY(b);
        capacity += std::fabs(PFDA7.Q0(ii)) * ELEMENTS.ELEM_CP(j);
        inflow = true;
      }
      if (!inflow || !(capacity > 0.0f)) continue;
      const float told = PFDA7.TNODE(s, 1);
      const float tnew = energy / capacity;
      if (energy > 0.0f && std::fabs(1.0f - (told + 273.15f) / (tnew + 273.15f)) < TEMPERATURE_SETTLED) ++settled;
      PFDA7.TNODE(s, 1) = clamp_temperature(tnew);
    }
    if (settled + OK_TEMPS.NOK >= nnode) break;
  }
  // 4. Copies for a sorted listing.
  for (int n = 1; n <= nnode; ++n) {
    SORTNG.ID(n) = PFDA4.NODMAP(n);
    SORTNG.VAL2(n) = node_temperature(n);
  }
}

void TEMPERATURE_ERROR(float& TEMP_ERR) {
  TEMP_ERR = 0.0f;
  for (int n = 1; n <= PFDAT.NNODE; ++n) {
    const int s = IFIND_JUNCTION_STORAGE(PFDA4.NODMAP(n));
    if (s > 0) TEMP_ERR = std::max(TEMP_ERR, std::fabs(PFDA7.TNODE(s, 2) - PFDA7.TNODE(s, 1)));
  }
}

void COPY_TEMPERATURES() {
  for (int s = 1; s <= MAX_JUNCTIONS; ++s) PFDA7.TNODE(s, 2) = PFDA7.TNODE(s, 1);
}

int IFIND_JUNCTION_STORAGE(int ID) {
  for (int s = 1; s <= JUNCTIONS.NJUNCTION; ++s) {
    if (JUNCTIONS.JUNC(s).id == ID) return s;
  }
  return 0;
}

void COUNT_NODE_USE(int ID, int& N) {
  N = 0;
  const int id = std::abs(ID);
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    if (std::abs(PFDA4.IBR_CONN(ii, 1)) == id || std::abs(PFDA4.IBR_CONN(ii, 2)) == id) ++N;
  }
}

void BRANCH_INTO_NODE(int ID_NODE, int ID_BRANCH, int& IN_OUT) {
  IN_OUT = 0;
  const int id = std::abs(ID_NODE);
  const float q = PFDA7.Q0(ID_BRANCH);
  if (q == 0.0f) return;
  const bool at_start = std::abs(PFDA4.IBR_CONN(ID_BRANCH, 1)) == id;
  const bool at_end = std::abs(PFDA4.IBR_CONN(ID_BRANCH, 2)) == id;
  if (at_end) {
    IN_OUT = q > 0.0f ? 1 : -1;
  } else if (at_start) {
    IN_OUT = q < 0.0f ? 1 : -1;
  }
}

void FIND_BRANCH_ATTACHED(int ID, int IBR_START, int& IFOUND, int& IFOUND2, int& JEND_POS) {
  IFOUND = 0;
  IFOUND2 = 0;
  JEND_POS = 0;
  const int id = std::abs(ID);
  for (int ii = std::max(IBR_START, 1); ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const bool at_start = std::abs(PFDA4.IBR_CONN(ii, 1)) == id;
    if (!at_start && std::abs(PFDA4.IBR_CONN(ii, 2)) != id) continue;
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    IFOUND = ii;
    IFOUND2 = b;
    JEND_POS = IGET_JPOS(b, at_start ? 1 : BRANCHES.NELEM(b));
    return;
  }
}

void GET_HEX_TEMPERATURES(int IBRANCH, int IELEM, float& TEMP_IN, float& TEMP_OUT) {
  TEMP_IN = junction_temperature(BRANCHES.ISTART(IBRANCH));
  TEMP_OUT = TEMP_IN;
  for (int k = 1; k <= IELEM; ++k) TEMP_OUT += PFDA7.DELTA_TEMP(IGET_JPOS(IBRANCH, k));
  TEMP_IN = clamp_temperature(TEMP_IN);
  TEMP_OUT = clamp_temperature(TEMP_OUT);
}

int LOOKUP_BRANCH(int I) {
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    if (PFDA4.IREQUIRED_BRANCH(ii) == I) return ii;
  }
  return 0;
}

namespace {

// FIND_SYSTEM_NUMBER's answer for a junction (the labels as they stand): the
// system of the first branch with an end there, or 0. Indexed once, instead
// of one sweep over the branches per question.
class SystemsAtJunctions {
 public:
  // Each branch end as (junction, branch), sorted: a junction's first pair
  // holds its lowest branch.
  SystemsAtJunctions() {
    ends_.reserve(2 * MAX_BRANCHES);
    for (int i = 1; i <= BRANCHES.NBRANCH; ++i) {  // ISTART(i) stops a count beyond the table
      ends_.emplace_back(std::abs(BRANCHES.ISTART(i)), i);
      ends_.emplace_back(std::abs(BRANCHES.IEND(i)), i);
    }
    std::sort(ends_.begin(), ends_.end());
  }
  int system_at(int node) const {
    const std::pair<int, int> key{std::abs(node), INT_MIN};
    const auto at = std::lower_bound(ends_.begin(), ends_.end(), key);
    return at == ends_.end() || at->first != key.first ? 0 : SYSTEM_LINKS.LNKC(at->second);
  }

 private:
  std::vector<std::pair<int, int>> ends_;
};

}  // namespace

void FIND_ACTIVE_HEX(int& IERROR) {
  IERROR = 0;
  THERMAL.THERMAL_REQUIRED = false;
  bool has_duty[MAX_BRANCHES + 1];
  bool has_reference[MAX_BRANCHES + 1];
  int system_of[MAX_REQUIRED + 1];
  std::fill(has_duty, has_duty + MAX_BRANCHES + 1, false);
  std::fill(has_reference, has_reference + MAX_BRANCHES + 1, false);

  int build = 1;
  int nsys = 0;
  const SystemsAtJunctions systems;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    // The first question labels the systems; the rest read the labels.
    if (build == 1)
      FIND_SYSTEM_NUMBER(BRANCHES.ISTART(b), system_of[ii], build, nsys);
    else
      system_of[ii] = systems.system_at(BRANCHES.ISTART(b));
    float visc_dyn = 0.0f;
    PROPERTY(BRANCHES.IFLUID_TYPE(b) - 1, BRANCHES.BRANCH_TEMP(b), BRANCHES.BRANCH_DENS(b), visc_dyn,
             BRANCHES.BRANCH_VISC(b), BRANCHES.BRANCH_CP(b), BRANCHES.BRANCH_VAP(b));
  }
  // Repeated once per system so that a reference travels along chains of
  // linked pairs.
  for (int round = 1; round <= nsys; ++round) {
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
      const int b = PFDA4.IREQUIRED_BRANCH(ii);
      const int sys = system_of[ii];
      for (int k = 1; k <= BRANCHES.NELEM(b); ++k) {
        const int j = IGET_JPOS(b, k);
        if (is_duty_exchanger(j)) {
          int p = 0, pbranch = 0, pelem = 0, psys = 0;
          FIND_MATCHING_LINK(j, p, pbranch, pelem, psys);
          if (p != 0) {
            // The partner's system from the labels built above.
            psys = systems.system_at(BRANCHES.ISTART(pbranch));
          }
          if (p == 0) {
            if (std::fabs(ELEMENTS.EL_DATA(10, j)) > 1.0e-6f) {
              THERMAL.THERMAL_REQUIRED = true;
              has_duty[sys] = true;
            }
          } else {
            THERMAL.THERMAL_REQUIRED = true;
            has_duty[sys] = true;
            if (psys >= 0 && psys <= MAX_BRANCHES) {
              const bool either = has_reference[sys] || has_reference[psys];
              has_reference[sys] = either;
              has_reference[psys] = either;
            }
          }
        } else if (is_reference_exchanger(j)) {
          has_reference[sys] = true;
          for (int bb = 1; bb <= BRANCHES.NBRANCH; ++bb) {
            if (SYSTEM_LINKS.LNKC(bb) != sys) continue;
            float vd = 0.0f;
            PROPERTY(BRANCHES.IFLUID_TYPE(bb) - 1, ELEMENTS.EL_DATA(10, j), BRANCHES.BRANCH_DENS(bb), vd,
                     BRANCHES.BRANCH_VISC(bb), BRANCHES.BRANCH_CP(bb), BRANCHES.BRANCH_VAP(bb));
          }
        }
      }
    }
  }
  if (DRAWING_TOOLS.ITHERM_REQ == 1) THERMAL.THERMAL_REQUIRED = false;
  if (!THERMAL.THERMAL_REQUIRED) return;
  for (int s = 1; s <= nsys; ++s) {
    if (has_duty[s] && !has_reference[s]) {
      IERROR += 1;
      LOG_FMT("(A,I3,A)", {"System", s, ", thermal duty defined but no reference temperature defined."});
    }
  }
}

void SET_START_TEMPERATURES() {
  // Reset by every analysis: one without a thermal calculation saves the
  // temperatures of a fresh start, not those an earlier network left.
  OK_TEMPS.NOK = 0;
  PFDA7.TNODE.fill(0.0f);
  PFDA7.TNODE_OK.fill(false);
  PFDA7.T_FITT_OK.fill(false);
  if (!THERMAL.THERMAL_REQUIRED) return;
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    const float t = BRANCHES.BRANCH_TEMP(b);
    for (int id : {BRANCHES.ISTART(b), BRANCHES.IEND(b)}) {
      const int s = IFIND_JUNCTION_STORAGE(std::abs(id));
      if (s > 0) PFDA7.TNODE(s, 1) = t;
    }
    for (int k = 1; k <= BRANCHES.NELEM(b); ++k) PFDA7.T_FITT(IGET_JPOS(b, k)) = t;
  }
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) {
    const int b = PFDA4.IREQUIRED_BRANCH(ii);
    const int n = BRANCHES.NELEM(b);
    for (int k = 1; k <= n; ++k) {
      const int j = IGET_JPOS(b, k);
      if (!is_reference_exchanger(j)) continue;
      const float t = ELEMENTS.EL_DATA(10, j);
      if (k < n) {
        PFDA7.T_FITT(j + 1) = t;
        PFDA7.T_FITT_OK(j + 1) = true;
        continue;
      }
      const int end = std::abs(BRANCHES.IEND(b));
      int meeting = 0;
      COUNT_NODE_USE(end, meeting);
      if (meeting != 2) continue;
      const int s = IFIND_JUNCTION_STORAGE(end);
      if (s < 1) continue;
      PFDA7.TNODE(s, 1) = t;
      if (!PFDA7.TNODE_OK(s)) OK_TEMPS.NOK += 1;
      PFDA7.TNODE_OK(s) = true;
      for (int kk = 1; kk <= PFDA4.NBRANCH_REQUIRED; ++kk) {
        const int bb = PFDA4.IREQUIRED_BRANCH(kk);
        if (std::abs(BRANCHES.ISTART(bb)) != end || BRANCHES.NELEM(bb) < 1) continue;
        const int first = IGET_JPOS(bb, 1);
        PFDA7.T_FITT(first) = t;
        PFDA7.T_FITT_OK(first) = true;
      }
    }
  }
}

void THERMAL_CALC(float& TEMP_ERR) {
  TEMP_ERR = 0.0f;
  if (!THERMAL.THERMAL_REQUIRED) return;
  if (FLOW_TOLERANCE.ITOL_SWITCH != 1 || FLOW_TOLERANCE.ITOL_SWITCH2 != 1) return;
  FORGET_BRANCH_LAWS();  // fluid properties and openings follow the temperatures
  CALCULATE_FITTING_DT();
  UPDATE_ELEMENT_PROPERTIES();
  UPDATE_THERMAL_DUTIES();
  CALCHEAT();
  int nout = 0;
  UPDATE_LINK_ALL(false, 1, nout);
  TEMPERATURE_ERROR(TEMP_ERR);
  COPY_TEMPERATURES();
}
