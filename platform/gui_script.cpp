// Scripted answers for windows and file dialogs, and handles through which a
// program without a user or a test reads and works the controls of a window.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cctype>

#include "platform/gui_internal.h"

namespace gui_test {

using gui::Control;
using gui::ItemKind;

namespace {

// The cast through unsigned char is needed because std::tolower takes a negative char as undefined
// input, and letters beyond ASCII are negative where char is signed. It works byte by byte under
// the current C locale.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Exact text (access keys ignored) first, then without regard to case.
template <typename Pred>
Control* find_by_text(WindowState* s, std::string_view text, Pred kind_ok) {
  std::string want = gui::without_ampersands(text);
  // The exact pass goes over all the controls before the looser one starts, so with "Ok" placed
  // before "OK" a search for "OK" still finds the second. Within one pass the first control in
  // window order wins, and a control whose kind the predicate refuses is skipped even if its text
  // fits.
  for (auto& c : s->controls)
    if (kind_ok(c->item->kind) && gui::without_ampersands(c->item->text) == want) return c.get();
  for (auto& c : s->controls)
    if (kind_ok(c->item->kind) && lower(gui::without_ampersands(c->item->text)) == lower(want)) return c.get();
  return nullptr;
}

// The search goes by the number stored in the control, not by its place in the list. It reports
// nothing itself: a null result is left to the caller, which either notes a problem or answers
// false.
Control* find_field(WindowState* s, int n) {
  for (auto& c : s->controls)
    if (c->is_field() && c->number == n) return c.get();
  return nullptr;
}

Control* find_button(WindowState* s, int n) {
  for (auto& c : s->controls)
    if (c->item->kind == ItemKind::BUTTON && c->number == n) return c.get();
  return nullptr;
}

bool is_button(ItemKind k) { return k == ItemKind::BUTTON; }
bool is_toggle(ItemKind k) { return k == ItemKind::CHECK_BOX || k == ItemKind::RADIO; }

// An unchecked downcast: it holds only as long as the state behind a Window is really an
// OpenWindow, as the entries of the registry are. The pointer owns nothing, so the shared_ptr must
// outlive its use.
gui::OpenWindow* as_open(const std::shared_ptr<WindowState>& s) {
  return static_cast<gui::OpenWindow*>(s.get());
}

Image image_of(const QImage& src) {
  // With Format_RGB32 each pixel is one 32-bit QRgb, which the cast of the scan lines below
  // depends on. A null image stays null and comes out with width and height 0 and no pixels.
  QImage q = src.convertToFormat(QImage::Format_RGB32);
  Image img;
  img.width = q.width();
  img.height = q.height();
  // The cast comes before the multiplication, so the product is formed in size_t and not in int.
  img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
  for (int y = 0; y < img.height; ++y) {
    // Rows are fetched one at a time, since QImage decides where each begins, while img.pixels is
    // packed without gaps. The mask drops the top byte: 0xFF102030 is stored as 0x102030.
    auto* line = reinterpret_cast<const QRgb*>(q.constScanLine(y));
    for (int x = 0; x < img.width; ++x) img.pixels[static_cast<std::size_t>(y) * img.width + x] = line[x] & 0xFFFFFF;
  }
  return img;
}

// Adds to the list that problems() returns instead of throwing, so a script runs on after a wrong
// name or number. It returns void, which lets the void methods report and leave in one statement.
void missing(const WindowState* s, const std::string& what) {
  gui::note_problem("window \"" + s->d.caption + "\": no " + what);
}

}  // namespace

Window::Window(std::shared_ptr<WindowState> s) : s_(std::move(s)) {}

std::string Window::caption() const { return s_->d.caption; }
// Read from the widget itself, where caption() reads the record. Once the top widget is gone this
// is empty, while caption() still answers.
std::string Window::shown_title() const { return s_->top ? s_->top->windowTitle().toStdString() : ""; }
bool Window::is_open() const { return s_->open; }

int Window::field_count() const {
  int n = 0;
  for (auto& c : s_->controls)
    if (c->is_field()) ++n;
  return n;
}

// Asks for the widget and not for an open window, so a closed window can still be read while its
// widget exists. A missing field gives an empty string like an empty field does; only the noted
// problem tells them apart.
std::string Window::field(int n) const {
  Control* c = find_field(s_.get(), n);
  if (!c || !c->widget) {
    missing(s_.get(), "field " + std::to_string(n));
    return {};
  }
  return gui::bytes_of(gui::field_text(c));
}

// The same lookup as field(), but the text comes back as UTF-8 and does not pass through bytes_of.
std::string Window::shown_field(int n) const {
  Control* c = find_field(s_.get(), n);
  if (!c || !c->widget) {
    missing(s_.get(), "field " + std::to_string(n));
    return {};
  }
  return gui::field_text(c).toStdString();
}

// A field that does not exist answers false without noting a problem, unlike field(). A test that
// expects false should therefore make sure that the number is right.
bool Window::field_enabled(int n) const {
  Control* c = find_field(s_.get(), n);
  return c && c->widget && c->widget->isEnabled();
}

bool Window::field_typable(int n) const {
  Control* c = find_field(s_.get(), n);
  return c && c->widget && c->widget->isEnabled() && !c->item->read_only;
}

// Counts the fields in window order and returns the 1-based position of the one with the focus, or
// 0. It asks the window's own focusWidget(), which Qt remembers even while the window is not the
// active one.
int Window::focused_field() const {
  QWidget* top = s_->top.data();
  QWidget* focus = top ? top->focusWidget() : nullptr;
  int n = 0;
  for (auto& c : s_->controls) {
    if (!c->is_field()) continue;
    ++n;
    if (focus && c->widget.data() == focus) return n;
  }
  return 0;
}

void Window::set_field(int n, std::string_view text) {
  Control* c = find_field(s_.get(), n);
  if (!c || !c->widget || !s_->open) {
    missing(s_.get(), "field " + std::to_string(n));
    return;
  }
  // A field that a user could not type into is refused here, before anything is changed: neither
  // the widget nor the program's variable is touched.
  if (c->item->read_only || !c->widget->isEnabled()) {
    gui::note_problem("window \"" + s_->d.caption + "\": field " + std::to_string(n) + " cannot be typed into");
    return;
  }
  // The text must be in the widget before store_from_widget is called, and the field is marked
  // dirty before finish_editing, which is given the whole window and not this field.
  gui::put_field_text(c, gui::latin1(text));
  c->store_from_widget();
  c->dirty = true;
  gui::finish_editing(as_open(s_));
}

int Window::button_count() const {
  int n = 0;
  for (auto& c : s_->controls)
    if (c->item->kind == ItemKind::BUTTON) ++n;
  return n;
}

// The text is the item's own, with its ampersands still in. An unknown number gives an empty
// string and no note.
std::string Window::button_text(int n) const {
  Control* c = find_button(s_.get(), n);
  return c ? c->item->text : std::string();
}

bool Window::button_enabled(std::string_view text) const {
  Control* c = find_by_text(s_.get(), text, is_button);
  return c && c->widget && c->widget->isEnabled();
}

// A closed window is reported in the same words as a missing button. A greyed button gets its own
// note and is not pressed, so its callback does not run.
void Window::press(int n) {
  Control* c = find_button(s_.get(), n);
  if (!c || !s_->open) return missing(s_.get(), "button " + std::to_string(n));
  if (!c->widget->isEnabled()) return gui::note_problem("window \"" + s_->d.caption + "\": button " + std::to_string(n) + " is greyed");
  gui::press_button(c);
}

void Window::press(std::string_view text) {
  Control* c = find_by_text(s_.get(), text, is_button);
  if (!c || !s_->open) return missing(s_.get(), "button \"" + std::string(text) + "\"");
  if (!c->widget->isEnabled()) return gui::note_problem("window \"" + s_->d.caption + "\": button \"" + std::string(text) + "\" is greyed");
  gui::press_button(c);
}

void Window::click(std::string_view text) {
  Control* c = find_by_text(s_.get(), text, is_toggle);
  if (!c || !s_->open) return missing(s_.get(), "check box or radio button \"" + std::string(text) + "\"");
  // The cast is unchecked: find_by_text was restricted to check boxes and radio buttons, and their
  // widgets have to derive from QAbstractButton. A new kind added to is_toggle must keep to that.
  auto* b = static_cast<QAbstractButton*>(c->widget.data());
  if (!b->isEnabled()) return gui::note_problem("window \"" + s_->d.caption + "\": \"" + std::string(text) + "\" is greyed");
  // click() goes the way of a user's click and emits clicked(); setChecked() would change the mark
  // without that signal.
  b->click();
}

bool Window::is_checked(std::string_view text) const {
  Control* c = find_by_text(s_.get(), text, is_toggle);
  return c && c->widget && static_cast<QAbstractButton*>(c->widget.data())->isChecked();
}

// Closing a window twice does no harm: the second call finds it no longer open and does nothing.
void Window::close() {
  if (s_->open) gui::request_close(as_open(s_), 0);
}

Image Window::grab() const {
  // The widget is rendered afresh by Qt, so the picture does not depend on what covers the window
  // on the screen. Without a top widget the image is empty.
  if (!s_->top) return {};
  return image_of(s_->top->grab().toImage());
}

// Declared ahead of its definition further down, because reset() has to let go of the buttons.
Qt::MouseButtons& held_buttons();

// Brings the registry back to a known start: queued answers, notes, captions and switches first,
// then the windows left open. The windowless switch and the printer resolution are not touched
// here, so a test that changes them has to put them back.
void reset() {
  gui::ensure_application();
  gui::Registry& r = gui::registry();
  r.answers.clear();
  r.file_answers.clear();
  r.printer_answers.clear();
  r.system_launcher = false;
  r.close_boxes_quietly = false;
  r.problems.clear();
  r.captions.clear();
  r.opened_documents.clear();
  r.refuse_documents = false;
  held_buttons() = Qt::NoButton;
  // Windows an earlier test left open (panels, modeless windows) go, so each
  // test starts with none whatever ran before it.
  auto left = r.open;
  // The loop walks a copy of the list, so windows may leave the registry while they close, and the
  // copied shared pointers keep each record alive until the end. A window that has a loop is
  // passed over.
  for (auto& w : left)
    if (w->open && !w->loop) gui::close_now(w.get(), 0);
  gui::forget_kept_windows();
}

void set_windowless(bool on) { gui::registry().windowless = on; }

// Answers are added at the end of the queue, so several for the same caption keep the order in
// which they were given. The function is moved into the registry, so whatever it captures by
// reference must live until it is called or reset() drops it.
void answer(std::string_view caption, std::function<void(Window&)> fn) {
  gui::registry().answers.push_back({std::string(caption), std::move(fn)});
}

void answer_file_dialog(std::string_view title, std::string_view path) {
  gui::registry().file_answers.emplace_back(std::string(title), std::string(path));
}

// Counts what is still queued for windows, file dialogs and the printer together. A value above 0
// at the end of a test means that some dialog it prepared for never took its answer.
int pending_answers() {
  const gui::Registry& r = gui::registry();
  return static_cast<int>(r.answers.size() + r.file_answers.size() + r.printer_answers.size());
}

// A copy of the list as it is now; problems noted later do not show up in it.
std::vector<std::string> problems() { return gui::registry().problems; }

std::vector<Window> open_windows(std::string_view caption) {
  std::vector<Window> r;
  // Trailing spaces are ignored on both sides, so "Report  " matches "Report"; leading spaces and
  // case still count. The lambda only shortens a view, so no text is copied.
  auto trimmed = [](std::string_view t) {
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
  };
  for (auto& w : gui::registry().open)
    if (w->open && trimmed(w->d.caption) == trimmed(caption)) r.emplace_back(w);
  return r;
}

std::vector<std::string> opened_captions() { return gui::registry().captions; }

}  // namespace gui_test

