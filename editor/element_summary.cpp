// The summary of the element under the cursor in the status line: branch
// and position, kind, branch diameter (mm), the element's main data and its
// tag, rebuilt only when the hovered element changes. In the pieces "#" is
// a blank that survives the removal of the layout's blanks.
#include <algorithm>
#include <string>
#include <string_view>

#include "editor/editor.h"
#include "model/model.h"
#include "platform/format.h"
#include "platform/gui.h"

namespace {

constexpr std::size_t STATUS_WIDTH = 80;
constexpr char DEGREE_SIGN = '\xB0';  // Latin-1, as the status line shows it

void remove_blanks(std::string& s, std::size_t from = 0) {
  s.erase(std::remove(s.begin() + static_cast<long>(from), s.end(), ' '), s.end());
}

// The element's option flags.
struct Flags {
  int IBUILT = 0, IKV = 0, IKQ = 0, IGUIDE = 0, IPLUG = 0, ITILT = 0, IDUAL = 0, ISWING = 0, IFLOW_CONTROL = 0,
      ICHECK = 0, IHEX_TYPE = 0;
};

// The kind's pieces for the element in slot J.
class Pieces {
 public:
  Pieces(int J, const Flags& F) : j_(J), f_(F) {}

  std::string text(int kind) {
    switch (static_cast<ElementKind>(kind)) {
      case KIND_CENTRIFUGAL_PUMP: pump(); break;
      case KIND_PD_PUMP: add("#dh=").num(1).add("m#Flow=").num(3).add("#m^3/h"); break;
      case KIND_PIPE: add("#dh=").num(1).add("m#Length=").num(2).add("#m"); break;
      case KIND_BEND:
        add("#dh=").num(1).add("m#Angle=").num(4).add(std::string(1, DEGREE_SIGN)).add("#R/D=").num(5);
        break;
      case KIND_BALL_VALVE:
      case KIND_GATE_VALVE:
      case KIND_BUTTERFLY_VALVE: valve(""); break;
      case KIND_GLOBE_VALVE:
      case KIND_ANGLE_VALVE: valve(style_label()); break;
      case KIND_CHECK_VALVE: check_valve(); break;
      case KIND_CONTROL_VALVE:
        if (f_.IFLOW_CONTROL == 0)
          add("#Flow#control=").num(3).add("m^3/h");
        else
          add("#Head#control=").num(3).add("m");
        break;
      case KIND_NOZZLE:
        if (f_.IBUILT == 1)
          add("#State=").num(6);
        else if (f_.IKV == 1)
          add("#Kvel=").num(6);
        else if (f_.IKQ == 1)
          add("#Kflo=").num(6);
        break;
      case KIND_FILTER:
        if (f_.IBUILT == 1)
          add("#dh=").num(1).add("m#K=Built-in#Dirt=").num(11);
        else if (f_.IKV == 1)
          add("#dh=").num(1).add("m#Kvel=").num(6).add("#Dirt=").num(11);
        else if (f_.IKQ == 1)
          add("#dh=").num(1).add("m#Kflo=").num(6).add("#Dirt=").num(11);
        break;
      case KIND_ORIFICE: add("#Throat#diameter=").num(7).add("mm"); break;
      case KIND_RESERVOIR:
        add("#dh=").num(1).add("#Exit#").add(k_name()).add("=").num(6).add("#Depth#").num(8).add("#m");
        break;
      case KIND_HEATEX_COLD:
      case KIND_HEATEX_HOT: heat_exchanger(); break;
      case KIND_GENERAL:
        if (f_.IKV == 1)
          add("#dh=").num(1).add("m#Kvel=").num(6);
        else if (f_.IKQ == 1)
          add("#dh=").num(1).add("m#Kflo=").num(6);
        break;
      case KIND_TEE_END:
      case KIND_TEE_START:
      case KIND_ENLARGEMENT:
      case KIND_REDUCER:
      case KIND_NULL: break;  // no pieces
    }
    return s_;
  }

 private:
  Pieces& add(std::string_view t) {
    s_ += t;
    return *this;
  }
  // EL_DATA(I) in F9.3, or in F9.1 for the heat-exchanger data.
  Pieces& num(int i, int decimals = 3) {
    s_ += FMT_F(ELEMENTS.EL_DATA(i, j_), 9, decimals);
    return *this;
  }
  const char* k_name() const { return f_.IKV == 1 ? "Kvel" : "Kflo"; }

