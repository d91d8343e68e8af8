// velmor-bench: the whole analysis of a network at the program's capacities,
// 1000 branches (pipes with bends, some valves, one centrifugal pump) with
// 851 junctions and so 150 loops, on the offscreen platform; and on the same
// network with its results the plan redraw, the file's open and save, and
// the printed report with its list file. With --redraw-pictures=DIR it
// writes the redraw's pictures instead, to compare two builds; with
// --write-network=FILE it saves the network, not analysed, to FILE.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/drawing.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"
#include "platform/gui_script.h"
#include "results/results.h"
#include "solver/solver.h"
#include "solver/solver_tables.h"

namespace {

int add_junction(int id, float x, float y) {
  int s = ++JUNCTIONS.NJUNCTION;
  JUNCTIONS.JUNC(s).id = id;
  JUNCTIONS.JUNC(s).x = x;
  JUNCTIONS.JUNC(s).y = y;
  JUNCTIONS.JUNC(s).xyz(1) = UNPLACED_3D;
  return s;
}

void add_branch(int start, int end, int kind, float dia_mm, int serial) {
  int b = ++BRANCHES.NBRANCH;
  BRANCHES.ISTART(b) = start;
  BRANCHES.IEND(b) = end;
  BRANCHES.BRANCH_DIA(b) = dia_mm;
  BRANCHES.BRANCH_ROUGH(b) = 0.046f;
  BRANCHES.IFLUID_TYPE(b) = 1;
  BRANCHES.BRANCH_DENS(b) = 998.2f;
  BRANCHES.BRANCH_VISC(b) = 1.004f;
  BRANCHES.BRANCH_CP(b) = 4.18f;
  BRANCHES.BRANCH_VAP(b) = 0.0234f;
  BRANCHES.BRANCH_TEMP(b) = 20.0f;
  BRANCHES.NELEM(b) = 1;
  BRANCHES.IELEM_POS(b) = b;
  BRANCHES.IELEM_POS(b + 1) = b + 1;
  int j = b;
  ELEMENTS.ITYPE_EL(j) = kind;
  for (int i = 1; i <= 11; ++i) ELEMENTS.EL_DATA(i, j) = 0.0f;
  for (int i = 1; i <= 7; ++i) ELEMENTS.IEL_DATA(i, j) = 0;
  ELEMENTS.EL_DATA(9, j) = 1.0f;
  ELEMENTS.IEL_DATA(1, j) = 1;
  if (kind == KIND_PIPE) {
    ELEMENTS.EL_DATA(2, j) = 5.0f + static_cast<float>(serial % 10) * 5.0f;
    ELEMENTS.EL_DATA(5, j) = 1.5f;
    ELEMENTS.IEL_DATA(6, j) = 1 + serial % 2;
    ELEMENTS.IEL_DATA(7, j) = serial % 3 == 0 ? 1 : 0;
  } else if (kind == KIND_CENTRIFUGAL_PUMP) {
    ELEMENTS.IEL_DATA(2, j) = 1;
  } else {
    ELEMENTS.EL_DATA(9, j) = serial % 2 == 0 ? 1.0f : 0.6f;
  }
}

// An 11 x 16 grid of junctions whose 325 edges are chains of three or four
// branches: 1000 branches, 851 junctions, 150 loops.
void build_capacity_network() {
  NEW_SYSTEM1();
  const int rows = 11, cols = 16;
  auto grid_id = [cols](int r, int c) { return r * cols + c + 1; };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) add_junction(grid_id(r, c), 6.0f * c, 6.0f * r);
  int next_id = rows * cols + 1;
  int edge = 0, serial = 0;
  auto chain = [&](int a, int b, float xa, float ya, float xb, float yb) {
    int pieces = edge < 25 ? 4 : 3;
    ++edge;
    int from = a;
    for (int k = 1; k <= pieces; ++k) {
      int to = b;
      if (k < pieces) {
        to = next_id++;
        float t = static_cast<float>(k) / static_cast<float>(pieces);
        add_junction(to, xa + t * (xb - xa), ya + t * (yb - ya));
      }
      ++serial;
      int kind = serial == 1 ? KIND_CENTRIFUGAL_PUMP : serial % 7 == 0 ? KIND_BALL_VALVE : KIND_PIPE;
      add_branch(from, to, kind, serial % 5 == 0 ? 100.0f : 150.0f, serial);
      from = to;
    }
  };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c + 1 < cols; ++c)
      chain(grid_id(r, c), grid_id(r, c + 1), 6.0f * c, 6.0f * r, 6.0f * (c + 1), 6.0f * r);
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c < cols; ++c)
      chain(grid_id(r, c), grid_id(r + 1, c), 6.0f * c, 6.0f * r, 6.0f * c, 6.0f * (r + 1));
  JUNCTIONS.JUNC_REF = next_id;

  PUMP_DATA.NPUMP = 1;
  const float flow[] = {0.0f, 100.0f, 200.0f, 300.0f, 400.0f}, head[] = {60.0f, 58.0f, 54.0f, 47.0f, 38.0f};
  for (int i = 1; i <= 5; ++i) {
    PUMP_DATA.FLOW(i, 1) = flow[i - 1];
    PUMP_DATA.HEAD(i, 1) = head[i - 1];
  }
  PUMP_DATA.PUMP_SPEED_STORE(1) = 1450.0f;
  PFDAT.NREFPR = 1;
  PFDA3.IDRNOL(1) = 1;
  PFDA3.RNOINP(1) = 2.0f;
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "velmor-bench";
  std::filesystem::create_directories(folder);
  FILE_TO_OPEN.STORE_FILE = (folder / "capacity.vlm").string();
}

