// The keyboard focus of a data dialog: it opens in the first box that takes
// input, and Tab goes round the dialog without stopping in a box that only
// shows a value.
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "platform/gui_script.h"

inline void expect_focus_on_input_boxes(gui_test::Window& w) {
  int first = 0;
  std::set<int> typable;
  for (int n = 1; n <= w.field_count(); ++n)
    if (w.field_typable(n)) {
      typable.insert(n);
      if (first == 0) first = n;
    }
  EXPECT_EQ(w.focused_field(), first) << w.caption() << ": the focus on opening";
  std::set<int> visited;
  for (int k = 0; k < 2 * w.field_count() + 20; ++k) {
    w.key("Tab");
    const int n = w.focused_field();
    if (n == 0) continue;
    EXPECT_TRUE(w.field_typable(n)) << w.caption() << ": Tab stops in read-only field " << n;
    visited.insert(n);
  }
  EXPECT_EQ(visited, typable) << w.caption() << ": every box that takes input has its turn";
}
