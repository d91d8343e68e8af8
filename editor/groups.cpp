// Groups: named slots, of which only the creation exists. The slots are not
// stored with the network and survive a new network; only NGROUP is reset.
#include "editor/editor.h"
#include "model/model.h"
#include "platform/gui.h"

namespace {

// The name box keeps what was typed when the dialog was cancelled.
Text<20> g_name;

}  // namespace

int IGROUP_NEW() {
  int slot = 0;
  for (int i = 1; i <= MAX_GROUPS && slot == 0; ++i)
    if (GROUPS.ID_GROUP(i) == 0) slot = i;
  if (slot == 0) return 2;
  int shown = slot;
  const int r = gui::Window()
                    .caption("New Group")
                    .style(gui::NO_SYSMENU | gui::NO_MAXMINBOX)
                    .text("Group : ")
                    .int_field(shown, 3)
                    .read_only()
                    .new_line()
                    .text("Name  : ")
                    .text_field(g_name, 20)
                    .new_line()
                    .button("Ok")
                    .default_button()
                    .button("Cancel")
                    .show();
  if (r != 1) return 2;
  DRAWING_TOOLS_BLOCK& T = DRAWING_TOOLS;
  GROUPS.NGROUP = 1;
  GROUPS.ID_GROUP(slot) = slot;
  T.IGREY_GROUP_ADD = 1;
  T.IGREY_GROUP_REM = 1;
  T.IGREY_GROUP_DELETE = 1;
  GROUPS.IGROUP_CURRENT = slot;
  GROUP_TEXT.GROUP_NAMES(slot) = g_name;
  g_name = "";
  return 2;
}

int IGROUP() { return 2; }

void RESET_GROUP_DIALOG() { RESET_TABLE(g_name); }