void BM_AnalyseCapacityNetwork(benchmark::State& state) {
  build_capacity_network();
  ICALCULATE();  // every analysis starts from no flows; this one warms the process
  long iterations = 0;
  for (auto _ : state) {
    ICALCULATE();
    iterations += LAST_FLOW_ITERATIONS();
  }
  if (PFDAT.ICAL != 1 || PFDAT.NMESH != 150) state.SkipWithError("the capacity network did not solve");
  double per_run = static_cast<double>(iterations) / static_cast<double>(state.iterations());
  state.counters["flow_iterations"] = per_run;
  state.counters["time_per_flow_iteration"] =
      benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnalyseCapacityNetwork)->Unit(benchmark::kMillisecond);

// The flow iteration alone (start flows and CALCFL) on the topology the
// analysis left: the cost of one iteration without the set-up.
void BM_FlowIterationCapacityNetwork(benchmark::State& state) {
  build_capacity_network();
  ICALCULATE();
  long iterations = 0;
  for (auto _ : state) {
    FLOWS();
    iterations += LAST_FLOW_ITERATIONS();
  }
  state.counters["flow_iterations"] = static_cast<double>(iterations) / static_cast<double>(state.iterations());
  state.counters["time_per_flow_iteration"] =
      benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlowIterationCapacityNetwork)->Unit(benchmark::kMillisecond);

// One linearisation of every branch of the same network as the flow
// iteration does it (the friction factors prepared for all pipes, then each
// branch law, the laws held as the run holds them), at flows that differ
// from one round to the next (as in the first iterations of a run).
void BM_BranchLawsCapacityNetwork(benchmark::State& state) {
  build_capacity_network();
  ICALCULATE();
  static float flows[MAX_REQUIRED + 1];
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) flows[ii] = PFDA7.Q0(ii);
  long round = 0;
  HOLD_BRANCH_LAWS(true);
  for (auto _ : state) {
    float scale = 1.0f + 1e-3f * static_cast<float>(round++ % 2);
    for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) PFDA7.Q0(ii) = scale * flows[ii];
    FORGET_TEE_LAWS();
    LINEARISE_BRANCH_LAWS(false);
    benchmark::ClobberMemory();
  }
  HOLD_BRANCH_LAWS(false);
  for (int ii = 1; ii <= PFDA4.NBRANCH_REQUIRED; ++ii) PFDA7.Q0(ii) = flows[ii];
}
BENCHMARK(BM_BranchLawsCapacityNetwork)->Unit(benchmark::kMicrosecond);

// The capacity network with its results, for what comes after an analysis.
bool analysed_capacity_network(benchmark::State& state) {
  build_capacity_network();
  ICALCULATE();
  if (PFDAT.ICAL != 1) {
    state.SkipWithError("the capacity network did not solve");
    return false;
  }
  return true;
}

// Graph window 1 as the main window lays it out on a 1920 x 1080 screen
// with a 40-pixel task bar, in a window left open while the benchmark that
// opened it runs; the view fitted to the network as autoscale does. Closing
// it puts the graphics state back as it was, so that no later benchmark
// draws into it (an analysis draws its results where a window is open).
class PlanWindow {
 public:
  PlanWindow() {
    const MAIN_WINDOW_GEOMETRY g = MAIN_WINDOW_SIZE(1920, 1080, 1920, 1040, gui::system_font_height(), 0);
    gui::Window w;
    w.caption("Network").leave_open(host_);
    SET_GRAPH_WINDOW_HOST(w);
    PREPARE_GRAPH_WINDOW(1);
    SET_NEW_LINE_REQ(-1);
    const float mm_x = 100.0f, mm_y = mm_x * static_cast<float>(g.YRES) / static_cast<float>(g.XRES);
    SET_WINDOWS_SIZE(g.XRES, g.YRES, mm_x, mm_y, 0);
    GSLINI(900000, 0);
    SELECT_GRAPH_WINDOW(1);
    w.show();
  }
  ~PlanWindow() {
    host_ = 0;
    gui::window_update(host_);
    RESET_GRAPHICS_TABLES();
  }
  PlanWindow(const PlanWindow&) = delete;
  PlanWindow& operator=(const PlanWindow&) = delete;

