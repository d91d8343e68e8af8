// Warnings of the model shown to the user, in the editor's refusal window.
#include <string>

#include "model/model.h"
#include "platform/gui.h"

void CAPACITY_WARNING(const char* WHAT) {
  std::string second = std::string("number of ") + WHAT;
  gui::Window()
      .caption("Warning")
      .background_btnface()
      .style(gui::NO_MAXMINBOX | gui::NO_SYSMENU)
      .centre()
      .text("Attempt to exceed maximum")
      .new_line()
      .centre()
      .text(second)
      .new_line()
      .centre()
      .button("&Ok", {}, 7)
      .default_button()
      .show();
}
