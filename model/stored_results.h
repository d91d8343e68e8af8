// The results of the last analysis that travel in the network file: the
// counters and the results-valid flag, the reference pressures, the analysed
// branch list with its topology, and the solution. Results are indexed by list
// position ii (IREQUIRED_BRANCH) and by compact node k (NODMAP), and are valid
// only while ICAL = 1. Units: mass flow kg/s, pressures bar gauge,
// temperatures degrees C.
#pragma once

#include <cstdint>

#include "platform/arrays.h"

constexpr int MAX_MESHES = 150;
constexpr int MAX_NODES = 1000;
constexpr int MAX_REQUIRED = 1000;   // analysed branches

struct PFDAT_BLOCK {
  int NNODE = 0;    // compact nodes of the last analysis
  int NMESH = 0;    // meshes, at most MAX_MESHES
  int ICAL = 0;     // 1 = the result tables belong to the current network
  int NREFPR = 0;   // reference pressures in use
  // ANALYSIS_INPUT_DIGEST when the results were taken; not stored.
  std::uint64_t INPUT_DIGEST = 0;
  // 1 while the branch laws and node lists of the analysis that gave the
  // results are at hand (not after a file read); not stored.
  int LAWS_KEPT = 0;
  // An analysis stopped before it converged (Accept, or Halt and Abort)
  // whose flows are the results: its solves and the flow tolerance it
  // reached, %. 0 for a converged run and for results read from a file,
  // which does not say; not stored.
  int STOPPED_SOLVES = 0;
  float STOPPED_TOLERANCE = 0.0f;
};

// Reference pressures, normally one per connected system.
struct PFDA3_BLOCK {
  Array<int, 1000> IDRNOL{"IDRNOL"};    // junction id
  Array<float, 1000> RNOINP{"RNOINP"};  // gauge pressure, bar
  Array<float, 1000> RSPINP{"RSPINP"};  // surface pressure, bar
};

// The analysed branch list (by list position ii) and its topology.
struct PFDA4_BLOCK {
  int NBRANCH_REQUIRED = 0;
  Array<int, MAX_REQUIRED> IREQUIRED_BRANCH{"IREQUIRED_BRANCH"};  // branch number at ii
  Array2<int, MAX_REQUIRED, 2> IBR_CONN{"IBR_CONN"};  // ISTART, IEND junction ids
  Array2<int, MAX_REQUIRED, 2> LICON{"LICON"};        // compact nodes of the ends
  Array<int, MAX_NODES> NODMAP{"NODMAP"};             // junction id of compact node k
  // Branch law: dp(bar) = RINP(1) + RINP(2) M + RINP(3) |M| M.
  Array2<float, 3, MAX_REQUIRED> RINP{"RINP"};
};

// The solution.
struct PFDA7_BLOCK {
  Array<float, MAX_REQUIRED> Q0{"Q0"};       // mass flow of ii, kg/s, start to end
  Array<float, MAX_MESHES> QM{"QM"};         // mesh flows; every analysis starts them at 0
  Array<float, MAX_NODES> PNODE{"PNODE"};    // gauge pressure of compact node k, bar
  // Junction temperatures by junction slot: (s,1) current, (s,2) previous pass.
  Array2<float, 1000, 2> TNODE{"TNODE"};
  Array<float, 1000> DELTA_TEMP{"DELTA_TEMP"};  // across element slot j
  Array<float, 1000> T_FITT{"T_FITT"};
  Array<bool, 1000> TNODE_OK{"TNODE_OK"};       // fixed by a reference exchanger
  Array<bool, 1000> T_FITT_OK{"T_FITT_OK"};
  Array<bool, 1000> DT_FITT_OK{"DT_FITT_OK"};
};

extern PFDAT_BLOCK PFDAT;
extern PFDA3_BLOCK PFDA3;
extern PFDA4_BLOCK PFDA4;
extern PFDA7_BLOCK PFDA7;

// Marks the results out of date.
void SET_CALC_INVALID();

// The one rule of validity: the results hold while ICAL = 1 and nothing that
// the analysis reads has changed since they were taken. Every use of the
// results (drawing, saving, printing, the exchange file) asks this first.

// One number for everything an analysis reads (model/results_validity.cpp).
std::uint64_t ANALYSIS_INPUT_DIGEST();
// The results are those of the network as it now stands: called at the end
// of every analysis that leaves results, when results are read with their
// network, and by an edit that brings the results up to date itself.
void RESULTS_TAKEN();
// True when the results are valid; results of a network that has changed
// since are marked out of date here (ICAL = 0).
bool RESULTS_VALID();
