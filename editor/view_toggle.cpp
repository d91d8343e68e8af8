// The switch between the plan view and the isometric view, each keeping its
// own zoom and pan, and the observer dialog that sets the viewing direction.
// Both keep the inverse of the 3-D matrix for the isometric cursor.
#include <array>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "model/model.h"
#include "platform/gui.h"

EYE_POSITION_BLOCK EYE_POSITION;

namespace {

// REVERSE_3D := the inverse of M; a matrix without one leaves it as it was,
// so the cursor ray never comes from a useless matrix.
void keep_inverse(const float* M) {
  std::array<float, 16> inverse;
  for (int k = 0; k < 16; ++k) inverse[k] = M[k];
  float det = 0.0f;
  int l[4], m[4];
  MATINV(inverse.data(), 4, det, l, m);
  if (det == 0.0f) return;
  for (int k = 0; k < 16; ++k) VIEWS.REVERSE_3D.data()[k] = inverse[k];
}

// The eye point (EX, EY, EZ) and rotation, then the matrix rebuilt and the
// network fitted into the window.
void look_from(float EX, float EY, float EZ, float ANGLE) {
  SET_EYE(EX, EY, EZ);
  SET_EYE_ROTATION(ANGLE);
  SCENE1();
  SET_TRANSFORMATIONS();
  CANCEL();
  float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
  DRAW_EXTENTS(x1, x2, y1, y2);
  CENTR2(x1, x2, y1, y2, 0);
  DRAW();
}

}  // namespace

void SET_TRANSFORMATIONS() {
  TRSAVE_3D(VIEWS.ARRAY_3D);
  keep_inverse(VIEWS.ARRAY_3D.data());
}

int ISCENE() {
  VIEWS_BLOCK& V = VIEWS;
  if (DRAWING_TOOLS.IDRAW_MODE == 0) {
    TRSAVE(V.ARRAY.plane(1));
    CANCEL();
    DRAWING_TOOLS.IDRAW_MODE = 2;
    TRREST_3D(V.ARRAY_3D);
    TRREST(V.ARRAY.plane(2));
    if (V.ISETUP_3D == 0) {
      SCENE();
      TRSAVE_3D(V.ARRAY_3D);
      keep_inverse(V.ARRAY_3D.data());
    }
    V.ISETUP_3D = 1;
  } else {
    TRSAVE_3D(V.ARRAY_3D);
    TRSAVE(V.ARRAY.plane(2));
    DRAWING_TOOLS.IDRAW_MODE = 0;
    TRREST(V.ARRAY.plane(1));
  }
  DRAW();
  return 1;
}

int IVIEW() {
  // The boxes edit copies, so that Cancel changes nothing.
  EYE_POSITION_BLOCK& E = EYE_POSITION;
  double eyex = E.EYEX, eyey = E.EYEY, eyez = E.EYEZ, rotation = EYE_ROT.EYE_ANG;
  gui::Window w;
  w.caption("View Observer position").background_btnface().style(gui::NO_MAXMINBOX | gui::NO_SYSMENU);
  w.text("X-Eye position").tab().real_field(eyex, 10).control_background(gui::WHITE).new_line();
  w.text("Y-Eye position").tab().real_field(eyey, 10).control_background(gui::WHITE).new_line();
  w.text("Z-Eye position").tab().real_field(eyez, 10).control_background(gui::WHITE).new_line();
  w.text("Z-Eye rotation").tab().real_field(rotation, 10).control_background(gui::WHITE).new_line();
  w.new_line().centre().button("OK", {}, 9).default_button().text(" ").button("Cancel", {}, 9).new_line();
  w.new_line().centre().text("--------- Standard settings ---------").new_line();
  w.centre().button("1,1,-1").text(" ").button("1,1,1").text(" ").button("-1,1,1").text(" ").button("-1,1,-1");
  w.new_line().centre().button("Plan").text(" ").button("Back").text(" ").button("Front").text(" ").button("Side");
  // In the order of the buttons after OK and Cancel: EYEX, EYEY, EYEZ.
  static constexpr double SETTINGS[8][3] = {{1, 1, -1}, {1, 1, 1},  {-1, 1, 1}, {-1, 1, -1},
                                            {0, 1, 0},  {-1, 0, 0}, {1, 0, 0},  {0, 0, -1}};
  const int pressed = w.show();
  if (pressed == 1) {
    E.EYEX = eyex;
    E.EYEY = eyey;
    E.EYEZ = eyez;
    look_from(static_cast<float>(E.EYEX), static_cast<float>(E.EYEY), static_cast<float>(-E.EYEZ),
              static_cast<float>(rotation));
  } else if (pressed >= 3 && pressed <= 10) {
    const double* s = SETTINGS[pressed - 3];
    E.EYEX = s[0];
    E.EYEY = s[1];
    E.EYEZ = s[2];
    look_from(static_cast<float>(s[0]), static_cast<float>(s[1]), static_cast<float>(-s[2]), 0.0f);
  }
  return 2;
}
