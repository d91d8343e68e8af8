// Junction ids after reading a file whose counter is behind its ids or at
// the integer limit: the new junction tool, the analysis's repair of a branch
// from a junction to itself and the branch copy hand out only ids no junction
// has, or refuse; the saved file holds every id once.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "drag_test_support.h"
#include "editor/editor.h"
#include "log_capture.h"
#include "model/model.h"
#include "network_builder.h"
#include "platform/files.h"
#include "platform/gui_script.h"
#include "solver/solver.h"
#include "test_support.h"

namespace {

struct CounterCase {
  const char* what;
  std::vector<int> ids;  // of junctions (10,10), (30,10), (10,30), (30,30), (50,40)
  int counter;           // as the file holds it
  bool warned;           // the reader's warning names the file
  int next;              // the counter after reading; INT_MAX: no id left
};

const CounterCase COUNTER_CASES[] = {
    {"counter 2 with ids 1..5", {1, 2, 3, 4, 5}, 2, true, 6},
    {"counter at the integer limit", {1, 2, 3, 4, 5}, INT_MAX, false, INT_MAX},
    {"an id at the integer limit", {1, 2, 3, 4, INT_MAX}, 2, true, INT_MAX},
};

class JunctionIds : public DragToolTest {
 protected:
  std::string folder = test_folder();
  std::vector<std::vector<std::string>> warnings;

  // The next "Warning" answered, its lines kept; a window unanswered closes
  // at once, and is counted all the same.
  void answer_warning() {
    gui_test::answer("Warning", [this](gui_test::Window& w) {
      warnings.push_back(w.texts());
      w.press(1);
    });
  }
  static int warnings_opened() {
    int n = 0;
    for (const std::string& c : gui_test::opened_captions()) n += c == "Warning";
    return n;
  }

  // Branch 1 from the first junction to the second, branch 2 from the third
  // to the fourth; the fifth stands alone. Saved with the counter as given.
  void write_file(const CounterCase& c, const std::string& name) {
    NEW_SYSTEM1();
    const float at[5][2] = {{10, 10}, {30, 10}, {10, 30}, {30, 30}, {50, 40}};
    for (int k = 0; k < 5; ++k) add_junction(c.ids[k], at[k][0], at[k][1]);
    add_branch(c.ids[0], c.ids[1], {KIND_PIPE});
    add_branch(c.ids[2], c.ids[3], {KIND_PIPE});
    FILE_TO_OPEN.STORE_FILE = name;
    ASSERT_EQ(SAVE_NETWORK(), 0);
    // The counter as the file holds it: the header's second word, after the
    // version and the record's length frame (little-endian words). The
    // program itself always saves a counter past its ids.
    std::string bytes = read_whole_file(name);
    const auto counter = static_cast<std::uint32_t>(c.counter);
    for (int k = 0; k < 4; ++k) bytes[8 + k] = static_cast<char>(counter >> (8 * k));
    write_whole_file(name, bytes);
    NEW_SYSTEM1();
  }

