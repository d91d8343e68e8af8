// The "Title" dialog: the network's title and its ten comment lines, edited
// on working copies that go back only with OK. A changed title or comment is
// a change of the file (the close questions must see it) and the title
// block shows it at once.
#include "model/model.h"
#include "platform/gui.h"

int ITITLE() {
  Text<80> title = DESCRIPT.TITLE;
  Array<Text<80>, 10> lines{"lines"};
  for (int i = 1; i <= 10; ++i) lines(i) = DESCRIPT.TEXT_DESCR(i);
  gui::Window w;
  w.background_btnface().caption("Title");
  w.form_feed().text(" ").text_field(title, 80).control_background(gui::WHITE).form_feed().text("Comments").new_line();
  for (int i = 1; i <= 10; ++i) w.form_feed().text(" ").text_field(lines(i), 80).control_background(gui::WHITE).new_line();
  w.style(gui::NO_MAXMINBOX | gui::NO_SYSMENU);
  w.new_line().centre().button("OK", {}, 9).default_button().button("Cancel", {}, 9);
  if (w.show() != 1) return 2;
  bool changed = DESCRIPT.TITLE != title;
  for (int i = 1; i <= 10; ++i) changed = changed || DESCRIPT.TEXT_DESCR(i) != lines(i);
  if (!changed) return 2;
  DESCRIPT.TITLE = title;
  for (int i = 1; i <= 10; ++i) DESCRIPT.TEXT_DESCR(i) = lines(i);
  CHANGED();
  DRAW();
  return 2;
}