 private:
  static inline int host_ = 0;  // bound to the window: outlives it
};

// A full redraw of the plan view with junction and branch numbers, branch
// diameters and junction pressures, repeated at the same view (as an expose
// or a Calculate that changed no label redraws it). With FIRST each redraw
// is the first at its view: no label's pixels are kept from the one before.
void redraw_capacity_network(benchmark::State& state, bool first) {
  if (!analysed_capacity_network(state)) return;
  const PlanWindow window;
  float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
  DRAW_EXTENTS(x1, x2, y1, y2);
  CANCEL();
  CENTR2(x1, x2, y1, y2, 0);
  DRAWING_TOOLS.IDRAW_MODE = 0;
  DRAWING_TOOLS.IJUNC_NUM = 1;
  DRAWING_TOOLS.IBRANCH_NUM = 1;
  DRAWING_TOOLS.IBRANCH_DIAM = 1;
  DRAWING_TOOLS.IJUNC_PRES = 1;
  for (auto _ : state) {
    if (first) {
      // What the last redraw kept is forgotten without the clock: a redraw
      // at a new view only adds.
      state.PauseTiming();
      FORGET_LABEL_PIXELS();
      state.ResumeTiming();
    }
    DRAW();
  }
}

void BM_RedrawCapacityNetwork(benchmark::State& state) { redraw_capacity_network(state, false); }
BENCHMARK(BM_RedrawCapacityNetwork)->Unit(benchmark::kMillisecond);

void BM_FirstRedrawCapacityNetwork(benchmark::State& state) { redraw_capacity_network(state, true); }
BENCHMARK(BM_FirstRedrawCapacityNetwork)->Unit(benchmark::kMillisecond);

// Every label drawn stroke by stroke, its pixels not kept.
void BM_UnkeptRedrawCapacityNetwork(benchmark::State& state) {
  LABEL_DRAWING.KEEP_PIXELS = false;
  redraw_capacity_network(state, false);
  LABEL_DRAWING.KEEP_PIXELS = true;
}
BENCHMARK(BM_UnkeptRedrawCapacityNetwork)->Unit(benchmark::kMillisecond);

// The same, point by point through the kernel's clipping as any line.
void BM_PointwiseRedrawCapacityNetwork(benchmark::State& state) {
  LABEL_DRAWING.KEEP_PIXELS = LABEL_DRAWING.WHOLE_RUNS = false;
  redraw_capacity_network(state, false);
  LABEL_DRAWING.KEEP_PIXELS = LABEL_DRAWING.WHOLE_RUNS = true;
}
BENCHMARK(BM_PointwiseRedrawCapacityNetwork)->Unit(benchmark::kMillisecond);

// Repeated, with every filled polygon (the flow arrows) sent to the painter.
void BM_PaintedPolygonsRedrawCapacityNetwork(benchmark::State& state) {
  gui::keep_polygon_shapes(false);
  redraw_capacity_network(state, false);
  gui::keep_polygon_shapes(true);
}
BENCHMARK(BM_PaintedPolygonsRedrawCapacityNetwork)->Unit(benchmark::kMillisecond);

// The region's picture as a binary PPM file.
bool write_picture(const std::filesystem::path& file) {
  const gui_test::Image im = gui_test::region_image(1);
  std::FILE* f = std::fopen(file.string().c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", im.width, im.height);
  for (std::uint32_t p : im.pixels) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, f);
  }
  return std::fclose(f) == 0;
}

