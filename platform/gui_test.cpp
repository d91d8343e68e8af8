// Test support: answers for windows and file dialogs, and handles through
// which a test reads and works the controls of a window as a user would.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <cctype>

#include "platform/gui_internal.h"

namespace gui_test {

using gui::Control;
using gui::ItemKind;

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 0x7F become where char is signed.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Exact text (access keys ignored) first, then without regard to case.
template <typename Pred>
Control* find_by_text(WindowState* s, std::string_view text, Pred kind_ok) {
  // The ampersands go from both sides, so "&Open" and "Open" find the same control.
  std::string want = gui::without_ampersands(text);
  for (auto& c : s->controls)
    if (kind_ok(c->item->kind) && gui::without_ampersands(c->item->text) == want) return c.get();
  // Runs only after the exact pass has failed for the whole window: with "Open" placed before
  // "OPEN", asking for "OPEN" still gives the second one. Within a pass the first match in control
  // order wins.
  for (auto& c : s->controls)
    if (kind_ok(c->item->kind) && lower(gui::without_ampersands(c->item->text)) == lower(want)) return c.get();
  return nullptr;
}

Control* find_field(WindowState* s, int n) {
  for (auto& c : s->controls)
    if (c->is_field() && c->number == n) return c.get();
  return nullptr;
}

// The kind is tested along with the number, so a field that carries the same number is never taken
// for the button.
Control* find_button(WindowState* s, int n) {
  for (auto& c : s->controls)
    if (c->item->kind == ItemKind::BUTTON && c->number == n) return c.get();
  return nullptr;
}

bool is_button(ItemKind k) { return k == ItemKind::BUTTON; }
bool is_toggle(ItemKind k) { return k == ItemKind::CHECK_BOX || k == ItemKind::RADIO; }

// An unchecked downcast: it holds because gui::Window::show() creates the states as OpenWindow.
// The pointer is borrowed, and the handle's s_ keeps its target alive during the call.
gui::OpenWindow* as_open(const std::shared_ptr<WindowState>& s) {
  return static_cast<gui::OpenWindow*>(s.get());
}

void missing(const WindowState* s, const std::string& what) {
  gui::note_problem("window \"" + s->d.caption + "\": no " + what);
}

}  // namespace

// The handle shares ownership of the state and can outlive the window: closing takes the state out
// of the registry, yet caption() and is_open() can still be asked.
Window::Window(std::shared_ptr<WindowState> s) : s_(std::move(s)) {}

std::string Window::caption() const { return s_->d.caption; }
bool Window::is_open() const { return s_->open; }

int Window::field_count() const {
  int n = 0;
  for (auto& c : s_->controls)
    if (c->is_field()) ++n;
  return n;
}

// Reads what the line edit shows now, not the bound variable. An empty result can mean an empty
// field or none at all; only the noted problem tells them apart.
std::string Window::field(int n) const {
  Control* c = find_field(s_.get(), n);
  if (!c || !c->widget) {
    missing(s_.get(), "field " + std::to_string(n));
    return {};
  }
  return gui::bytes_of(static_cast<QLineEdit*>(c->widget.data())->text());
}

// A missing field counts as disabled and, unlike in field(), notes no problem.
bool Window::field_enabled(int n) const {
  Control* c = find_field(s_.get(), n);
  return c && c->widget && c->widget->isEnabled();
}

