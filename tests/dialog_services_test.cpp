// The dialog services that the model and the solver rely on.
#include <gtest/gtest.h>

#include "dialogs/dialogs.h"
#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"

TEST(DialogServices, RoundingHalfAwayFromZero) {
  struct Case {
    double in;
    int ndec;
    double out;
  } cases[] = {
      {2.5, 0, 3.0},   {-2.5, 0, -3.0},  {1.23456, 3, 1.235}, {-1.23449, 3, -1.234},
      {0.0004, 3, 0.0}, {123.456, -1, 123.0},  // no negative decimals
      {12.3456, 3, 12.346}, {-0.0005, 3, -0.001},
      // 123456.789 x 1e5 = 1.2e10: too big to round.
      {123456.789, 5, 123456.789},
      // 2.5e6 x 1000 = 2.5e9 is not below 2.1e9: left as it stands.
      {2500000.1234, 3, 2500000.1234},
  };
  for (const Case& c : cases) {
    double v = c.in;
    SET_ACCURACY(v, c.ndec);
    EXPECT_DOUBLE_EQ(v, c.out) << c.in << " " << c.ndec;
  }
}

TEST(DialogServices, ChooseAndUpdateElementRoundTrip) {
  NEW_SYSTEM1();
  add_branch(1, 2, {3});
  int b = add_branch(2, 3, {5, 8});
  int j = IGET_JPOS(b, 2);
  ELEMENTS.EL_DATA(6, j) = 0.1f;
  ELEMENTS.IEL_DATA(1, j) = 1 + 2 + 8 + 512;  // built-in, K per velocity head, guided, check
  ELEMENTS.IEL_DATA(2, j) = 4;
  ELEMENTS.IEL_DATA(3, j) = 1;
  ELEMENTS.IEL_DATA(4, j) = 7;
  BRANCHES.ID_CURRENT = b;
  ELEMENTS.ID_ELEM = 2;
  CHOOSE_ELEMENT(0);
  EXPECT_EQ(ELEMENT_GASH_INFO.IEL_TY_DUMMY, 8);
  EXPECT_EQ(ELEM_NAME.ELEMENT_DUMMY.trimmed(), "Globe valve");
  EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME_DUMMY.trimmed(), "b2e2");
  EXPECT_EQ(PROPS.ISELECT(8), 1);
  EXPECT_EQ(ELEMENT_GASH_INFO.ID_CENT_PUMP, 4);
  EXPECT_EQ(ELEMENT_GASH_INFO.IFLOW_DIR, 1);
  EXPECT_EQ(STATE_KV.IBUILT, 1);
  EXPECT_EQ(STATE_KV.IUSER, 0);
  EXPECT_EQ(STATE_KV.IKV, 1);
  EXPECT_EQ(STATE_KV.IGUIDE, 1);
  EXPECT_EQ(STATE_KV.ICHECK, 1);
  EXPECT_EQ(STATE_KV.IKQ, 0);
  EXPECT_DOUBLE_EQ(ELEMENT_GASH_INFO.ELEMENT_DATA(6), static_cast<double>(0.1f));

  // Edit the buffer and store it over the first element of the branch.
  STATE_KV.IKV = 0;
  STATE_KV.IKQ = 1;
  ELEMENT_GASH_INFO.ID_CENT_PUMP = 0;
  ELEMENT_GASH_INFO.ELEMENT_DATA(9) = 0.3333333333;
  ELEMENTS.ID_ELEM = 1;
  int before = DRAWING_TOOLS.NSAVES;
  UPDATE_ELEMENT();
  int k = IGET_JPOS(b, 1);
  EXPECT_EQ(ELEMENTS.ITYPE_EL(k), 8);
  EXPECT_EQ(ELEMENTS_TEXT.ELEMENT_NAME(k).trimmed(), "b2e2");
  EXPECT_EQ(ELEMENTS.IEL_DATA(1, k), 1 + 4 + 8 + 512);
  EXPECT_EQ(ELEMENTS.IEL_DATA(2, k), 0);
  EXPECT_EQ(ELEMENTS.IEL_DATA(3, k), 1);
  EXPECT_EQ(ELEMENTS.IEL_DATA(4, k), 7);
  EXPECT_EQ(ELEMENTS.EL_DATA(9, k), 0.3333333333f);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, before + 1);
}

TEST(DialogServices, DeleteElementKeepsOneAndMovesLaterSlots) {
  NEW_SYSTEM1();
  int a = add_branch(1, 2, {3, 5, 3});
  int b = add_branch(2, 3, {3});
  BRANCHES.ID_CURRENT = a;
  ELEMENTS.ID_ELEM = 3;  // the last: the previous becomes current
  EXPECT_EQ(DELETE_ELEMENT(), 1);
  EXPECT_EQ(BRANCHES.NELEM(a), 2);
  EXPECT_EQ(ELEMENTS.ID_ELEM, 2);
  EXPECT_EQ(BRANCHES.IELEM_POS(b), 3);
  EXPECT_EQ(element_name(b, 1), "b2e1");
  EXPECT_EQ(DRAWING_TOOLS.IGREY_DEL_EL, 1);
  BRANCHES.ID_CURRENT = b;
  ELEMENTS.ID_ELEM = 1;
  int before = DRAWING_TOOLS.NSAVES;
  DELETE_ELEMENT();  // a single element stays
  EXPECT_EQ(BRANCHES.NELEM(b), 1);
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, before);
  EXPECT_EQ(DRAWING_TOOLS.IGREY_DEL_EL, 0);
}
