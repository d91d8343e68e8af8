// The title dialog and File > New.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/gui_script.h"

TEST(TitleDialog, OkStoresAndCountsCancelKeeps) {
  gui_test::reset();
  NEW_SYSTEM1();
  DESCRIPT.TITLE = "Old title";
  for (int i = 1; i <= 10; ++i) DESCRIPT.TEXT_DESCR(i) = "old " + std::to_string(i);
  int changes = DRAWING_TOOLS.NSAVES;
  // The answer is set up before ITITLE() is called, because the handler plays the user while the
  // dialog is open.
  gui_test::answer("Title", [](gui_test::Window& w) {
    EXPECT_EQ(w.field(1).substr(0, 9), "Old title");  // opens with the current texts
    EXPECT_EQ(w.field(11).substr(0, 6), "old 10");
    w.set_field(1, "Pump station");
    w.set_field(11, "last line");
    w.press("OK");
  });
  EXPECT_EQ(ITITLE(), 2);
  EXPECT_EQ(DESCRIPT.TITLE.trimmed(), "Pump station");
  EXPECT_EQ(DESCRIPT.TEXT_DESCR(10).trimmed(), "last line");
  // OK stores the fields as a set, so a line nobody edited must come back with its old text.
  EXPECT_EQ(DESCRIPT.TEXT_DESCR(1).trimmed(), "old 1");
  EXPECT_GT(DRAWING_TOOLS.NSAVES, changes);  // a change of the file
  // OK with nothing edited, and Cancel, count nothing.
  changes = DRAWING_TOOLS.NSAVES;
  gui_test::answer("Title", [](gui_test::Window& w) { w.press("OK"); });
  ITITLE();
  // The count was read again after the first OK, so equality here shows that an OK without edits
  // adds nothing.
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, changes);
  gui_test::answer("Title", [](gui_test::Window& w) {
    w.set_field(1, "Edited");
    w.set_field(2, "edited");
    w.press("Cancel");
  });
  ITITLE();
  EXPECT_EQ(DESCRIPT.TITLE.trimmed(), "Pump station");
  EXPECT_EQ(DESCRIPT.TEXT_DESCR(1).trimmed(), "old 1");
  EXPECT_EQ(DRAWING_TOOLS.NSAVES, changes);
  EXPECT_TRUE(gui_test::problems().empty());
}

TEST(FileNew, AsksToSaveThenForgetsTheFileAndKeepsTheTitle) {
  gui_test::reset();
  NEW_SYSTEM1();
  add_junction(1, 0.0f, 0.0f);
  DESCRIPT.TITLE = "Kept";
  JUNCTIONS.SNAP_SIZE(1) = 2.5f;
  DRAWING_TOOLS.ISNAP_MODE = 1;
  FILE_TO_OPEN.STORE_FILE = "/nets/a.vlm";
  FILE_OPENED.STORE_FILE_SHORT = "A.VLM";
  OP_MODE.MODE_TEXT = "File read:/nets/a.vlm";
  // Marks the drawing as unsaved, which is what makes NEW_SYSTEM() ask. After NO_CHANGES() it
  // opens no box, as the next test shows.
  CHANGED();
  // Unsaved changes: the question of Open; Cancel keeps everything.
  gui_test::answer("Open new file", [](gui_test::Window& w) { w.press("Cancel"); });
  EXPECT_EQ(NEW_SYSTEM(), 2);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 1);
  EXPECT_EQ(FILE_TO_OPEN.STORE_FILE.trimmed(), "/nets/a.vlm");
  EXPECT_TRUE(WAS_CHANGED());
  gui_test::answer("Open new file", [](gui_test::Window& w) { w.press("No"); });
  // "No" goes on without saving and returns 1, where Cancel returned 2 and left the junction, file
  // name and change mark alone.
  EXPECT_EQ(NEW_SYSTEM(), 1);
  // An answer still waiting would mean that the question was not asked a second time.
  EXPECT_EQ(gui_test::pending_answers(), 0);
  EXPECT_TRUE(FILE_TO_OPEN.STORE_FILE.blank());
  EXPECT_TRUE(FILE_OPENED.STORE_FILE_SHORT.blank());
  EXPECT_EQ(FILE_OPENED.BANNER.trimmed(), "Velmor V2.01  [Unnamed]");
  EXPECT_EQ(OP_MODE.MODE_TEXT.trimmed(), "No mode selected");
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 0);
  EXPECT_EQ(DESCRIPT.TITLE.trimmed(), "Kept");
  // The snap spacing outlives the emptied junction table, although the snap mode set to 1 above
  // goes back to 0.
  EXPECT_EQ(JUNCTIONS.SNAP_SIZE(1), 2.5f);
  EXPECT_EQ(DRAWING_TOOLS.ISNAP_MODE, 0);  // no snap grid on the new drawing
  EXPECT_FALSE(WAS_CHANGED());
  EXPECT_TRUE(gui_test::problems().empty());
}

TEST(FileNew, WithoutChangesAsksNothing) {
  gui_test::reset();
  NEW_SYSTEM1();
  add_junction(1, 0.0f, 0.0f);
  // The drawing has a junction but nothing unsaved, so the missing question comes from the change
  // mark and not from an empty drawing.
  NO_CHANGES();
  EXPECT_EQ(NEW_SYSTEM(), 1);
  EXPECT_EQ(JUNCTIONS.NJUNCTION, 0);
  EXPECT_TRUE(gui_test::opened_captions().empty());
  EXPECT_TRUE(gui_test::problems().empty());
}