  void pump() {
    const int p = ELEMENTS.IEL_DATA(2, j_);
    if (p >= 1 && p <= PUMP_DATA.NPUMP) add("#dh=").num(1).add("#").add(PUMPDATA_TEXT.PUMPID(p).view());
  }
  // Globe and angle valves: the disc form, with the check function; none
  // when the option word marks neither form.
  std::string style_label() const {
    const char* chk = f_.ICHECK == 1 ? " Chk" : "";
    if (f_.IGUIDE == 1) return std::string("#Guide") + chk;
    if (f_.IPLUG == 1) return std::string("#Plug") + chk;
    return "";
  }
  void valve(const std::string& label) {
    if (f_.IBUILT == 1)
      add(label).add("#dh=").num(1).add("m#K=Built-in#State=").num(9);
    else if (f_.IKV == 1)
      add(label).add("#dh=").num(1).add("m#Kvel=").num(6).add("#State=").num(9);
    else if (f_.IKQ == 1)
      add(label).add("#dh=").num(1).add("m#Kflo=").num(6).add("#State=").num(9);
  }
  void check_valve() {
    const char* disc = f_.ITILT == 1 ? "#Tilting,#" : f_.IDUAL == 1 ? "#Duo,#" : f_.ISWING == 1 ? "#Swing,#" : nullptr;
    if (disc == nullptr) return;
    add("#dh=").num(1).add(disc);
    if (f_.IBUILT == 1)
      add("K=Built-in");
    else
      add(k_name()).add("=").num(6);
  }
  void heat_exchanger() {
    if (f_.IKV == 1)
      add("#dh=").num(1).add("m#Kvel=").num(6);
    else if (f_.IKQ == 1)
      add("#dh=").num(1).add("m#Kflo=").num(6);
    if (f_.IHEX_TYPE == 0)
      add("#P=").num(10, 1).add("kW#T2=").num(8, 1).add("C");
    else
      add("#Tout=").num(10, 1).add("C");
  }

  int j_;
  const Flags& f_;
  std::string s_;
};

}  // namespace

void ELEMENT_BROWSE(float RX, float RY) {
  // The element strip and the held view show no network lines to match.
  const int mode = DRAWING_TOOLS.IDRAW_MODE;
  if (mode != 0 && mode != 2) return;
  // 1. The pick, into variables of its own.
  int b = 0, nj = 0, njn = 0;
  float rx = RX, ry = RY, tnear = 0, rx1 = 0, ry1 = 0, x = 0, y = 0, z = 0, xn = 0, yn = 0, zn = 0;
  FIND_FITTING_JOINT_ISO(rx, ry, b, nj, njn, tnear, rx1, ry1, x, y, z, xn, yn, zn);
  if (b < 1 || b > BRANCHES.NBRANCH || BRANCHES.ISTART(b) < 0 || BRANCHES.NELEM(b) < 1) return;
  // 2. The element; the one summarised last is not written again.
  const int p = std::max(1, std::min(nj, njn));
  const int jpos = IGET_JPOS(b, p);
  if (jpos == BROWSE.JPOS_OLD) return;
  // A tool part-way through a pick keeps its prompt in the status line. The
  // element still counts as summarised: the release of the click that the
  // tool answers with a message leaves the message.
  if (TOOL_WAITING()) {
    BROWSE.JPOS_OLD = jpos;
    return;
  }
  // 3. Its options.
  Flags f;
  DECODE_VALVE(ELEMENTS.IEL_DATA(1, jpos), f.IBUILT, f.IKV, f.IKQ, f.IGUIDE, f.IPLUG, f.ITILT, f.IDUAL, f.ISWING,
               f.IFLOW_CONTROL, f.ICHECK, f.IHEX_TYPE);
  // 4. The head.
  const int kind = ELEMENTS.ITYPE_EL(jpos);
  std::string s = FORMAT("(A,I4,A,I2,A,A8,A,F8.2,A)", {"Br#", b, "/", p, "#", KIND_NAME(kind).trim(), "#Dia=",
                                                       BRANCHES.BRANCH_DIA(b), "mm"});
  remove_blanks(s);
  // 5. The kind's pieces.
  s += Pieces(jpos, f).text(kind);
  remove_blanks(s);
  // 6. The tag, cleaned in place.
  Text<16>& tag = ELEMENTS_TEXT.ELEMENT_NAME(jpos);
  NONULL(tag);
  if (!tag.blank()) {
    const std::size_t from = s.size();
    s += "#Tag#";
    s += tag.view();
    remove_blanks(s, from);
  }
  MODE_TEXT2.MODE_TEXT2 = s;
  // 7. The status line.
  std::string shown(MODE_TEXT2.MODE_TEXT2.view().substr(0, STATUS_WIDTH));
  std::replace(shown.begin(), shown.end(), '#', ' ');
  OP_MODE.MODE_TEXT = shown;
  gui::window_update(OP_MODE.MODE_TEXT);
  BROWSE.JPOS_OLD = jpos;
}