  static std::set<int> ids_in_use() {
    std::set<int> ids;
    for (int s = 1; s <= JUNCTIONS.NJUNCTION; ++s) ids.insert(JUNCTIONS.JUNC(s).id);
    return ids;
  }
  bool warned_with(const std::string& line) const {
    for (const auto& w : warnings)
      for (const std::string& l : w)
        if (l.find(line) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST_F(JunctionIds, NewIdsAfterReadingAreNeverInUse) {
  for (const CounterCase& c : COUNTER_CASES) {
    SCOPED_TRACE(c.what);
    const std::string name = folder + "/ids.vlm";
    write_file(c, name);
    FILE_TO_OPEN.STORE_FILE = name;
    warnings.clear();
    int opened = warnings_opened();
    if (c.warned) answer_warning();
    ASSERT_EQ(READ_NETWORK(), 0);
    EXPECT_EQ(warnings_opened() - opened, c.warned ? 1 : 0);
    EXPECT_EQ(warned_with(name), c.warned);
    EXPECT_EQ(JUNCTIONS.JUNC_REF, c.next);
    const bool room = c.next != INT_MAX;
    warnings.clear();
    if (!room) answer_warning();
    opened = warnings_opened();

    // The new junction tool.
    std::set<int> before = ids_in_use();
    float x = 70.0f, y = 20.0f;
    char ch = ' ';
    JUNCTION_EDIT(ch, x, y);
    if (room) {
      ASSERT_EQ(JUNCTIONS.NJUNCTION, 6);
      EXPECT_EQ(before.count(JUNCTIONS.JUNC(6).id), 0u);
      EXPECT_GT(JUNCTIONS.JUNC(6).id, 0);
    } else {
      EXPECT_EQ(JUNCTIONS.NJUNCTION, 5);
      EXPECT_TRUE(warned_with("No junction number is left:"));
    }
    EXPECT_EQ(warnings_opened() - opened, room ? 0 : 1);

    // The branch copy: a right click on branch 1.
    const int junctions = JUNCTIONS.NJUNCTION;
    before = ids_in_use();
    warnings.clear();
    if (!room) answer_warning();
    opened = warnings_opened();
    choose_mode(DRAWING_TOOLS.IBRAN_MOV, BRANCH_MOV_MODE);
    right_click(20, 10);
    if (room) {
      ASSERT_EQ(JUNCTIONS.NJUNCTION, junctions + 2);
      for (int s : {junctions + 1, junctions + 2}) EXPECT_EQ(before.count(JUNCTIONS.JUNC(s).id), 0u) << s;
      EXPECT_NE(JUNCTIONS.JUNC(junctions + 1).id, JUNCTIONS.JUNC(junctions + 2).id);
    } else {
      EXPECT_EQ(JUNCTIONS.NJUNCTION, junctions);
      EXPECT_TRUE(warned_with("No junction number is left:"));
    }
    EXPECT_EQ(warnings_opened() - opened, room ? 0 : 1);
    choose_mode(DRAWING_TOOLS.IBRAN_MOV, BRANCH_MOV_MODE);  // the tool off again

    // The analysis's repair of a branch from the fifth junction to itself.
    add_branch(c.ids[4], c.ids[4], {KIND_PIPE});
    const int looped = BRANCHES.NBRANCH;
    before = ids_in_use();
    {
      LogCapture log;
      BUILD_REQUIRED_BRANCH_LIST();
      const std::vector<std::string> lines = log.lines();
      if (room) {
        EXPECT_EQ(before.count(BRANCHES.IEND(looped)), 0u);
        EXPECT_EQ(ids_in_use().count(BRANCHES.IEND(looped)), 1u);
      } else {
        EXPECT_EQ(BRANCHES.IEND(looped), c.ids[4]);
        bool said = false;
        for (const std::string& l : lines) said = said || l.find("no junction number left") != std::string::npos;
        EXPECT_TRUE(said);
      }
    }

    // Every id once and positive, also in the file saved and read back.
    for (int s = 1; s <= JUNCTIONS.NJUNCTION; ++s) EXPECT_GT(JUNCTIONS.JUNC(s).id, 0);
    EXPECT_EQ(ids_in_use().size(), static_cast<std::size_t>(JUNCTIONS.NJUNCTION));
    const std::string saved = folder + "/saved.vlm";
    FILE_TO_OPEN.STORE_FILE = saved;
    ASSERT_EQ(SAVE_NETWORK(), 0);
    const int count = JUNCTIONS.NJUNCTION;
    NEW_SYSTEM1();
    opened = warnings_opened();
    FILE_TO_OPEN.STORE_FILE = saved;
    ASSERT_EQ(READ_NETWORK(), 0);
    EXPECT_EQ(JUNCTIONS.NJUNCTION, count);
    EXPECT_EQ(ids_in_use().size(), static_cast<std::size_t>(count));
    EXPECT_EQ(warnings_opened(), opened);  // the counter saved is past every id
    FILE_DELETE(saved);
    FILE_DELETE(name);
  }
}
