// Warnings of the model shown to the user, in the editor's refusal window.
#include <string>

#include "model/model.h"
#include "platform/gui.h"

// Shows short warnings to the user: EDIT_WARNING builds a small window with two centred lines and
// an Ok button, the capacity and junction number warnings only supply its texts, and the batch
// message uses a plain message box.
void EDIT_WARNING(std::string_view LINE1, std::string_view LINE2) {
  gui::Window()
      .caption("Warning")
      .background_btnface()
      .style(gui::NO_MAXMINBOX | gui::NO_SYSMENU)
      .centre()
      .text(LINE1)
      .new_line()
      .centre()
      .text(LINE2)
      .new_line()
      .centre()
      .button("&Ok", {}, 7)
      .default_button()
      .show();
}

// WHAT ends the second line, so "junctions" gives "number of junctions".
void CAPACITY_WARNING(const char* WHAT) { EDIT_WARNING("Attempt to exceed maximum", std::string("number of ") + WHAT); }

void JUNCTION_IDS_WARNING() { EDIT_WARNING("No junction number is left:", "the numbering has reached its limit"); }

void BATCH_CHAIN_STOPPED(std::string_view LAST) {
  gui::message_box("Batch file", "More than " + std::to_string(MAX_CHAINED_BATCH_FILES) +
                                     " batch files read one after another; stopped after:\n" + std::string(LAST));
}
