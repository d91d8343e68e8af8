// Axis lines with ticks and numbers: tick positions and texts over several
// ranges (end tick included), axis placement, and steps that would never end.
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "tests/graphics_test_support.h"

namespace {

struct Tick {
  float at;
  std::string text;
};

// A graph whose user x 0..100 and y 0..50 lie at paper 50 + 2 x, 50 + 2 y on
// a 300 x 200 mm window of 1 pixel a mm.
class Axes : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    open_graph_window(1, 300, 200, 300, 200);
    SCALE2(2, 2);
    SHIFT2(50, 50);
  }

  // What an x axis at user height Y from X0 to X1 with these ticks draws:
  // tick TIC mm down, the number centred OFF mm below the axis.
  std::vector<RecordedLine> x_axis(float X0, float X1, float Y, const std::vector<Tick>& ticks, float TIC, float OFF,
                                   float XTXT, float YTXT) {
    surface.forget_drawing();
    MOVTO2(X0, Y);
    LINTO2(X1, Y);
    for (const Tick& t : ticks) {
      float xp, yp;
      GIVE_PAPER(t.at, Y, xp, yp);
      PAPER_MODE();
      MOVTO2(xp, yp);
      LINTO2(xp, yp - TIC);
      PLOT_TEXT_C(t.text, xp, yp - OFF, XTXT, YTXT, 0);
      USER_MODE();
    }
    return surface.lines;
  }

  // A y axis at user X: tick TIC mm left, the number ending OFF mm left of it
  // (starting -OFF mm right when OFF < 0), its baseline YTXT / 2 below the tick.
  std::vector<RecordedLine> y_axis(float Y0, float Y1, float X, const std::vector<Tick>& ticks, float TIC, float OFF,
                                   float XTXT, float YTXT) {
    surface.forget_drawing();
    MOVTO2(X, Y0);
    LINTO2(X, Y1);
    for (const Tick& t : ticks) {
      float xp, yp;
      GIVE_PAPER(X, t.at, xp, yp);
      PAPER_MODE();
      MOVTO2(xp, yp);
      LINTO2(xp - TIC, yp);
      if (OFF > 0) {
        PLOT_TEXT_R(t.text, xp - OFF, yp - YTXT / 2, XTXT, YTXT, 0);
      } else {
        PLOT_TEXT(t.text, xp - OFF, yp - YTXT / 2, XTXT, YTXT, 0);
      }
      USER_MODE();
    }
    return surface.lines;
  }

  std::vector<RecordedLine> drawn(const std::function<void()>& f) {
    surface.forget_drawing();
    f();
    return surface.lines;
  }
};

}  // namespace

TEST_F(Axes, XAxisOverSeveralRanges) {
  // Characters 2 x 4 mm: ticks 2 mm long, numbers 8 mm below the axis.
  struct Case {
    const char* what;
    float xmin, xmax, ymin, ymax;
    int ndiv;
    float delta;
    float step;  // the step in force afterwards
    float axis_y;
    std::vector<Tick> ticks;
  } cases[] = {
      {"0 to 100 in 5", 0, 100, 0, 50, 5, 0, 20, 0,
       {{0, "0"}, {20, "20"}, {40, "40"}, {60, "60"}, {80, "80"}, {100, "100"}}},
      {"given step of 0.25, two decimals", 0.15f, 1, 0, 50, -2, 0.25f, 0.25f, 0,
       {{0.25f, "0.25"}, {0.5f, "0.50"}, {0.75f, "0.75"}, {1, "1.00"}}},
      {"0 to 1 by 0.1 keeps its end tick", 0, 1, 0, 50, 10, 0, 0.1f, 0,
       {{0, "0.0"}, {0.1f, "0.1"}, {0.2f, "0.2"}, {0.3f, "0.3"}, {0.4f, "0.4"}, {0.5f, "0.5"},
        {0.6f, "0.6"}, {0.7f, "0.7"}, {0.8f, "0.8"}, {0.9f, "0.9"}, {1, "1.0"}}},
      {"reversed ends", 100, 0, 0, 50, 5, 0, 20, 0,
       {{0, "0"}, {20, "20"}, {40, "40"}, {60, "60"}, {80, "80"}, {100, "100"}}},
      {"lower bound above 0", 0, 100, 10, 50, 2, 0, 50, 10, {{0, "0"}, {50, "50"}, {100, "100"}}},
      {"half steps rounded away from 0", -2.5f, 0, -5, 10, 0, 2.5f, 2.5f, 0, {{-2.5f, "-3"}, {0, "0"}}},
  };
  for (const Case& c : cases) {
    float delta = c.delta;
    const auto got = drawn([&] { NUMBER_X(c.xmin, c.xmax, c.ymin, c.ymax, c.ndiv, delta, 2, 4, 0); });
    EXPECT_FLOAT_EQ(delta, c.step) << c.what;
    EXPECT_EQ(got, x_axis(c.xmin, c.xmax, c.axis_y, c.ticks, 2, 8, 2, 4)) << c.what;
  }
}