namespace gui_test {


Image region_image(int handle) {
  gui::Region* r = gui::find_region(handle);
  if (!r) return Image{};
  // Has to come before the image is read, since finish_drawing works on the region that owns it.
  // An unknown handle has already returned an empty image, without a note.
  gui::finish_drawing(*r);
  return image_of(r->image);
}

Image read_picture(std::string_view file) {
  QImage q;
  if (!q.load(QFile::decodeName(QByteArray(file.data(), static_cast<qsizetype>(file.size()))))) return Image{};
  return image_of(q);
}

bool write_picture(const Image& picture, std::string_view file) {
  // An empty picture is refused at once, so no file is created for it.
  if (picture.width < 1 || picture.height < 1) return false;
  QImage q(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(q.scanLine(y));
    // Image pixels hold only the colour, as image_of leaves them. The top byte is filled again so
    // that each pixel is opaque: 0x102030 becomes 0xFF102030.
    for (int x = 0; x < picture.width; ++x) line[x] = 0xFF000000u | picture.at(x, y);
  }
  const QString name = QFile::decodeName(QByteArray(file.data(), static_cast<qsizetype>(file.size())));
  // Only a name ending in .pdf, in either case, makes a PDF. Any other name gets PNG data whatever
  // its extension says.
  if (!name.endsWith(".pdf", Qt::CaseInsensitive)) return q.save(name, "PNG");
  QPdfWriter pdf(name);
  // At 72 dots per inch one device pixel is one point, so a picture of 640 by 480 gets a page of
  // 640 by 480 points and is drawn without scaling. Another resolution here would no longer fit
  // the rectangle given to drawImage.
  pdf.setResolution(72);
  // Without margins the painter's origin is the corner of the paper, so the picture covers the
  // page from edge to edge.
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  // Exactly the picture's size, never the standard page nearest it.
  pdf.setPageSize(QPageSize(QSizeF(picture.width, picture.height), QPageSize::Point, QString(), QPageSize::ExactMatch));
  QPainter p;
  if (!p.begin(&pdf)) return false;
  // Every pixel as it is: a window's lines and letters, not a photograph.
  p.setRenderHint(QPainter::LosslessImageRendering);
  p.drawImage(QRect(0, 0, picture.width, picture.height), q);
  // The result of end() is the answer, since the PDF is only completed there.
  return p.end();
}

// The buttons held, as the presses and releases sent so far leave them.
Qt::MouseButtons& held_buttons() {
  // not reset: the buttons a test holds, released by gui_test::reset
  static Qt::MouseButtons held;
  return held;
}

// Sends one event straight to the region's widget. An unknown region returns before the held
// buttons are changed, so a wrong handle does not disturb the events that follow.
void mouse(int handle, Mouse what, int x, int y, bool shift, bool ctrl) {
  Qt::MouseButtons& held = held_buttons();
  gui::Region* r = gui::find_region(handle);
  if (!r || !r->widget) {
    gui::note_problem("no graphics region " + std::to_string(handle));
    return;
  }
  // The defaults are those of a plain move, which names no button of its own; a button held down
  // during it shows only in the held set.
  QEvent::Type type = QEvent::MouseMove;
  Qt::MouseButton button = Qt::NoButton;
  switch (what) {
    case Mouse::LEFT_DOWN: type = QEvent::MouseButtonPress, button = Qt::LeftButton; break;
    case Mouse::LEFT_DOUBLE: type = QEvent::MouseButtonDblClick, button = Qt::LeftButton; break;
    case Mouse::LEFT_UP: type = QEvent::MouseButtonRelease, button = Qt::LeftButton; break;
    case Mouse::RIGHT_DOWN: type = QEvent::MouseButtonPress, button = Qt::RightButton; break;
    case Mouse::RIGHT_UP: type = QEvent::MouseButtonRelease, button = Qt::RightButton; break;
    case Mouse::MIDDLE_DOWN: type = QEvent::MouseButtonPress, button = Qt::MiddleButton; break;
    case Mouse::MIDDLE_UP: type = QEvent::MouseButtonRelease, button = Qt::MiddleButton; break;
    case Mouse::MOVE: break;
  }
  // The set is updated before the event is built because Qt expects the state after the event: a
  // press includes its own button, a release no longer does. LEFT_DOWN, MOVE, LEFT_UP thus carry
  // left, left and none. A double click counts as a press and needs its own LEFT_UP.
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) held |= button;
  if (type == QEvent::MouseButtonRelease) held &= ~Qt::MouseButtons(button);
  Qt::KeyboardModifiers mods;
  if (shift) mods |= Qt::ShiftModifier;
  if (ctrl) mods |= Qt::ControlModifier;
  QPointF local(x, y);
  QPointF global = r->widget->mapToGlobal(local);
  QMouseEvent e(type, local, global, button, held, mods);
  // sendEvent delivers at once, so the event can live on the stack and the widget's handlers have
  // run when this returns.
  QCoreApplication::sendEvent(r->widget.data(), &e);
}

}  // namespace gui_test

