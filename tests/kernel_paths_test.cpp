// Every arithmetic path of the analysis gives the same bits: a meshed network
// analysed on each path the machine runs (the widest kernels, the narrow ones
// with the branch-by-branch assembly, each width of the elimination) gives
// the bits of the row-by-row elimination, with and without what the
// analysis keeps between passes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "fresh_results.h"
#include "kernel_path_param.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/gui_script.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

// A 4 x 4 grid of junctions joined by 24 branches (9 loops): a pump on the
// first, 100 and 150 mm pipes of 10 to 40 m, a half-open ball valve; water;
// reference 2 bar at junction 1.
void build_grid() {
  NEW_SYSTEM1();
  DRAWING_TOOLS.IN_CALCULATE = 0;
  auto id = [](int r, int c) { return 4 * r + c + 1; };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) add_junction(id(r, c), 10.0f * c, 10.0f * r);
  JUNCTIONS.JUNC_REF = 17;
  int serial = 0;
  auto edge = [&serial](int a, int b) {
    ++serial;
    int kind = serial == 1 ? KIND_CENTRIFUGAL_PUMP : serial == 7 ? KIND_BALL_VALVE : KIND_PIPE;
    int br = add_branch(a, b, {kind}, serial % 3 == 0 ? 100.0f : 150.0f);
    BRANCHES.IFLUID_TYPE(br) = 1;
    BRANCHES.BRANCH_DENS(br) = 998.2f;
    BRANCHES.BRANCH_VISC(br) = 1.004f;
    BRANCHES.BRANCH_CP(br) = 4.18f;
    BRANCHES.BRANCH_VAP(br) = 0.0234f;
    BRANCHES.BRANCH_ROUGH(br) = 0.046f;
    const int j = IGET_JPOS(br, 1);
    if (kind == KIND_PIPE) ELEMENTS.EL_DATA(2, j) = 10.0f * static_cast<float>(1 + serial % 4);
    if (kind == KIND_CENTRIFUGAL_PUMP) ELEMENTS.IEL_DATA(2, j) = 1;
    if (kind == KIND_BALL_VALVE) ELEMENTS.EL_DATA(9, j) = 0.5f;
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c + 1 < 4; ++c) edge(id(r, c), id(r, c + 1));
  for (int r = 0; r + 1 < 4; ++r)
    for (int c = 0; c < 4; ++c) edge(id(r, c), id(r + 1, c));
  PUMP_DATA.NPUMP = 1;
  const float flow[] = {0, 100, 200, 300}, head[] = {40, 38, 33, 25};
  for (int k = 1; k <= 4; ++k) {
    PUMP_DATA.FLOW(k, 1) = flow[k - 1];
    PUMP_DATA.HEAD(k, 1) = head[k - 1];
  }
  PFDAT.NREFPR = 1;
  PFDA3.IDRNOL(1) = 1;
  PFDA3.RNOINP(1) = 2.0f;
}

// The grid analysed on PATH: its flow and pressure bits.
std::vector<std::uint32_t> grid_bits_on(KernelPath path, bool keeping = true) {
  gui_test::reset();
  build_grid();
  FILE_TO_OPEN.STORE_FILE = test_folder() + "/grid.vlm";
  KERNEL_PATH.IFORCE = path;
  SET_KEEPING(keeping);
  KEPT_STATE.USES = 0;
  ICALCULATE();
  // Keeping nothing took no kept way: the bits below come from the other.
  EXPECT_EQ(KEPT_STATE.USES > 0, keeping) << KEPT_STATE.USES;
  SET_KEEPING(true);
  KERNEL_PATH.IFORCE = KernelPath::WIDEST;
  EXPECT_EQ(PFDAT.ICAL, 1);
  EXPECT_EQ(PFDAT.NMESH, 9);
  return analysis_result_bits();
}

}  // namespace

class KernelPaths : public OnKernelPath {};
INSTANTIATE_ON_EVERY_KERNEL_PATH(KernelPaths);

TEST_P(KernelPaths, MeshedNetworkGivesTheRowByRowBits) {
  const std::vector<std::uint32_t> reference = grid_bits_on(KernelPath::ROW_BY_ROW);
  EXPECT_EQ(grid_bits_on(GetParam()), reference);
  EXPECT_EQ(grid_bits_on(GetParam(), false), reference) << "keeping nothing between passes";
}