TEST_F(Axes, XAxisAtTheTopHasTicksAndNumbersAbove) {
  // YMAX1 <= 0 or ITOP = 1: tick 2 mm up, number baseline 4 mm above.
  float delta = 0;
  auto got = drawn([&] { NUMBER_X(0, 100, -20, -1, 2, delta, 2, 4, 0); });
  EXPECT_EQ(got, x_axis(0, 100, -1, {{0, "0"}, {50, "50"}, {100, "100"}}, -2, -4, 2, 4));
  got = drawn([&] { NUMBER_X(0, 100, 0, 50, 2, delta, 2, 4, 1); });
  EXPECT_EQ(got, x_axis(0, 100, 50, {{0, "0"}, {50, "50"}, {100, "100"}}, -2, -4, 2, 4));
}

TEST_F(Axes, YAxisStaysAtTheLeftBoundAndMovesRightOnRequest) {
  // Characters 2 x 4 mm: ticks 1.5 mm, numbers 2.5 mm off the axis.
  float delta = 0;
  auto got = drawn([&] { NUMBER_Y(-5, 10, 0, 50, 2, delta, 2, 4, 0); });
  EXPECT_FLOAT_EQ(delta, 20);
  const std::vector<Tick> ticks = {{0, "0"}, {20, "20"}, {40, "40"}};
  EXPECT_EQ(got, y_axis(0, 50, -5, ticks, 1.5f, 2.5f, 2, 4));
  got = drawn([&] { NUMBER_Y(-5, 10, 0, 50, 2, delta, 2, 4, 1); });
  EXPECT_EQ(got, y_axis(0, 50, 10, ticks, -1.5f, -2.5f, 2, 4));
  got = drawn([&] { NUMBER_Y(-30, -10, 0, 50, 2, delta, 2, 4, 0); });
  EXPECT_EQ(got, y_axis(0, 50, -10, ticks, -1.5f, -2.5f, 2, 4));
}

TEST_F(Axes, OlderFormsUseFixedTickLengths) {
  float delta = 0;
  auto got = drawn([&] { NUMBER_X_OLD(0, 100, 0, 50, 2, delta, 2, 4); });
  EXPECT_EQ(got, x_axis(0, 100, 0, {{0, "0"}, {50, "50"}, {100, "100"}}, 1.5f, 8, 2, 4));
  got = drawn([&] { NUMBER_Y_OLD(5, 10, 0, 50, 2, delta, 2, 4); });
  EXPECT_EQ(got, y_axis(0, 50, 5, {{0, "0"}, {20, "20"}, {40, "40"}}, 1.5f, 2.5f, 2, 4));
  got = drawn([&] { NUMBER_Y_OLD(-5, 10, 0, 50, 2, delta, 2, 4); });
  EXPECT_EQ(got, y_axis(0, 50, 0, {{0, "0"}, {20, "20"}, {40, "40"}}, 1.5f, 2.5f, 2, 4));
}

TEST_F(Axes, StepsThatWouldNeverEndDrawOnlyTheLine) {
  for (float step : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    float delta = step;
    const auto got = drawn([&] { NUMBER_X(0, 100, 0, 50, 0, delta, 2, 4, 0); });
    EXPECT_EQ(got, x_axis(0, 100, 0, {}, 2, 8, 2, 4)) << step;
  }
  // A tiny step stops at the tick cap.
  float delta = 1.0e-6f;
  const auto got = drawn([&] { NUMBER_Y(0, 10, 0, 50, -1, delta, 2, 4, 0); });
  int ticks = 0;  // the ticks leave the axis (pixel column 50) to the left
  for (const auto& l : got) ticks += (l.x1 == 50 && l.y1 == l.y2 && l.x2 < 50) ? 1 : 0;
  EXPECT_EQ(ticks, 1000);
}