void Window::set_field(int n, std::string_view text) {
  Control* c = find_field(s_.get(), n);
  if (!c || !c->widget || !s_->open) {
    missing(s_.get(), "field " + std::to_string(n));
    return;
  }
  auto* le = static_cast<QLineEdit*>(c->widget.data());
  // QLineEdit::setText() also works on a read-only or disabled box, so this test is what holds a
  // script to what a user could type.
  if (le->isReadOnly() || !le->isEnabled()) {
    gui::note_problem("window \"" + s_->d.caption + "\": field " + std::to_string(n) + " cannot be typed into");
    return;
  }
  le->setText(gui::latin1(text));
  // The order matters: the value must be in the variable before finish_editing() runs the field's
  // callback, and finish_editing() passes over fields that are not dirty. The callback may close
  // the window, so is_open() can be false afterwards.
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

// Gives the text as the item holds it, with any access-key ampersand still in it; an unknown
// number gives an empty string.
std::string Window::button_text(int n) const {
  Control* c = find_button(s_.get(), n);
  return c ? c->item->text : std::string();
}

bool Window::button_enabled(std::string_view text) const {
  Control* c = find_by_text(s_.get(), text, is_button);
  return c && c->widget && c->widget->isEnabled();
}

// Goes the way of a real push: press_button() first ends pending edits, then runs the button's
// callback, or asks the window to close with the button's number as result if there is none. A
// callback that returns 0 asks for closing too.
void Window::press(int n) {
  Control* c = find_button(s_.get(), n);
  if (!c || !s_->open) return missing(s_.get(), "button " + std::to_string(n));
  // press_button() returns without a word on a disabled button, so the problem is noted here.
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
  auto* b = static_cast<QAbstractButton*>(c->widget.data());
  if (!b->isEnabled()) return gui::note_problem("window \"" + s_->d.caption + "\": \"" + std::string(text) + "\" is greyed");
  // click() emits the button's signals as a mouse click would, where setChecked() would leave out
  // clicked().
  b->click();
}

bool Window::is_checked(std::string_view text) const {
  Control* c = find_by_text(s_.get(), text, is_toggle);
  return c && c->widget && static_cast<QAbstractButton*>(c->widget.data())->isChecked();
}

// Only a request: the window's close callback can refuse by returning nonzero, and the window then
// stays open. A window already closed is left alone.
void Window::close() {
  if (s_->open) gui::request_close(as_open(s_), 0);
}

Image Window::grab() const {
  Image img;
  if (!s_->top) return img;
  QImage q = s_->top->grab().toImage().convertToFormat(QImage::Format_RGB32);
  img.width = q.width();
  img.height = q.height();
  // Widened before multiplying, since the product may not fit an int: 50000 x 50000 is
  // 2,500,000,000, above 2,147,483,647.
  img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
  for (int y = 0; y < img.height; ++y) {
    auto* line = reinterpret_cast<const QRgb*>(q.constScanLine(y));
    // Format_RGB32 holds each pixel as 0xFFRRGGBB; the mask drops the top byte, so 0xFF102030
    // becomes 0x102030.
    for (int x = 0; x < img.width; ++x) img.pixels[static_cast<std::size_t>(y) * img.width + x] = line[x] & 0xFFFFFF;
  }
  return img;
}

// Clears the queued answers and the records, but closes no window: those still open stay in the
// registry.
void reset() {
  gui::ensure_application();
  gui::Registry& r = gui::registry();
  r.answers.clear();
  r.file_answers.clear();
  r.printer_answers.clear();
  r.problems.clear();
  r.captions.clear();
}

// Must be queued before the window is shown, as show() looks for it then. Each answer serves one
// window; two windows with the same caption need two answers, taken in the order queued.
void answer(std::string_view caption, std::function<void(Window&)> fn) {
  gui::registry().answers.push_back({std::string(caption), std::move(fn)});
}

void answer_file_dialog(std::string_view title, std::string_view path) {
  gui::registry().file_answers.emplace_back(std::string(title), std::string(path));
}

int pending_answers() {
  const gui::Registry& r = gui::registry();
  return static_cast<int>(r.answers.size() + r.file_answers.size() + r.printer_answers.size());
}

std::vector<std::string> problems() { return gui::registry().problems; }

// The caption must match exactly, trailing blanks included, whereas answers are matched without
// them.
std::vector<Window> open_windows(std::string_view caption) {
  std::vector<Window> r;
  for (auto& w : gui::registry().open)
    if (w->open && w->d.caption == caption) r.emplace_back(w);
  return r;
}

// show() adds a caption at each opening, so repeats stay in the list and closed windows remain in
// it until reset().
std::vector<std::string> opened_captions() { return gui::registry().captions; }

}  // namespace gui_test

namespace gui_test {

namespace {
Image image_of(const QImage& src) {
  QImage q = src.convertToFormat(QImage::Format_RGB32);
  Image img;
  img.width = q.width();
  img.height = q.height();
  img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
  for (int y = 0; y < img.height; ++y) {
    auto* line = reinterpret_cast<const QRgb*>(q.constScanLine(y));
    for (int x = 0; x < img.width; ++x) img.pixels[static_cast<std::size_t>(y) * img.width + x] = line[x] & 0xFFFFFF;
  }
  return img;
}
}  // namespace

// Reads the region's stored image, so it needs no widget; an unknown handle gives an empty image.
Image region_image(int handle) {
  gui::Region* r = gui::find_region(handle);
  return r ? image_of(r->image) : Image{};
}

void mouse(int handle, Mouse what, int x, int y, bool shift, bool ctrl) {
  // Kept between calls so that LEFT_DOWN, MOVE, LEFT_UP make a drag, the move reporting the left
  // button as held. All regions share it and reset() leaves it alone, so each press needs its
  // release.
  static Qt::MouseButtons held;
  gui::Region* r = gui::find_region(handle);
  if (!r || !r->widget) {
    gui::note_problem("no graphics region " + std::to_string(handle));
    return;
  }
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
  // Updated before the event is built, because Qt's buttons() includes the button just pressed and
  // excludes the one just released. LEFT_DOWN, RIGHT_DOWN, LEFT_UP leaves only the right one held.
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) held |= button;
  if (type == QEvent::MouseButtonRelease) held &= ~Qt::MouseButtons(button);
  Qt::KeyboardModifiers mods;
  if (shift) mods |= Qt::ShiftModifier;
  if (ctrl) mods |= Qt::ControlModifier;
  QPointF local(x, y);
  QPointF global = r->widget->mapToGlobal(local);
  QMouseEvent e(type, local, global, button, held, mods);
  // Delivered at once, so the widget's handlers have run on return and the event may live on the
  // stack.
  QCoreApplication::sendEvent(r->widget.data(), &e);
}

}  // namespace gui_test