// --redraw-pictures=DIR: the pictures of the redraw above and of a few other
// views of the same network, to compare two builds pixel for pixel.
int write_redraw_pictures(const std::filesystem::path& dir) {
  build_capacity_network();
  ICALCULATE();
  if (PFDAT.ICAL != 1) return 1;
  const PlanWindow window;
  std::filesystem::create_directories(dir);
  float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
  DRAW_EXTENTS(x1, x2, y1, y2);
  const float w = x2 - x1, h = y2 - y1;
  struct View {
    const char* name;
    float left, right, bottom, top;  // fractions of the extents
    int labels, width;
  };
  const View views[] = {
      {"fitted", 0.0f, 1.0f, 0.0f, 1.0f, 1, 1},        {"zoom4", 0.375f, 0.625f, 0.375f, 0.625f, 1, 1},
      {"zoom12", 0.61f, 0.69f, 0.13f, 0.21f, 1, 1},    {"corner", -0.3f, 0.2f, 0.8f, 1.3f, 1, 1},
      {"no-labels", 0.0f, 1.0f, 0.0f, 1.0f, 0, 1},     {"width2", 0.2f, 0.6f, 0.2f, 0.6f, 1, 2},
  };
  int failed = 0;
  for (const View& v : views) {
    CANCEL();
    CENTR2(x1 + v.left * w, x1 + v.right * w, y1 + v.bottom * h, y1 + v.top * h, 0);
    DRAWING_TOOLS.IDRAW_MODE = 0;
    DRAWING_TOOLS.IJUNC_NUM = DRAWING_TOOLS.IBRANCH_NUM = v.labels;
    DRAWING_TOOLS.IBRANCH_DIAM = DRAWING_TOOLS.IJUNC_PRES = v.labels;
    SET_LINE_WIDTH(v.width);
    DRAW();
    if (!write_picture(dir / (std::string(v.name) + ".ppm"))) ++failed;
    // Drawn again at the same view (the labels' kept pixels): the same picture.
    DRAW();
    if (!write_picture(dir / (std::string(v.name) + "-again.ppm"))) ++failed;
    // The same view printed (the printer draws every label again), and the
    // screen as the print leaves it redrawn.
    gui_test::answer_printer((dir / (std::string(v.name) + "-printed.pdf")).string());
    PRINTER_PLOT();
    SET_LINE_WIDTH(v.width);
    DRAW();
    if (!write_picture(dir / (std::string(v.name) + "-after-print.ppm"))) ++failed;
  }
  SET_LINE_WIDTH(-1);
  return failed == 0 ? 0 : 1;
}


// --write-network=FILE: the capacity network, not analysed, saved to FILE
// (for the results digests of the test suite).
int write_capacity_network(const std::string& file) {
  build_capacity_network();
  FILE_TO_OPEN.STORE_FILE = file;
  return SAVE_NETWORK() == 0 ? 0 : 1;
}

// The network file with its results read and written back (without the
// redraw after reading, measured above).
void BM_OpenSaveCapacityNetwork(benchmark::State& state) {
  if (!analysed_capacity_network(state)) return;
  if (SAVE_NETWORK() != 0) {
    state.SkipWithError("the capacity network could not be saved");
    return;
  }
  NODRAW.I_NO_DRAW = 1;
  for (auto _ : state) {
    if (READ_NETWORK() != 0 || SAVE_NETWORK() != 0) {
      state.SkipWithError("the capacity network file could not be read or written");
      break;
    }
  }
  NODRAW.I_NO_DRAW = 0;
}
BENCHMARK(BM_OpenSaveCapacityNetwork)->Unit(benchmark::kMillisecond);

// The results report into the list file, with a printer that prints
// nothing: the rows, their layouts and the list file.
void BM_ReportCapacityNetwork(benchmark::State& state) {
  if (!analysed_capacity_network(state)) return;
  for (auto _ : state) {
    gui_test::answer_printer_discard();
    PRINT_DATA2();
  }
}
BENCHMARK(BM_ReportCapacityNetwork)->Unit(benchmark::kMillisecond);

// The same report printed as well, the printer answered by a PDF file.
void BM_PrintedReportCapacityNetwork(benchmark::State& state) {
  if (!analysed_capacity_network(state)) return;
  const std::string pdf =
      (std::filesystem::temp_directory_path() / "velmor-bench" / "capacity-report.pdf").string();
  for (auto _ : state) {
    gui_test::answer_printer(pdf);
    PRINT_DATA2();
  }
}
BENCHMARK(BM_PrintedReportCapacityNetwork)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  REGISTER_HOOKS();
  gui_test::reset();
  const std::string pictures = "--redraw-pictures=", network = "--write-network=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // --kernel=four: the elimination's widest path as a machine without
    // AVX-512 takes it (four rows), for timings comparable with such a machine.
    if (arg == "--kernel=four") {
      KERNEL_PATH.NO_EIGHT_ROWS = true;
      continue;
    }
    argv[kept++] = argv[i];
    if (arg.rfind(pictures, 0) == 0) return write_redraw_pictures(arg.substr(pictures.size()));
    if (arg.rfind(network, 0) == 0) return write_capacity_network(arg.substr(network.size()));
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
