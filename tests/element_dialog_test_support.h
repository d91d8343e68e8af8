// The setting of the element dialog's tests: scripted windows, a fresh
// graphics state and an empty network; the dialog's "not OK" mark, which a
// test may leave set, is cleared afterwards.
#pragma once

#include <gtest/gtest.h>

#include "dialogs/dialogs.h"
#include "model/model.h"
#include "tests/graphics_test_support.h"
#include "tests/test_support.h"

class ElementDialogTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    reset_graphics_state();
    NEW_SYSTEM1();
  }
  void TearDown() override {
    SET_OK();
    GuiTest::TearDown();
  }
};