// --- Menus, toolbar, accelerators, timers, lists ---------------------------------------

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCursor>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

namespace gui_test {

namespace {

// A menu text as given and one as shown are the same text: "&" left out,
// compared as they show (a file name's letters in a recent-file item).
bool same_menu_text(const QString& shown, const std::string& given) {
  // The given text goes through shown_text, the conversion make_action uses for an item's label,
  // and both sides are then compared as UTF-8.
  return gui::without_ampersands(shown.toStdString()) == gui::without_ampersands(gui::shown_text(given).toStdString());
}

// Case counts here, unlike in the second pass of find_by_text.
bool same_text(const std::string& a, const std::string& b) {
  return gui::without_ampersands(a) == gui::without_ampersands(b);
}

// The action at the end of a menu path, searched in the window's menu bar.
QAction* find_action(WindowState* s, const std::vector<std::string>& path) {
  auto* bar = qobject_cast<QMenuBar*>(s->menubar.data());
  if (!bar || path.empty()) return nullptr;
  QList<QAction*> actions = bar->actions();
  // Each step searches one level: for File, Recent, a.txt the bar is searched first, then the File
  // menu, then the Recent menu. A path that goes on below a plain item fails, because that item
  // has no menu to descend into.
  for (std::size_t i = 0; i < path.size(); ++i) {
    QAction* hit = nullptr;
    // The loop does not stop at a match, so the last visible action with the text wins. Invisible
    // actions are skipped, among them the markers that hold the place for items added at run time.
    for (QAction* a : actions)
      if (a->isVisible() && !a->isSeparator() && same_menu_text(a->text(), path[i])) hit = a;
    if (!hit) return nullptr;
    if (i + 1 == path.size()) return hit;
    if (!hit->menu()) return nullptr;
    actions = hit->menu()->actions();
  }
  return nullptr;
}

// The last text of the path may name a submenu, since find_action returns its action as well. For
// a plain item the action has no menu and the result is null.
QMenu* find_menu(WindowState* s, const std::vector<std::string>& path) {
  QAction* a = find_action(s, path);
  return a ? a->menu() : nullptr;
}

Control* find_tool(WindowState* s, std::string_view tooltip) {
  for (auto& c : s->controls)
    if (c->item->kind == ItemKind::TOOL_BUTTON && same_text(c->item->tooltip, std::string(tooltip))) return c.get();
  return nullptr;
}

// The three list kinds are looked up as one group and the two slider kinds as another, so list 1
// and slider 1 can stand in the same window without being confused.
Control* find_numbered(WindowState* s, int n, bool lists) {
  for (auto& c : s->controls) {
    ItemKind k = c->item->kind;
    bool is_list = k == ItemKind::LIST_BOX || k == ItemKind::DROP_DOWN || k == ItemKind::LIST_VIEW;
    bool is_slider = k == ItemKind::DOUBLE_SLIDER || k == ItemKind::FLOAT_SLIDER;
    if ((lists ? is_list : is_slider) && c->number == n) return c.get();
  }
  return nullptr;
}

Control* find_picture(WindowState* s, std::string_view name) {
  for (auto& c : s->controls) {
    ItemKind k = c->item->kind;
    // The name may be that of the picture for the normal state or the tooltip, and either must
    // match exactly, case included.
    if ((k == ItemKind::PICTURE_TOGGLE || k == ItemKind::PICTURE_RADIO) &&
        (c->item->pictures[0] == name || c->item->tooltip == name))
      return c.get();
  }
  return nullptr;
}

std::string joined(const std::vector<std::string>& path) {
  std::string r;
  for (auto& p : path) {
    if (!r.empty()) r += " > ";
    r += p;
  }
  return r;
}

}  // namespace

void Window::press_menu(const std::vector<std::string>& path) {
  QAction* a = find_action(s_.get(), path);
  if (!a || !s_->open) return missing(s_.get(), "menu item " + joined(path));
  // QAction ignores trigger() while it is disabled, so without this check a greyed item would go
  // unnoticed.
  if (!a->isEnabled()) return gui::note_problem("window \"" + s_->d.caption + "\": menu item " + joined(path) + " is greyed");
  // The item is triggered without opening its menu. run_menu_action, its callback included, has
  // finished when this returns.
  a->trigger();
}

bool Window::menu_checked(const std::vector<std::string>& path) const {
  QAction* a = find_action(s_.get(), path);
  return a && a->isChecked();
}

// For an item added at run time the answer follows its flag: refresh_part gives it a check box
// only while the flag is not 0.
bool Window::menu_checkable(const std::vector<std::string>& path) const {
  QAction* a = find_action(s_.get(), path);
  return a && a->isCheckable();
}

bool Window::menu_enabled(const std::vector<std::string>& path) const {
  QAction* a = find_action(s_.get(), path);
  return a && a->isEnabled();
}

// Separators and hidden markers are left out, so the positions here are those of the visible
// items. An unknown menu gives an empty list and no note.
std::vector<std::string> Window::menu_texts(const std::vector<std::string>& menu) const {
  std::vector<std::string> r;
  QMenu* m = find_menu(s_.get(), menu);
  if (!m) return r;
  for (QAction* a : m->actions())
    if (a->isVisible() && !a->isSeparator()) r.push_back(gui::bytes_of(a->text()));
  return r;
}

std::vector<std::string> Window::shown_menu_texts(const std::vector<std::string>& menu) const {
  std::vector<std::string> r;
  QMenu* m = find_menu(s_.get(), menu);
  if (!m) return r;
  for (QAction* a : m->actions())
    if (a->isVisible() && !a->isSeparator()) r.push_back(a->text().toStdString());
  return r;
}

void Window::open_menu(const std::vector<std::string>& menu) {
  QAction* a = find_action(s_.get(), menu);
  if (!a || !a->menu() || !s_->open) return missing(s_.get(), "menu " + joined(menu));
  auto* bar = qobject_cast<QMenuBar*>(s_->menubar.data());
  // A menu of the bar is opened through the bar, so the bar has an active item, which the KeyHook
  // looks at to find the next item for a shared access key. Deeper menus are popped up by
  // themselves at the mouse pointer.
  if (menu.size() == 1 && bar) {
    if (QWidget* top = s_->top.data()) top->activateWindow();
    bar->setActiveAction(a);
  } else {
    a->menu()->popup(QCursor::pos());
  }
  // Neither way of opening waits for the menu to close. Handling the pending events here lets it
  // be shown before the script goes on.
  QCoreApplication::processEvents();
}

bool Window::menu_shown(const std::vector<std::string>& menu) const {
  QMenu* m = find_menu(s_.get(), menu);
  return m && m->isVisible();
}

void Window::press_tool(std::string_view tooltip) {
  Control* c = find_tool(s_.get(), tooltip);
  if (!c || !c->object || !s_->open) return missing(s_.get(), "toolbar button \"" + std::string(tooltip) + "\"");
  auto* b = static_cast<QToolButton*>(c->object.data());
  if (!b->isEnabled()) return gui::note_problem("window \"" + s_->d.caption + "\": toolbar button is greyed");
  b->click();
}

// A button without a variable was never made checkable, so it answers false however often it is
// pressed.
bool Window::tool_down(std::string_view tooltip) const {
  Control* c = find_tool(s_.get(), tooltip);
  return c && c->object && static_cast<QToolButton*>(c->object.data())->isChecked();
}

bool Window::tool_enabled(std::string_view tooltip) const {
  Control* c = find_tool(s_.get(), tooltip);
  return c && c->object && static_cast<QToolButton*>(c->object.data())->isEnabled();
}

void Window::key(std::string_view keys) {
  QWidget* top = s_->top.data();
  // PortableText reads names such as Ctrl+S the same way in each user language, and it is the
  // format in which the window's accelerators are read too.
  QKeySequence want(gui::latin1(keys), QKeySequence::PortableText);
  if (!top || !s_->open || want.isEmpty()) return missing(s_.get(), "window to press " + std::string(keys) + " in");
  // Through the toolkit's own key delivery, shortcut map included, to the
  // window as the active one (or to its open pop-up menu).
  QApplication::setActiveWindow(top);
  // An open pop-up comes before the focus widget, as it does for a real keyboard, so Esc or an
  // arrow key reaches the open menu and not the field behind it.
  QWidget* target = QApplication::activePopupWidget();
  if (!target) target = top->focusWidget() ? top->focusWidget() : top;
  // Only the first combination of a sequence is sent; the accelerators are likewise stored by
  // their first one.
  QKeyCombination k = want[0];
  QTest::keyClick(target, k.key(), k.keyboardModifiers());
}

void Window::fire_timer(int n) {
  int i = 0;
  // The counter is raised only for timers, so n is the 1-based place among them. gui::fire_timer
  // is called without waiting for the interval, and it still ignores the call while that timer's
  // callback is running.
  for (auto& c : s_->controls)
    if (c->item->kind == ItemKind::TIMER && ++i == n) return gui::fire_timer(c.get());
  missing(s_.get(), "timer " + std::to_string(n));
}

void Window::wheel(int delta, bool shift, bool ctrl) {
  QWidget* top = s_->top.data();
  if (!top || !s_->open) return missing(s_.get(), "window to turn the wheel over");
  Qt::KeyboardModifiers mods;
  if (shift) mods |= Qt::ShiftModifier;
  if (ctrl) mods |= Qt::ControlModifier;
  // The middle of the window is used and the event goes to the top widget itself, which WheelHook
  // accepts as belonging to its window.
  QPointF local(top->width() / 2.0, top->height() / 2.0);
  // A delta of 120 is one notch. Three calls with 40 reach the hook's callback once, on the third,
  // when the small steps add up to 120.
  QWheelEvent e(local, top->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(top, &e);
}

void Window::click_picture(std::string_view name) {
  Control* c = find_picture(s_.get(), name);
  if (!c || !c->widget || !s_->open) return missing(s_.get(), "picture toggle \"" + std::string(name) + "\"");
  auto* b = static_cast<QToolButton*>(c->widget.data());
  if (!b->isEnabled()) return gui::note_problem("window \"" + s_->d.caption + "\": picture toggle is greyed");
  b->click();
}

bool Window::toggle_enabled(std::string_view text) const {
  Control* c = find_by_text(s_.get(), text, is_toggle);
  return c && c->widget && c->widget->isEnabled();
}

std::vector<std::string> Window::toggles() const {
  std::vector<std::string> r;
  for (auto& c : s_->controls)
    if (is_toggle(c->item->kind)) r.push_back(c->item->text);
  return r;
}

// The texts as the items hold them; shown_texts() reads the labels. That one skips a text whose
// widget is not a label, so the same index need not mean the same text in both lists.
std::vector<std::string> Window::texts() const {
  std::vector<std::string> r;
  for (auto& c : s_->controls)
    if (c->item->kind == ItemKind::TEXT) r.push_back(c->item->text);
  return r;
}

std::vector<std::string> Window::shown_texts() const {
  std::vector<std::string> r;
  for (auto& c : s_->controls)
    if (auto* l = c->item->kind == ItemKind::TEXT ? qobject_cast<QLabel*>(c->widget.data()) : nullptr)
      r.push_back(l->text().toStdString());
  return r;
}

std::vector<std::string> Window::pictures() const {
  std::vector<std::string> r;
  // A button counts only when it has a picture. Picture toggles and picture radio buttons are not
  // listed.
  for (auto& c : s_->controls)
    if (c->item->kind == ItemKind::PICTURE || (c->item->kind == ItemKind::BUTTON && !c->item->pictures[0].empty()))
      r.push_back(c->item->pictures[0]);
  return r;
}

bool Window::picture_down(std::string_view name) const {
  Control* c = find_picture(s_.get(), name);
  return c && c->widget && static_cast<QToolButton*>(c->widget.data())->isChecked();
}

bool Window::picture_enabled(std::string_view name) const {
  Control* c = find_picture(s_.get(), name);
  return c && c->widget && static_cast<QToolButton*>(c->widget.data())->isEnabled();
}

std::vector<std::string> Window::list_rows(int n) const {
  std::vector<std::string> r;
  Control* c = find_numbered(s_.get(), n, true);
  if (!c || !c->widget) return r;
  if (auto* l = qobject_cast<QListWidget*>(c->widget.data())) {
    for (int i = 0; i < l->count(); ++i) r.push_back(gui::bytes_of(l->item(i)->text()));
  } else if (auto* b = qobject_cast<QComboBox*>(c->widget.data())) {
    for (int i = 0; i < b->count(); ++i) r.push_back(gui::bytes_of(b->itemText(i)));
  } else if (auto* t = qobject_cast<QTreeWidget*>(c->widget.data())) {
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
      std::string row;
      // A row with several columns becomes one string with a bar between the cells, such as
      // "Bolt|42". Empty cells keep their bars, so the columns can still be told apart.
      for (int col = 0; col < t->columnCount(); ++col) {
        if (col) row += '|';
        row += gui::bytes_of(t->topLevelItem(i)->text(col));
      }
      r.push_back(row);
    }
  }
  return r;
}

std::vector<std::string> Window::list_header(int n) const {
  std::vector<std::string> r;
  Control* c = find_numbered(s_.get(), n, true);
  // Only the list view has a header. For the other kinds, or when the widget is gone, the cast
  // gives null and the result is empty.
  auto* t = c ? qobject_cast<QTreeWidget*>(c->widget.data()) : nullptr;
  if (!t) return r;
  for (int col = 0; col < t->columnCount(); ++col) r.push_back(gui::bytes_of(t->headerItem()->text(col)));
  return r;
}

// Rows count from 1 here and from 0 in Qt. Row 0 therefore becomes -1, which leaves the list
// without a current row.
void Window::choose(int n, int row) {
  Control* c = find_numbered(s_.get(), n, true);
  if (!c || !c->widget || !s_->open) return missing(s_.get(), "list " + std::to_string(n));
  if (auto* l = qobject_cast<QListWidget*>(c->widget.data())) {
    l->setCurrentRow(row - 1);
  } else if (auto* b = qobject_cast<QComboBox*>(c->widget.data())) {
    b->setCurrentIndex(row - 1);
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so it is
    // emitted by hand. It comes even when the row was already the current one.
    emit b->activated(row - 1);
  } else if (auto* t = qobject_cast<QTreeWidget*>(c->widget.data())) {
    t->setCurrentItem(t->topLevelItem(row - 1));
  }
}

void Window::open_list(int n) {
  Control* c = find_numbered(s_.get(), n, true);
  auto* b = c ? qobject_cast<QComboBox*>(c->widget.data()) : nullptr;
  if (!b || !s_->open) return missing(s_.get(), "drop-down list " + std::to_string(n));
  if (QWidget* top = s_->top.data()) top->activateWindow();
  b->showPopup();
  QCoreApplication::processEvents();
}

bool Window::list_shown(int n) const {
  Control* c = find_numbered(s_.get(), n, true);
  auto* b = c ? qobject_cast<QComboBox*>(c->widget.data()) : nullptr;
  return b && b->view() && b->view()->isVisible();
}

void Window::show_completions(int n, const std::vector<std::string>& words) {
  Control* c = find_field(s_.get(), n);
  auto* le = c ? qobject_cast<QLineEdit*>(c->widget.data()) : nullptr;
  if (!le || !s_->open) return missing(s_.get(), "field " + std::to_string(n));
  QStringList list;
  for (const std::string& w : words) list << gui::latin1(w);
  // The line edit is the completer's parent, so the completer is deleted along with the field.
  auto* completer = new QCompleter(list, le);
  // In this mode the pop-up lists all the words given, whatever text the field holds.
  completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  le->setCompleter(completer);
  if (QWidget* top = s_->top.data()) top->activateWindow();
  le->setFocus();
  completer->complete();
  QCoreApplication::processEvents();
}

bool Window::completions_shown(int n) const {
  Control* c = find_field(s_.get(), n);
  auto* le = c ? qobject_cast<QLineEdit*>(c->widget.data()) : nullptr;
  return le && le->completer() && le->completer()->popup() && le->completer()->popup()->isVisible();
}

void Window::double_click(int n, int row) {
  Control* c = find_numbered(s_.get(), n, true);
  if (!c || !c->widget || !s_->open) return missing(s_.get(), "list " + std::to_string(n));
  // The row is chosen first, so that it is already current when the double-click signal arrives. A
  // drop-down list gets only this choice, since it has no double click.
  choose(n, row);
  if (auto* l = qobject_cast<QListWidget*>(c->widget.data())) {
    emit l->itemDoubleClicked(l->item(row - 1));
  } else if (auto* t = qobject_cast<QTreeWidget*>(c->widget.data())) {
    emit t->itemDoubleClicked(t->topLevelItem(row - 1), 0);
  }
}

void Window::set_slider(int n, double value) {
  Control* c = find_numbered(s_.get(), n, false);
  if (!c || !c->widget || !s_->open) return missing(s_.get(), "slider " + std::to_string(n));
  auto* sl = static_cast<QSlider*>(c->widget.data());
  const gui::Item& it = *c->item;
  // Maps the value onto the slider's positions and rounds: with lo 0, hi 10 and maximum 50, the
  // value 2.5 gives 12.5 + 0.5 and so position 13. An empty or reversed range gives 0 instead of
  // dividing by zero; QSlider itself limits a position outside its range.
  int pos = it.hi > it.lo ? static_cast<int>((value - it.lo) / (it.hi - it.lo) * sl->maximum() + 0.5) : 0;
  sl->setValue(pos);
}

void Window::spin(int n, int steps) {
  Control* c = find_field(s_.get(), n);
  if (!c || !c->widget || !c->item->has_spin || !s_->open) return missing(s_.get(), "spin arrows on field " + std::to_string(n));
  // The arrows are found through the field's parent, so the field and its two buttons must share
  // that container, and the captions must stay "+" and "-". With steps at -3 the "-" button is
  // clicked three times; with 0 neither is.
  QList<QPushButton*> arrows = c->widget->parentWidget()->findChildren<QPushButton*>();
  for (QPushButton* b : arrows) {
    if ((steps > 0 && b->text() == "+") || (steps < 0 && b->text() == "-"))
      for (int i = 0; i < std::abs(steps); ++i) b->click();
  }
}

int Window::field_text_colour(int n) const {
  Control* c = find_field(s_.get(), n);
  if (!c || !c->widget) return 0;
  return gui::rgb_of(c->widget->palette().color(QPalette::Text));
}

void refuse_documents(bool on) { gui::registry().refuse_documents = on; }

void use_system_launcher(bool on) { gui::registry().system_launcher = on; }

void close_boxes_quietly(bool on) { gui::registry().close_boxes_quietly = on; }

std::vector<std::string> opened_documents() { return gui::registry().opened_documents; }

}  // namespace gui_test

