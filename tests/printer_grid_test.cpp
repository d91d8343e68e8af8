// The printer text grid: scales, where landscape and portrait texts land in
// device pixels (read back from the printed PDF page), the cleaning of the
// caller's text and the landscape room test.
#include <gtest/gtest.h>

#include "platform/gui.h"
#include "platform/gui_script.h"
#include "results/results.h"
#include "tests/pdf_text.h"
#include "tests/test_support.h"

namespace {

class PrinterGrid : public GuiTest {
 protected:
  std::string pdf_file;
  void open_page() {
    pdf_file = test_folder() + "/grid.pdf";
    gui_test::answer_printer(pdf_file);
    ASSERT_EQ(gui::open_printer(2), 1);
  }
  std::vector<PdfText> close_page() {
    gui::close_printer();
    auto pages = pdf_texts(read_whole_file(pdf_file));
    return pages.empty() ? std::vector<PdfText>{} : pages[0];
  }
};

}  // namespace

TEST(PrinterGridScale, TighterOfColumnsAndRows) {
  SET_PAPER_SIZE(3400, 4800);
  float s = 0;
  // 184 columns of 8 units along 4800 pixels: 4800 / 1472; 400 rows of 14
  // units across 3400 pixels: 3400 / 5600 is tighter.
  GET_TEXT_SCALE(184, 1, s);
  EXPECT_FLOAT_EQ(s, 4800.0f / 1472.0f);
  GET_TEXT_SCALE(184, 400, s);
  EXPECT_FLOAT_EQ(s, 3400.0f / 5600.0f);
  // Portrait: what is left after the offsets, in double precision.
  SET_PAPER_SIZE(2480, 3508);
  SET_TEXT_OFFSET(248, 118);
  double d = 0;
  GET_TEXT_SCALE_PORT(194, 1, d);
  EXPECT_DOUBLE_EQ(d, (2480.0 - 248.0) / 8.0 / 194.0);
  GET_TEXT_SCALE_PORT(194, 400, d);
  EXPECT_DOUBLE_EQ(d, (3508.0 - 118.0) / 14.0 / 400.0);
}

// A row's text hangs 14 units below its point: the whole row must end
// before the frame on the page's last pixel.
TEST(PrinterGridScale, RoomTestTakesOnlyRowsThatEndInsideTheFrame) {
  SET_PAPER_SIZE(990, 3000);
  SET_TEXT_OFFSET(10, 100);
  struct Case {
    int row;
    int ok;
  };
  // At scale 2 row n starts at 100 + 28 n and ends 28 further on; the frame
  // lies on pixel 989. Row 30 ends at 968, row 31 at 996 (its start, 968,
  // was in front of 990 - 14 = 976: half of it used to run under the frame).
  for (const Case& c : {Case{29, 1}, Case{30, 1}, Case{31, 0}, Case{32, 0}}) {
    int ok = -1;
    ROOM_OK_LAND_CHAR(c.row, 2.0f, ok);
    EXPECT_EQ(ok, c.ok) << "row " << c.row;
  }
}

TEST_F(PrinterGrid, LandscapeTextLandsTurnedAtItsCell) {
  open_page();
  SET_PAPER_SIZE(3400, 4800);
  SET_TEXT_OFFSET(10, 400);
  gui::set_text_attribute(1, 2.5, 90.0, 0.0);
  Text<20> line("Pipe\tA\x01");
  DRAW_TEXT_LAND_CHAR(line, 1, 3, 2.5f, gui::BLACK);
  // Control characters come back blanked in the caller's text.
  EXPECT_EQ(line, "Pipe A ");
  // Column 1: 10 + 8 x 2.5 = 30; row 3: 400 + 42 x 2.5 = 505; drawn at
  // (505, 4800 - 30).
  int ix = 0, iy = 0;
  GET_LAST_TEXT_START(ix, iy);
  EXPECT_EQ(ix, 30);
  EXPECT_EQ(iy, 505);
  // A blank text still draws (one blank) and moves the last position.
  Text<8> blank;
  DRAW_TEXT_LAND_CHAR(blank, 2, 4, 2.5f, gui::BLACK);
  GET_LAST_TEXT_START(ix, iy);
  EXPECT_EQ(ix, 50);
  EXPECT_EQ(iy, 540);
  auto texts = close_page();
  ASSERT_GE(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Pipe A");
  EXPECT_TRUE(texts[0].turned);
  EXPECT_EQ(texts[0].x, 505);
  EXPECT_EQ(texts[0].y, 4770);
}

TEST_F(PrinterGrid, PortraitTextIsPlacedCharacterByCharacter) {
  open_page();
  SET_PAPER_SIZE(2480, 3508);
  SET_TEXT_OFFSET(0, 0);
  gui::set_text_attribute(1, 1.0, 0.0, 0.0);
  Text<12> line("ABCDE");
  DRAW_TEXT_PORT_CHAR(line, 1, 2, 1.0, gui::BLACK);
  // Character k at 7 (1 + k - 1) pixels; row 2 at 28.
  int ix = 0, iy = 0;
  GET_LAST_TEXT_START(ix, iy);
  EXPECT_EQ(ix, 35);
  EXPECT_EQ(iy, 28);
  auto texts = close_page();
  ASSERT_EQ(texts.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(texts[k].text, std::string(1, static_cast<char>('A' + k)));
    EXPECT_EQ(texts[k].x, 7 * (k + 1));
    EXPECT_EQ(texts[k].y, 28);
    EXPECT_FALSE(texts[k].turned);
  }
  // The fifth character lies 28 pixels right of the first.
  EXPECT_EQ(texts[4].x - texts[0].x, 28);
}