namespace gui_test {

namespace {
Window::Rect rect_of(const WindowState* s, const Control* c) {
  Window::Rect r;
  // A null control is allowed, so the callers can pass the result of a search straight in. They
  // get a default Rect and no problem is noted.
  if (!c || !c->widget || !s->top) return r;
  QWidget* w = c->widget.data();
  // A field with spin arrows is measured by the container that holds it and its arrows. The test
  // for a grandparent keeps a parent that is itself a top-level widget from being taken for that
  // container.
  if (w->parentWidget() && w->parentWidget()->parentWidget() && c->item->has_spin) w = w->parentWidget();
  QWidget* content = s->content.data();
  // Positions are relative to the content area, the same origin click_at() uses, so a rectangle
  // from here can be clicked directly. A widget outside that area is measured from the top widget
  // instead.
  QPoint p = content && content->isAncestorOf(w) ? w->mapTo(content, QPoint(0, 0)) : w->mapTo(s->top.data(), QPoint(0, 0));
  r.x = p.x();
  r.y = p.y();
  r.width = w->width();
  r.height = w->height();
  return r;
}
}  // namespace

Window::Rect Window::button_rect(std::string_view text) const {
  return rect_of(s_.get(), find_by_text(s_.get(), text, is_button));
}

Window::Rect Window::field_rect(int n) const { return rect_of(s_.get(), find_field(s_.get(), n)); }

Window::Rect Window::picture_rect(std::string_view name) const {
  return rect_of(s_.get(), find_picture(s_.get(), name));
}

void Window::click_at(int x, int y) {
  if (!s_->open || !s_->top) return missing(s_.get(), "a window to click in");
  QWidget* base = s_->content ? s_->content.data() : s_->top.data();
  // The pointer is guarded because handling the press may destroy the widget; the release is sent
  // only if it is still there. Where no child lies at the point, the base itself is clicked.
  QPointer<QWidget> target = base->childAt(x, y);
  if (!target) target = base;
  const QPoint local = target->mapFrom(base, QPoint(x, y));
  const QPoint global = target->mapToGlobal(local);
  // The press names the left button as held and the release below names none, as Qt reports them.
  // The set kept by held_buttons() for mouse() is not involved.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(global), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
  if (!target) return;  // the press closed it
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(global), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(target, &release);
}

bool Window::field_shows_whole(int n) const {
  Control* c = find_field(s_.get(), n);
  auto* le = c ? qobject_cast<QLineEdit*>(c->widget.data()) : nullptr;
  if (!le) return false;
  // The style option is filled by hand because QLineEdit's own initStyleOption is protected. It
  // needs the real frame width, or the style would work out the wrong room for the text.
  QStyleOptionFrame opt;
  opt.initFrom(le);
  opt.rect = le->rect();
  opt.lineWidth = le->hasFrame() ? le->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, le) : 0;
  QRect room = le->style()->subElementRect(QStyle::SE_LineEditContents, &opt, le);
  const QMargins m = le->textMargins();
  constexpr int INNER_MARGIN = 2;  // the line edit's own space either side of its text
  // What is left for the text after the field's own margins and the inner space on both sides: a
  // room of 100 pixels without text margins leaves 96. A text exactly that wide still counts as
  // shown whole.
  const int width = room.width() - m.left() - m.right() - 2 * INNER_MARGIN;
  return le->fontMetrics().horizontalAdvance(le->text()) <= width;
}

// The width of the content area alone, or 0 once it is gone.
int Window::client_width() const {
  return s_->content ? s_->content->width() : 0;
}

}  // namespace gui_test
