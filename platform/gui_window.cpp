// Windows from descriptions: the builder, the layout of the controls in
// character cells, the bound variables and their refresh, callbacks and their
// results, modal loops and modeless windows, and the close sequence.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/gui_internal.h"

namespace gui {

// --- Numbers shown in and read from fields --------------------------------------

namespace {

std::string trim_blanks(std::string s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

// Typed numbers: blanks around them, a leading "+", and a "d" exponent are
// accepted; an empty field is 0.
template <typename T>
bool parse_number(const std::string& typed, T& value) {
  std::string s = trim_blanks(typed);
  if (s.empty()) {
    value = 0;
    return true;
  }
  if (s[0] == '+') s.erase(0, 1);
  if constexpr (std::is_floating_point_v<T>) {
    for (char& c : s)
      if (c == 'd' || c == 'D') c = 'e';
  }
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  value = v;
  return true;
}

// Shortest text that reads back as the same value at the variable's precision.
template <typename T>
std::string format_number(T v) {
  char buf[64];
  std::to_chars_result r;
  if constexpr (std::is_same_v<T, float>)
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
  else if constexpr (std::is_same_v<T, double>)
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  else
    r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

QString shown_value(const Item& it) {
  switch (it.kind) {
    case ItemKind::TEXT_FIELD: {
      TextRef t(static_cast<char*>(it.var), it.text_len);
      return latin1(t.trimmed());
    }
    case ItemKind::FLOAT_FIELD: return latin1(format_number(*static_cast<float*>(it.var)));
    case ItemKind::DOUBLE_FIELD: return latin1(format_number(*static_cast<double*>(it.var)));
    case ItemKind::INT_FIELD: return latin1(format_number(*static_cast<int*>(it.var)));
    default: return {};
  }
}

}  // namespace

bool is_placed(ItemKind k) { return k < ItemKind::NEW_LINE; }

bool is_control(ItemKind k) { return is_placed(k) || k >= ItemKind::MENU_ITEM; }

bool Control::is_field() const {
  switch (item->kind) {
    case ItemKind::TEXT_FIELD:
    case ItemKind::FLOAT_FIELD:
    case ItemKind::DOUBLE_FIELD:
    case ItemKind::INT_FIELD:
    case ItemKind::TEXT_BOX: return true;
    default: return false;
  }
}

void Control::store_from_widget() {
  if (item->read_only || !widget) return;
  std::string typed = bytes_of(field_text(this));
  switch (item->kind) {
    case ItemKind::TEXT_FIELD: TextRef(static_cast<char*>(item->var), item->text_len).assign(typed); break;
    case ItemKind::FLOAT_FIELD: parse_number(typed, *static_cast<float*>(item->var)); break;
    case ItemKind::DOUBLE_FIELD: parse_number(typed, *static_cast<double*>(item->var)); break;
    case ItemKind::INT_FIELD: parse_number(typed, *static_cast<int*>(item->var)); break;
    case ItemKind::TEXT_BOX: *static_cast<std::string*>(item->var) = typed; break;
    default: break;
  }
}

void Control::refresh(bool force) {
  QWidget* w = widget.data();
  if (!w) {
    refresh_other(this, force);  // parts outside the layout
    return;
  }
  if (item->enable) w->setEnabled(*item->enable != 0);
  switch (item->kind) {
    case ItemKind::TEXT_FIELD:
    case ItemKind::FLOAT_FIELD:
    case ItemKind::DOUBLE_FIELD:
    case ItemKind::INT_FIELD: {
      auto* le = static_cast<QLineEdit*>(w);
      // A field being typed into keeps its text unless the program asks.
      if (!force && le->hasFocus()) break;
      QString s = shown_value(*item);
      if (le->text() != s) {
        QSignalBlocker block(le);
        le->setText(s);
        le->setCursorPosition(0);
      }
      break;
    }
    case ItemKind::CHECK_BOX:
    case ItemKind::RADIO: {
      auto* b = static_cast<QAbstractButton*>(w);
      QSignalBlocker block(b);
      b->setChecked(*static_cast<int*>(item->var) != 0);
      break;
    }
    default: refresh_other(this, force); break;
  }
}

// --- Open windows and callbacks ---------------------------------------------------

void bind_variable(Control* c, const void* var) {
  if (var) registry().bound.emplace(var, c);
}

std::shared_ptr<OpenWindow> find_open(const OpenWindow* w) {
  for (auto& p : registry().open)
    if (p.get() == w) return p;
  return nullptr;
}

std::shared_ptr<OpenWindow> while_open(const WindowRef& w) {
  auto p = w.lock();
  return p && p->open ? p : nullptr;
}

void refresh_window(OpenWindow* w, bool force) {
  for (auto& c : w->controls) c->refresh(force);
}

int run_callback(OpenWindow* w, const Callback& cb, const char* reason, int closing_number) {
  auto keep = find_open(w);
  if (!keep) return 1;
  Registry& reg = registry();
  std::string saved = reg.reason;
  reg.reason = reason;
  int r = cb ? cb() : 1;
  reg.reason = saved;
  if (keep->open) {
    if (r == 0)
      request_close(w, closing_number);
    else
      refresh_window(w, false);
  }
  return r;
}

void finish_editing(OpenWindow* w) {
  auto keep = find_open(w);  // a callback may close the window
  if (!keep) return;
  for (auto& c : w->controls) {
    if (!w->open) return;
    if (c->is_field() && c->dirty) {
      c->dirty = false;
      if (c->item->cb) run_callback(w, c->item->cb, "EDIT", 0);
      if (w->open) c->refresh(true);
    }
  }
}

void press_button(Control* c) {
  OpenWindow* w = c->win;
  auto keep = find_open(w);
  if (!keep || !c->widget || !c->widget->isEnabled()) return;
  finish_editing(w);
  if (!keep->open) return;
  if (c->item->cb)
    run_callback(w, c->item->cb, "PUSH", c->number);
  else
    request_close(w, c->number);
}

namespace {

// The frame the window system gave a top-level window; a tool window's
// counts only until a plain one was seen.
void note_frame(QWidget* t, bool tool) {
  Registry& reg = registry();
  QWindow* h = t->windowHandle();
  if (!h || !t->isWindow() || !t->isVisible() || (tool && !reg.frame_of_tool_window)) return;
  const QMargins m = h->frameMargins();
  reg.frame_width = m.left() + m.right();
  reg.frame_height = m.top() + m.bottom();
  reg.frame_of_tool_window = tool;
}

void unbind(OpenWindow* w) {
  auto& bound = registry().bound;
  for (auto it = bound.begin(); it != bound.end();) {
    if (it->second->win == w)
      it = bound.erase(it);
    else
      ++it;
  }
}

// Windows opened from this one keep living when it goes.
void hand_on_children(OpenWindow* w) {
  if (!w->top) return;
  for (auto& other : registry().open) {
    QWidget* t = other->top.data();
    if (!t || t->parentWidget() != w->top.data()) continue;
    bool was_visible = t->isVisible();
    Qt::WindowFlags f = t->windowFlags();
    t->setParent(w->top->parentWidget(), f);
    if (was_visible) t->show();
  }
}

// --- A window kept for its next opening ------------------------------------
//
// A modeless window of plain controls is often opened again at once with the
// very same description (the calculation window, at every analysis), and
// building and first painting its widgets costs more than many iterations of
// a large network. So the last such window to close stays built, hidden, with
// its record and bindings, and an opening with an identical description in
// the same owner shows it again. The last few are kept (an analysis shows two
// such windows in turn).
struct KeptWindow {
  std::shared_ptr<OpenWindow> w;
  std::vector<std::pair<const void*, Control*>> bound;
};
constexpr std::size_t MAX_KEPT_WINDOWS = 4;
std::vector<KeptWindow>& kept_windows() {
  static std::vector<KeptWindow> k;
  return k;
}

bool plain_kind(ItemKind k) {
  switch (k) {
    case ItemKind::TEXT: case ItemKind::ICON: case ItemKind::TEXT_FIELD: case ItemKind::FLOAT_FIELD:
    case ItemKind::DOUBLE_FIELD: case ItemKind::INT_FIELD: case ItemKind::BUTTON: case ItemKind::DOUBLE_PROGRESS:
    case ItemKind::FLOAT_PROGRESS: case ItemKind::COLOUR_BOX: case ItemKind::NEW_LINE: case ItemKind::FORM_FEED:
    case ItemKind::CENTRE: case ItemKind::RIGHT_JUSTIFY: case ItemKind::TAB: case ItemKind::AT:
      return true;
    default:
      return false;
  }
}

// Only callbacks that are plain functions can be told apart.
using PlainCallback = int (*)();
bool plain_callback(const Callback& cb) { return !cb || cb.target<PlainCallback>() != nullptr; }
PlainCallback callback_of(const Callback& cb) { return cb ? *cb.target<PlainCallback>() : nullptr; }

bool can_keep(const Window::Description& d) {
  if (!d.control || d.frame != 0 || d.startup || d.close) return false;
  for (const Item& it : d.items)
    if (!plain_kind(it.kind) || !plain_callback(it.cb)) return false;
  return true;
}

bool same_font(const FontSpec& a, const FontSpec& b) {
  return a.family == b.family && a.size == b.size && a.bold == b.bold;
}

bool same_item(const Item& a, const Item& b) {
  return a.kind == b.kind && a.text == b.text && a.var == b.var && a.text_len == b.text_len && a.width == b.width &&
         a.read_only == b.read_only && a.is_default == b.is_default && a.background == b.background &&
         a.enable == b.enable && callback_of(a.cb) == callback_of(b.cb) && a.tooltip == b.tooltip &&
         a.col == b.col && a.row == b.row && a.radio_group == b.radio_group && a.icon == b.icon &&
         same_font(a.font, b.font) && a.height == b.height && a.handle == b.handle &&
         a.region_control == b.region_control && a.pictures[0] == b.pictures[0] && a.pictures[1] == b.pictures[1] &&
         a.pictures[2] == b.pictures[2] && a.path == b.path && a.check == b.check && a.toggle == b.toggle &&
         a.gang == b.gang && a.has_spin == b.has_spin && a.step == b.step && a.lo == b.lo && a.hi == b.hi &&
         a.list.first == b.list.first && a.list.length == b.list.length && a.list.capacity == b.list.capacity &&
         a.count == b.count && a.selected == b.selected && a.rows == b.rows && a.handle_out == b.handle_out &&
         a.grows == b.grows && a.data_border == b.data_border && a.box == b.box && a.seconds == b.seconds;
}

bool same_description(const Window::Description& a, const Window::Description& b) {
  if (a.caption != b.caption || a.background != b.background || a.styles != b.styles ||
      a.has_position != b.has_position || a.x != b.x || a.y != b.y || a.control != b.control ||
      !same_font(a.font, b.font) || a.data_border != b.data_border || !same_font(a.base_font, b.base_font) ||
      a.base_font_set != b.base_font_set || a.icon_picture != b.icon_picture || a.frame != b.frame ||
      a.radio_groups != b.radio_groups || a.current_radio_group != b.current_radio_group ||
      a.items.size() != b.items.size())
    return false;
  for (std::size_t i = 0; i < a.items.size(); ++i)
    if (!same_item(a.items[i], b.items[i])) return false;
  return true;
}

// Keeps the closed window W (its widgets hidden), the longest kept going
// when there are too many.
void keep_window(const std::shared_ptr<OpenWindow>& w, std::vector<std::pair<const void*, Control*>> bound) {
  std::vector<KeptWindow>& kept = kept_windows();
  if (kept.size() == MAX_KEPT_WINDOWS) {
    if (QWidget* t = kept.front().w->top.data()) t->deleteLater();
    kept.erase(kept.begin());
  }
  kept.push_back({w, std::move(bound)});
}

// Stops the window's timers and hook, and lets its widgets go at the next
// message loop: a signal of theirs may be on the stack.
void close_window(OpenWindow* w, int result, bool by_control) {
  auto keep = find_open(w);
  if (!keep || !w->open) return;
  // Windows shown inside this one's frames go first.
  if (w->top) {
    auto windows = registry().open;
    for (auto& other : windows)
      if (other.get() != w && other->open && other->d.frame && other->top && w->top->isAncestorOf(other->top))
        close_window(other.get(), 0, false);
  }
  w->open = false;
  w->result = result;
  if (w->d.control && !by_control) *w->d.control = 0;
  const bool kept = can_keep(w->d);  // never a modal window
  std::vector<std::pair<const void*, Control*>> bound;
  if (kept)
    for (const auto& [var, c] : registry().bound)
      if (c->win == w) bound.emplace_back(var, c);
  unbind(w);
  regions_closing(w);
  parts_closing(w);
  auto& open = registry().open;
  open.erase(std::remove(open.begin(), open.end(), keep), open.end());
  hand_on_children(w);
  if (QWidget* t = w->top.data()) {
    note_frame(t, (w->d.styles & TOOL_WINDOW) != 0);
    t->hide();
    if (kept)
      keep_window(keep, std::move(bound));
    else
      t->deleteLater();
  }
  if (w->loop) w->loop->exit(result);
}

}  // namespace

void close_now(OpenWindow* w, int result) {
  close_window(w, result, false);
}

bool may_close(OpenWindow* w) {
  if (!w->d.close) return true;
  w->closing = true;
  Registry& reg = registry();
  std::string saved = reg.reason;
  reg.reason = "CLOSE";
  int r = w->d.close();
  reg.reason = saved;
  w->closing = false;
  if (r == 0) return true;
  if (w->open) refresh_window(w, false);
  return false;
}

void request_close(OpenWindow* w, int result) {
  auto keep = find_open(w);
  if (!keep || !w->open || w->closing) return;
  if (may_close(w)) close_now(w, result);
}

void window_update_address(const void* var) {
  Registry& reg = registry();
  if (reg.open.empty()) return;
  // A refresh can move the focus and so end a field's editing, whose
  // callback may close windows: each control's window is held meanwhile.
  std::vector<std::pair<std::shared_ptr<OpenWindow>, Control*>> hits;
  auto range = reg.bound.equal_range(var);
  for (auto it = range.first; it != range.second; ++it) hits.emplace_back(find_open(it->second->win), it->second);
  for (auto& [w, c] : hits)
    if (w && w->open) c->refresh(true);
  auto windows = reg.open;
  for (auto& w : windows)
    if (w->open && w->d.control == var && *w->d.control >= 0) close_window(w.get(), 0, true);
  for (auto& w : windows_closed_by_region_control(var)) close_window(w.get(), 0, false);
}

// --- Layout in character cells ----------------------------------------------------

namespace {

constexpr int MARGIN = 8;
constexpr int GAP = 2;   // between controls on a line
constexpr int VGAP = 2;  // between lines
constexpr int TAB_CELLS = 8;

class Layout {
 public:
  explicit Layout(const QFont& base, int margin = MARGIN) : margin_(margin) {
    QFontMetrics fm(base);
    cw_ = std::max(1, fm.averageCharWidth());
    lh_ = fm.height();
    rowh_ = lh_ + 6;
    x_ = margin_;
    top_ = margin_;
  }
  int cell_width() const { return cw_; }
  int line_height() const { return lh_; }

  // A fixed text passes the height of its own font's row: a line of texts
  // only is as high as its texts need, not a row of the window's font.
  void place(QWidget* w, QSize s, int text_row = 0) {
    placed_.push_back({w, QRect(x_, top_, s.width(), s.height())});
    x_ += s.width() + GAP;
    line_h_ = std::max(line_h_, s.height());
    if (text_row > 0)
      text_rowh_ = std::max(text_rowh_, text_row);
    else
      other_ = true;
  }
  void new_line() {
    if (placed_.size() == line_start_) {
      top_ += lh_;  // an empty line
    } else {
      int h = std::max(line_h_, row_of_line());
      end_line();
      top_ += h + VGAP;
    }
    start_line();
  }
  void form_feed() {
    end_line();
    top_ = std::max(top_, bottom_ + VGAP);
    start_line();
  }
  void at(double col, double row) {
    end_line();
    start_line();
    x_ = margin_ + static_cast<int>(col * cw_ + 0.5);
    top_ = margin_ + static_cast<int>(row * rowh_ + 0.5);
  }
  void tab() {
    int stop = TAB_CELLS * cw_;
    x_ = margin_ + ((x_ - margin_) / stop + 1) * stop;
  }
  void align(int how) {  // 1 centre, 2 right
    close_segment();
    seg_start_ = placed_.size();
    seg_align_ = how;
    seg_floor_ = x_;
  }
  // Places every widget; returns the size of the content.
  QSize finish(int min_width) {
    end_line();
    int width = min_width;
    for (auto& p : placed_) width = std::max(width, p.r.right() + 1 + margin_);
    int height = bottom_ + margin_;
    for (auto& s : segments_) {
      int left = 1 << 30, right = 0;
      for (std::size_t i = s.from; i < s.to; ++i) {
        left = std::min(left, placed_[i].r.left());
        right = std::max(right, placed_[i].r.right() + 1);
      }
      int shift = s.align == 1 ? (width - (right - left)) / 2 - left : width - margin_ - right;
      // Centred controls never move back over those before them on their line.
      shift = std::max(shift, s.floor - left);
      for (std::size_t i = s.from; i < s.to; ++i) placed_[i].r.translate(shift, 0);
    }
    for (auto& p : placed_) p.w->setGeometry(p.r);
    return QSize(width, std::max(height, 2 * margin_));
  }

 private:
  struct Placed {
    QWidget* w;
    QRect r;
  };
  struct Segment {
    std::size_t from, to;
    int align;
    int floor;  // where the line stood when the segment began
  };
  // The least height of the current line: a row of the window's font, or of
  // its texts' own fonts when it holds texts only.
  int row_of_line() const { return other_ || text_rowh_ == 0 ? rowh_ : std::min(rowh_, text_rowh_); }
  void start_line() {
    x_ = margin_;
    line_h_ = 0;
    text_rowh_ = 0;
    other_ = false;
    line_start_ = placed_.size();
    seg_align_ = 0;
  }
  void close_segment() {
    if (seg_align_ != 0 && seg_start_ < placed_.size())
      segments_.push_back({seg_start_, placed_.size(), seg_align_, seg_floor_});
    seg_align_ = 0;
  }
  // Centres the line's controls on its middle.
  void end_line() {
    close_segment();
    int h = std::max(line_h_, row_of_line());
    for (std::size_t i = line_start_; i < placed_.size(); ++i) {
      QRect& r = placed_[i].r;
      r.moveTop(top_ + (h - r.height()) / 2);
      bottom_ = std::max(bottom_, r.bottom() + 1);
    }
    line_start_ = placed_.size();
    line_h_ = 0;
    text_rowh_ = 0;
    other_ = false;
  }

  int margin_;
  int cw_, lh_, rowh_;
  int x_, top_;
  int line_h_ = 0;
  int bottom_ = 0;
  std::size_t line_start_ = 0;
  std::size_t seg_start_ = 0;
  int seg_align_ = 0;
  int seg_floor_ = 0;
  int text_rowh_ = 0;   // the tallest own-font row of the line's texts
  bool other_ = false;  // the line holds more than texts
  std::vector<Placed> placed_;
  std::vector<Segment> segments_;
};

// The window itself: its close box asks the close sequence.
class TopWidget : public QWidget {
 public:
  TopWidget(OpenWindow* w, QWidget* parent, Qt::WindowFlags f) : QWidget(parent, f), w_(ref_of(w)) {}

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (auto w = while_open(w_)) request_close(w.get(), 0);
  }

 private:
  WindowRef w_;
};

Qt::WindowFlags flags_of(int styles) {
  Qt::WindowFlags f = (styles & TOOL_WINDOW) ? Qt::Tool : Qt::Window;
  f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (!(styles & NO_SYSMENU)) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (!(styles & NO_MAXMINBOX) && !(styles & TOOL_WINDOW)) f |= Qt::WindowMinMaxButtonsHint;
  if (styles & ALWAYS_ON_TOP) f |= Qt::WindowStaysOnTopHint;
  return f;
}

// The window that new windows belong to: the innermost one running a loop.
QWidget* owner_for_new_window() {
  auto& open = registry().open;
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if ((*it)->modal && (*it)->top) return (*it)->top.data();
  return nullptr;
}

void set_background(QWidget* w, QPalette::ColorRole role, int rgb) {
  QPalette p = w->palette();
  p.setColor(role, colour_of(rgb));
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

QPixmap icon_pixmap(Icon which, QStyle* style) {
  QStyle::StandardPixmap sp = QStyle::SP_MessageBoxWarning;
  switch (which) {
    case Icon::EXCLAMATION: sp = QStyle::SP_MessageBoxWarning; break;
    case Icon::INFORMATION: sp = QStyle::SP_MessageBoxInformation; break;
    case Icon::QUESTION: sp = QStyle::SP_MessageBoxQuestion; break;
    case Icon::STOP: sp = QStyle::SP_MessageBoxCritical; break;
  }
  return style->standardIcon(sp).pixmap(32, 32);
}

void bind(Control* c, const void* var) { bind_variable(c, var); }

// Spin arrows beside a number field: a step up or down, kept in range, as if typed.
QWidget* spin_box(OpenWindow* w, Control* c, QLineEdit* le, QWidget* parent, QSize& size) {
  auto* box = new QWidget(parent);
  le->setParent(box);
  int bw = size.height() / 2 + 4;
  le->setGeometry(0, 0, size.width(), size.height());
  auto step = [ref = ref_of(w), c](int dir) {
    auto w = while_open(ref);
    if (!w || !c->widget || !c->widget->isEnabled()) return;
    Item& it = *c->item;
    double v = it.kind == ItemKind::FLOAT_FIELD ? *static_cast<float*>(it.var)
               : it.kind == ItemKind::DOUBLE_FIELD ? *static_cast<double*>(it.var)
                                                  : *static_cast<int*>(it.var);
    v = std::clamp(v + dir * it.step, it.lo, it.hi);
    if (it.kind == ItemKind::FLOAT_FIELD) *static_cast<float*>(it.var) = static_cast<float>(v);
    else if (it.kind == ItemKind::DOUBLE_FIELD) *static_cast<double*>(it.var) = v;
    else *static_cast<int*>(it.var) = static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
    c->refresh(true);
    c->dirty = true;
    finish_editing(w.get());
  };
  for (int dir : {1, -1}) {
    auto* b = new QPushButton(dir > 0 ? "+" : "-", box);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(size.width() + (dir > 0 ? 0 : bw), 0, bw, size.height());
    QObject::connect(b, &QPushButton::clicked, b, [step, dir]() { step(dir); });
  }
  size = QSize(size.width() + 2 * bw, size.height());
  return box;
}

// Creates the widget of one control and wires it to its variable and callback.
QWidget* make_control(OpenWindow* w, Control* c, QWidget* parent, Layout& lay) {
  Item& it = *c->item;
  QFont font = make_font(it.font);
  QFontMetrics fm(font);
  int cw = lay.cell_width();
  QWidget* widget = nullptr;
  QWidget* placed = nullptr;  // what takes the place: the widget, or a box holding it
  QSize size;
  switch (it.kind) {
    case ItemKind::TEXT: {
      auto* l = new QLabel(parent);
      l->setTextFormat(Qt::PlainText);
      l->setText(latin1(it.text));
      l->setFont(font);
      widget = l;
      size = QSize(fm.horizontalAdvance(l->text()), fm.height());
      break;
    }
    case ItemKind::ICON: {
      auto* l = new QLabel(parent);
      l->setPixmap(icon_pixmap(it.icon, parent->style()));
      widget = l;
      size = QSize(32, 32);
      break;
    }
    case ItemKind::PICTURE: {
      auto* l = new QLabel(parent);
      QPixmap pm = gui::picture(it.pictures[0], 32);
      l->setPixmap(pm);
      widget = l;
      size = pm.size();
      break;
    }
    case ItemKind::TEXT_FIELD:
    case ItemKind::FLOAT_FIELD:
    case ItemKind::DOUBLE_FIELD:
    case ItemKind::INT_FIELD: {
      auto* le = new QLineEdit(parent);
      le->setFont(font);
      le->setReadOnly(it.read_only);
      le->setFrame(it.data_border);
      if (it.kind == ItemKind::TEXT_FIELD) le->setMaxLength(static_cast<int>(it.text_len));
      if (it.kind != ItemKind::TEXT_FIELD) le->setAlignment(Qt::AlignLeft);
      if (it.background >= 0) set_background(le, QPalette::Base, it.background);
      // Both also come once the window closed (its focus leaving), when
      // the control and its variable may be gone.
      QObject::connect(le, &QLineEdit::textEdited, le, [ref = ref_of(w), c](const QString&) {
        if (!while_open(ref)) return;
        c->store_from_widget();
        c->dirty = true;
      });
      QObject::connect(le, &QLineEdit::editingFinished, le, [ref = ref_of(w), c]() {
        auto w = while_open(ref);
        if (!w || !c->dirty) return;
        c->dirty = false;
        if (c->item->cb) run_callback(w.get(), c->item->cb, "EDIT", 0);
        if (w->open) c->refresh(true);
      });
      widget = le;
      size = QSize(std::max(1, it.width) * cw + 8, fm.height() + 6);
      bind(c, it.var);
      if (it.has_spin && it.kind != ItemKind::TEXT_FIELD) placed = spin_box(w, c, le, parent, size);
      if (it.handle_out) *it.handle_out = it.handle;
      break;
    }
    case ItemKind::BUTTON: {
      const bool pictured = !it.pictures[0].empty();
      auto* b = new QPushButton(pictured ? QString() : latin1(it.text), parent);
      b->setFont(font);
      b->setAutoDefault(false);
      if (it.is_default) b->setDefault(true);
      QObject::connect(b, &QPushButton::clicked, b, [ref = ref_of(w), c]() {
        if (auto w = while_open(ref)) press_button(c);
      });
      widget = b;
      if (pictured) {
        QPixmap pm = gui::picture(it.pictures[0], 32);
        b->setIcon(QIcon(pm));
        b->setIconSize(pm.size());
        size = pm.size() + QSize(6, 6);
        break;
      }
      int tw = fm.horizontalAdvance(latin1(without_ampersands(it.text))) + 16;
      size = QSize(std::max(tw, it.width * cw + 12), fm.height() + 8);
      break;
    }
    case ItemKind::CHECK_BOX:
    case ItemKind::RADIO: {
      QAbstractButton* b = nullptr;
      if (it.kind == ItemKind::CHECK_BOX) {
        b = new QCheckBox(latin1(it.text), parent);
      } else {
        auto* rb = new QRadioButton(latin1(it.text), parent);
        rb->setAutoExclusive(false);
        b = rb;
      }
      b->setFont(font);
      QObject::connect(b, &QAbstractButton::clicked, b, [ref = ref_of(w), c](bool checked) {
        auto keep = while_open(ref);
        if (!keep) return;
        OpenWindow* w = keep.get();
        if (c->item->kind == ItemKind::RADIO) {
          // The chosen one is set and the rest of its group cleared.
          for (auto& other : w->controls) {
            if (other->item->kind != ItemKind::RADIO || other->item->radio_group != c->item->radio_group) continue;
            *static_cast<int*>(other->item->var) = other.get() == c ? 1 : 0;
            other->refresh(true);
          }
        } else {
          *static_cast<int*>(c->item->var) = checked ? 1 : 0;
        }
        run_callback(w, c->item->cb, "SET", 0);
      });
      widget = b;
      size = b->sizeHint();
      bind(c, it.var);
      break;
    }
    case ItemKind::REGION: {
      widget = make_region(w, c, parent);
      size = QSize(std::max(1, it.width), std::max(1, it.height));
      break;
    }
    default:
      widget = make_other_control(w, c, parent, size, cw, fm.height());
      if (it.var) bind(c, it.var);
      if (it.count) bind(c, it.count);
      if (it.selected) bind(c, it.selected);
      if (it.list.first) bind(c, it.list.first);
      break;
  }
  if (widget) {
    if (!it.tooltip.empty()) widget->setToolTip(latin1(it.tooltip));
    if (it.enable) bind(c, it.enable);
    if (!placed) placed = widget;
    // Texts smaller than the window's font keep their own line spacing.
    lay.place(placed, size, it.kind == ItemKind::TEXT ? fm.height() + 6 : 0);
  }
  return widget;
}

}  // namespace

// --- The builder ---------------------------------------------------------------

Window::Window() : d_(std::make_unique<Description>()) {}
Window::~Window() = default;
Window::Window(Window&&) noexcept = default;
Window& Window::operator=(Window&&) noexcept = default;

namespace {
Item& last_control(Window::Description& d) {
  for (auto it = d.items.rbegin(); it != d.items.rend(); ++it)
    if (is_control(it->kind)) return *it;
  static Item nothing;  // a modifier before any control changes nothing
  nothing = Item{};
  return nothing;
}

Item& add(Window::Description& d, ItemKind kind) {
  // Without windows nothing is built from the items: one scratch item takes
  // each in turn.
  if (registry().windowless) {
    static Item scratch;
    scratch = Item{};
    return scratch;
  }
  Item it;
  it.kind = kind;
  it.font = d.font;
  it.data_border = d.data_border;
  if (is_placed(kind) && !d.base_font_set) {
    d.base_font = d.font;
    d.base_font_set = true;
  }
  d.items.push_back(std::move(it));
  return d.items.back();
}
}  // namespace

Window& Window::caption(std::string_view text) { d_->caption = std::string(text); return *this; }
Window& Window::bound_caption(TextRef var) {
  Item& it = add(*d_, ItemKind::CAPTION);
  it.var = var.data();
  it.text_len = var.len();
  return *this;
}
Window& Window::data_border(bool on) { d_->data_border = on; return *this; }
Window& Window::background(int rgb) { d_->background = rgb; return *this; }
Window& Window::background_btnface() { d_->background = -1; return *this; }
Window& Window::style(int styles) { d_->styles |= styles; return *this; }
Window& Window::position(int x, int y) {
  d_->has_position = true;
  d_->x = x;
  d_->y = y;
  return *this;
}
Window& Window::leave_open(int& control) { d_->control = &control; return *this; }
Window& Window::startup_callback(Callback cb) { d_->startup = std::move(cb); return *this; }
Window& Window::close_callback(Callback cb) { d_->close = std::move(cb); return *this; }
Window& Window::font(std::string_view family) { d_->font.family = std::string(family); return *this; }
Window& Window::text_size(double size) { d_->font.size = size; return *this; }
Window& Window::bold(bool on) { d_->font.bold = on; return *this; }

Window& Window::new_line() { add(*d_, ItemKind::NEW_LINE); return *this; }
Window& Window::form_feed() { add(*d_, ItemKind::FORM_FEED); return *this; }
Window& Window::centre() { add(*d_, ItemKind::CENTRE); return *this; }
Window& Window::right_justify() { add(*d_, ItemKind::RIGHT_JUSTIFY); return *this; }
Window& Window::tab() { add(*d_, ItemKind::TAB); return *this; }
Window& Window::at(double column, double row) {
  Item& it = add(*d_, ItemKind::AT);
  it.col = column;
  it.row = row;
  return *this;
}

Window& Window::text(std::string_view label) {
  add(*d_, ItemKind::TEXT).text = std::string(label);
  return *this;
}
Window& Window::icon(Icon which) {
  add(*d_, ItemKind::ICON).icon = which;
  return *this;
}
Window& Window::picture(std::string_view name) {
  add(*d_, ItemKind::PICTURE).pictures[0] = std::string(name);
  return *this;
}
Window& Window::text_field(TextRef var, int width) {
  Item& it = add(*d_, ItemKind::TEXT_FIELD);
  it.var = var.data();
  it.text_len = var.len();
  it.width = width;
  return *this;
}
Window& Window::real_field(float& var, int width) {
  Item& it = add(*d_, ItemKind::FLOAT_FIELD);
  it.var = &var;
  it.width = width;
  return *this;
}
Window& Window::real_field(double& var, int width) {
  Item& it = add(*d_, ItemKind::DOUBLE_FIELD);
  it.var = &var;
  it.width = width;
  return *this;
}
Window& Window::int_field(int& var, int width) {
  Item& it = add(*d_, ItemKind::INT_FIELD);
  it.var = &var;
  it.width = width;
  return *this;
}
Window& Window::button(std::string_view label, Callback cb, int width) {
  Item& it = add(*d_, ItemKind::BUTTON);
  it.text = std::string(label);
  it.cb = std::move(cb);
  it.width = width;
  return *this;
}
Window& Window::picture_button(std::string_view picture, Callback cb) {
  Item& it = add(*d_, ItemKind::BUTTON);
  it.text = std::string(picture);
  it.pictures[0] = std::string(picture);
  it.cb = std::move(cb);
  return *this;
}
Window& Window::check_box(std::string_view label, int& var) {
  Item& it = add(*d_, ItemKind::CHECK_BOX);
  it.text = std::string(label);
  it.var = &var;
  return *this;
}
Window& Window::begin_radio_group() {
  d_->current_radio_group = ++d_->radio_groups;
  return *this;
}
Window& Window::radio_button(std::string_view label, int& var) {
  if (d_->current_radio_group == 0) begin_radio_group();
  Item& it = add(*d_, ItemKind::RADIO);
  it.text = std::string(label);
  it.var = &var;
  it.radio_group = d_->current_radio_group;
  return *this;
}

Window& Window::graphics_region(int width, int height, int handle, Callback cb) {
  Item& it = add(*d_, ItemKind::REGION);
  it.width = width;
  it.height = height;
  it.handle = handle;
  it.cb = std::move(cb);
  return *this;
}

Window& Window::window_icon(std::string_view picture) { d_->icon_picture = std::string(picture); return *this; }
Window& Window::inside_frame(int frame_id) { d_->frame = frame_id; return *this; }
Window& Window::timer(double seconds, Callback cb) {
  Item& it = add(*d_, ItemKind::TIMER);
  it.seconds = seconds;
  it.cb = std::move(cb);
  return *this;
}
Window& Window::message_hook(int message, Callback cb) {
  Item& it = add(*d_, ItemKind::HOOK);
  it.handle = message;
  it.cb = std::move(cb);
  return *this;
}
Window& Window::menu_item(const std::vector<std::string>& path, Callback cb) {
  Item& it = add(*d_, ItemKind::MENU_ITEM);
  it.path = path;
  it.text = path.empty() ? std::string() : path.back();
  it.cb = std::move(cb);
  return *this;
}
Window& Window::menu_separator(const std::vector<std::string>& menu) {
  add(*d_, ItemKind::MENU_SEPARATOR).path = menu;
  return *this;
}
Window& Window::menu_insert_point(const std::vector<std::string>& menu, int& handle) {
  Item& it = add(*d_, ItemKind::MENU_INSERT);
  it.path = menu;
  it.handle = handle = next_handle();
  return *this;
}
Window& Window::toolbar_button(std::string_view tooltip, std::string_view released, std::string_view pressed,
                               std::string_view greyed, int* state, Callback cb) {
  Item& it = add(*d_, ItemKind::TOOL_BUTTON);
  it.tooltip = std::string(tooltip);
  it.text = it.tooltip;
  it.pictures[0] = std::string(released);
  it.pictures[1] = std::string(pressed);
  it.pictures[2] = std::string(greyed);
  it.var = state;
  it.cb = std::move(cb);
  return *this;
}
Window& Window::toolbar_gap(std::string_view picture) {
  add(*d_, ItemKind::TOOL_GAP).pictures[0] = std::string(picture);
  return *this;
}
Window& Window::accelerator(std::string_view keys, Callback cb) {
  Item& it = add(*d_, ItemKind::ACCELERATOR);
  it.text = std::string(keys);
  it.cb = std::move(cb);
  return *this;
}
Window& Window::picture_toggle(std::string_view released, std::string_view pressed, std::string_view greyed,
                               int& var) {
  Item& it = add(*d_, ItemKind::PICTURE_TOGGLE);
  it.pictures[0] = std::string(released);
  it.pictures[1] = std::string(pressed);
  it.pictures[2] = std::string(greyed);
  it.text = it.pictures[0];
  it.var = &var;
  return *this;
}
Window& Window::picture_radio(std::string_view released, std::string_view pressed, std::string_view greyed,
                              int& var) {
  if (d_->current_radio_group == 0) begin_radio_group();
  picture_toggle(released, pressed, greyed, var);
  if (d_->items.empty()) return *this;  // without windows
  Item& it = d_->items.back();
  it.kind = ItemKind::PICTURE_RADIO;
  it.radio_group = d_->current_radio_group;
  return *this;
}
Window& Window::slider(double& var, double lo, double hi, int width) {
  Item& it = add(*d_, ItemKind::DOUBLE_SLIDER);
  it.var = &var;
  it.lo = lo;
  it.hi = hi;
  it.width = width;
  return *this;
}
Window& Window::slider(float& var, double lo, double hi, int width) {
  Item& it = add(*d_, ItemKind::FLOAT_SLIDER);
  it.var = &var;
  it.lo = lo;
  it.hi = hi;
  it.width = width;
  return *this;
}
namespace {
Item& add_list(Window::Description& d, ItemKind kind, TextList items, int& count, int& selected, int width,
               int lines) {
  Item& it = add(d, kind);
  it.list = items;
  it.count = &count;
  it.selected = &selected;
  it.width = width;
  it.height = lines;
  return it;
}
}  // namespace
Window& Window::list_box(TextList items, int& count, int& selected, int width, int lines) {
  add_list(*d_, ItemKind::LIST_BOX, items, count, selected, width, lines);
  return *this;
}
Window& Window::drop_down(TextList items, int& count, int& selected, int width, int lines) {
  add_list(*d_, ItemKind::DROP_DOWN, items, count, selected, width, lines);
  return *this;
}
Window& Window::list_view(TextList lines, int rows, int* selection, int width, int height) {
  Item& it = add(*d_, ItemKind::LIST_VIEW);
  it.list = lines;
  it.rows = rows;
  it.selected = selection;
  it.width = width;
  it.height = height;
  return *this;
}
Window& Window::text_box(std::string& var, int columns, int rows) {
  Item& it = add(*d_, ItemKind::TEXT_BOX);
  it.var = &var;
  it.width = columns;
  it.height = rows;
  return *this;
}
Window& Window::progress_bar(double& fraction, int width, int colour) {
  Item& it = add(*d_, ItemKind::DOUBLE_PROGRESS);
  it.var = &fraction;
  it.width = width;
  it.background = colour;
  return *this;
}
Window& Window::progress_bar(float& fraction, int width, int colour) {
  Item& it = add(*d_, ItemKind::FLOAT_PROGRESS);
  it.var = &fraction;
  it.width = width;
  it.background = colour;
  return *this;
}
Window& Window::colour_box(int& var) {
  add(*d_, ItemKind::COLOUR_BOX).var = &var;
  return *this;
}
Window& Window::frame(int width, int height, int frame_id) {
  Item& it = add(*d_, ItemKind::FRAME);
  it.width = width;
  it.height = height;
  it.handle = frame_id;
  return *this;
}
Window& Window::open_box(BoxStyle style, std::string_view title) {
  Item& it = add(*d_, ItemKind::BOX_OPEN);
  it.box = style;
  it.text = std::string(title);
  return *this;
}
Window& Window::next_cell() { add(*d_, ItemKind::NEXT_CELL); return *this; }
Window& Window::close_box() { add(*d_, ItemKind::BOX_CLOSE); return *this; }

Window& Window::read_only() { last_control(*d_).read_only = true; return *this; }
Window& Window::control_background(int rgb) { last_control(*d_).background = rgb; return *this; }
Window& Window::enabled_by(int& var) { last_control(*d_).enable = &var; return *this; }
Window& Window::callback(Callback cb) { last_control(*d_).cb = std::move(cb); return *this; }
Window& Window::default_button() { last_control(*d_).is_default = true; return *this; }
Window& Window::tooltip(std::string_view text) { last_control(*d_).tooltip = std::string(text); return *this; }
Window& Window::region_control(int& var) { last_control(*d_).region_control = &var; return *this; }
Window& Window::check_mark(int& var) { last_control(*d_).check = &var; return *this; }
Window& Window::toggle() { last_control(*d_).toggle = true; return *this; }
Window& Window::gang(int group) { last_control(*d_).gang = group; return *this; }
Window& Window::spin(double step, double lo, double hi) {
  Item& it = last_control(*d_);
  it.has_spin = true;
  it.step = step;
  it.lo = lo;
  it.hi = hi;
  return *this;
}
Window& Window::field_handle(int& handle) {
  Item& it = last_control(*d_);
  it.handle_out = &handle;
  it.handle = handle = next_handle();
  return *this;
}
Window& Window::grows() { last_control(*d_).grows = true; return *this; }

// --- Opening -----------------------------------------------------------------------

namespace {

// The client area; controls that grow follow its size.
class ContentWidget : public QWidget {
 public:
  using QWidget::QWidget;
  void grow(QWidget* w) { growing_.push_back({w, w->geometry()}); }
  void set_base(QSize s) { base_ = s; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    for (auto& g : growing_) {
      if (!g.w) continue;
      QRect r = g.r;
      r.setWidth(std::max(20, g.r.width() + width() - base_.width()));
      r.setHeight(std::max(20, g.r.height() + height() - base_.height()));
      g.w->setGeometry(r);
    }
  }

 private:
  struct Growing {
    QPointer<QWidget> w;
    QRect r;
  };
  std::vector<Growing> growing_;
  QSize base_;
};

// One level of boxes while laying out: the cell being filled and its layout.
struct BoxLevel {
  QWidget* cell = nullptr;
  std::unique_ptr<Layout> lay;
  QWidget* frame = nullptr;  // a QFrame or a QGroupBox; null at the top level
  BoxStyle style = BoxStyle::NO_BORDER;
  std::string title;
  std::vector<QWidget*> cells;
};

QFrame* new_cell_frame(QWidget* parent, BoxStyle style) {
  auto* f = new QFrame(parent);
  if (style == BoxStyle::STATUS) f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return f;
}

void open_level(std::vector<BoxLevel>& levels, QWidget* parent, const Item& it, const QFont& base) {
  BoxLevel l;
  l.style = it.box;
  l.title = it.text;
  if (!it.text.empty()) {
    auto* g = new QGroupBox(latin1(it.text), parent);
    g->setFont(make_font(it.font));
    l.frame = g;
  } else {
    auto* f = new QFrame(parent);
    switch (it.box) {
      case BoxStyle::SUNKEN: f->setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
      case BoxStyle::RAISED: f->setFrameStyle(QFrame::Panel | QFrame::Raised); break;
      case BoxStyle::LINE: f->setFrameStyle(QFrame::Box | QFrame::Plain); break;
      default: f->setFrameStyle(QFrame::NoFrame); break;
    }
    l.frame = f;
  }
  l.cell = new_cell_frame(l.frame, it.box);
  l.lay = std::make_unique<Layout>(base, 2);
  levels.push_back(std::move(l));
}

void end_cell(BoxLevel& l, const QFont& base) {
  QSize sz = l.lay->finish(0);
  l.cell->setFixedSize(sz + QSize(l.style == BoxStyle::STATUS ? 4 : 0, l.style == BoxStyle::STATUS ? 4 : 0));
  for (QObject* o : l.cell->children())
    if (auto* cw = qobject_cast<QWidget*>(o); cw && l.style == BoxStyle::STATUS) cw->move(cw->pos() + QPoint(2, 2));
  l.cells.push_back(l.cell);
  l.lay = std::make_unique<Layout>(base, 2);
}

// Puts the cells of a box side by side; returns the box's size.
QSize close_level(BoxLevel& l) {
  auto* f = qobject_cast<QFrame*>(l.frame);
  int border = f ? f->frameWidth() : 3;
  int top = border;
  if (!f) top += QFontMetrics(l.frame->font()).height();  // a group box's title
  int x = border, h = 0;
  for (QWidget* c : l.cells) {
    c->move(x, top);
    x += c->width() + (l.style == BoxStyle::STATUS ? 2 : 0);
    h = std::max(h, c->height());
  }
  QSize sz(x + border, top + h + border);
  l.frame->setFixedSize(sz);
  return sz;
}

// Esc asks the window to close, as the desktop's dialogs take it: through
// the window's Cancel button, once its close callback lets it go (a window
// that closes only through its own buttons refuses it); in a window whose
// only way out is its close box, as that box. Other windows leave Esc alone.
void press_escape(OpenWindow* w, Control* cancel) {
  if (!cancel) return request_close(w, 0);
  if (!w->closing && may_close(w)) press_button(cancel);
}

// Esc of the window itself, wherever its focus is (a list view would keep
// it otherwise); the pop-ups of its lists go on taking Esc themselves. It
// filters the events of the whole application, so it sees them also after
// its window closed.
class EscapeHook : public QObject {
 public:
  EscapeHook(OpenWindow* w, Control* cancel) : QObject(w->top.data()), w_(ref_of(w)), cancel_(cancel) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() != Qt::Key_Escape || (ke->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    auto w = while_open(w_);
    if (!widget || !w || !w->top || widget->window() != w->top.data()) return false;
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();  // the key comes as a key press, past the shortcut map
      return true;
    }
    press_escape(w.get(), cancel_);
    return true;
  }

 private:
  WindowRef w_;
  Control* cancel_;
};

void escape_key(OpenWindow* w) {
  Control* cancel = nullptr;
  bool other_way_out = (w->d.styles & NO_SYSMENU) != 0;
  for (auto& c : w->controls) {
    ItemKind k = c->item->kind;
    if (k == ItemKind::BUTTON && without_ampersands(c->item->text) == "Cancel" && !cancel) cancel = c.get();
    if (k == ItemKind::BUTTON || k == ItemKind::MENU_ITEM || k == ItemKind::ACCELERATOR) other_way_out = true;
  }
  if (!cancel && other_way_out) return;
  qApp->installEventFilter(new EscapeHook(w, cancel));
}

void build_widgets(OpenWindow* w) {
  Window::Description& d = w->d;
  QWidget* in_frame = d.frame ? frame_widget(d.frame) : nullptr;
  QWidget* owner = in_frame ? in_frame : owner_for_new_window();
  auto* top = new TopWidget(w, owner, in_frame ? Qt::Widget : flags_of(d.styles));
  top->setAttribute(Qt::WA_DeleteOnClose, false);
  top->setWindowTitle(latin1(d.caption));
  if (!d.icon_picture.empty()) top->setWindowIcon(QIcon(picture(d.icon_picture, 32)));
  if (d.background >= 0) set_background(top, QPalette::Window, d.background);
  w->top = top;

  auto* vbox = new QVBoxLayout(top);
  vbox->setContentsMargins(0, 0, 0, 0);
  vbox->setSpacing(0);
  auto* content = new ContentWidget(top);
  vbox->addWidget(content);
  w->content = content;

  QFont base = make_font(d.base_font);
  std::vector<BoxLevel> levels;
  {
    BoxLevel l;
    l.cell = content;
    l.lay = std::make_unique<Layout>(base);
    levels.push_back(std::move(l));
  }
  std::vector<QWidget*> status_boxes;
  auto close_box = [&]() {
    BoxLevel& l = levels.back();
    end_cell(l, base);
    QSize sz = close_level(l);
    QWidget* f = l.frame;
    BoxStyle style = l.style;
    levels.pop_back();
    if (style == BoxStyle::STATUS)
      status_boxes.push_back(f);
    else
      levels.back().lay->place(f, sz);
  };
  for (Item& it : d.items) {
    Layout& lay = *levels.back().lay;
    switch (it.kind) {
      case ItemKind::NEW_LINE: lay.new_line(); continue;
      case ItemKind::FORM_FEED: lay.form_feed(); continue;
      case ItemKind::CENTRE: lay.align(1); continue;
      case ItemKind::RIGHT_JUSTIFY: lay.align(2); continue;
      case ItemKind::TAB: lay.tab(); continue;
      case ItemKind::AT: lay.at(it.col, it.row); continue;
      case ItemKind::BOX_OPEN:
        open_level(levels, it.box == BoxStyle::STATUS ? top : levels.back().cell, it, base);
        continue;
      case ItemKind::NEXT_CELL:
        if (levels.size() > 1) {
          BoxLevel& l = levels.back();
          end_cell(l, base);
          l.cell = new_cell_frame(l.frame, l.style);
        }
        continue;
      case ItemKind::BOX_CLOSE:
        if (levels.size() > 1) close_box();
        continue;
      default: break;
    }
    auto c = std::make_unique<Control>();
    c->win = w;
    c->item = &it;
    if (is_placed(it.kind)) c->widget = make_control(w, c.get(), levels.back().cell, lay);
    w->controls.push_back(std::move(c));
  }
  while (levels.size() > 1) close_box();

  // Numbers for the test support and for show()'s result, in building order.
  int buttons = 0, fields = 0, lists = 0, sliders = 0;
  for (auto& c : w->controls) {
    ItemKind k = c->item->kind;
    if (k == ItemKind::BUTTON) c->number = ++buttons;
    else if (c->is_field()) c->number = ++fields;
    else if (k == ItemKind::LIST_BOX || k == ItemKind::DROP_DOWN || k == ItemKind::LIST_VIEW) c->number = ++lists;
    else if (k == ItemKind::DOUBLE_SLIDER || k == ItemKind::FLOAT_SLIDER) c->number = ++sliders;
  }

  QFontMetrics fm(base);
  int min_width = in_frame ? 0 : std::max(120, fm.horizontalAdvance(latin1(d.caption)) + 80);
  QSize size = levels.front().lay->finish(min_width);
  for (QWidget* f : status_boxes) {
    f->setMinimumWidth(std::max(size.width(), f->width()));
    f->setMaximumWidth(QWIDGETSIZE_MAX);
    vbox->addWidget(f);
  }
  build_window_parts(w, vbox);
  content->set_base(size);
  for (auto& c : w->controls)
    if (c->item->grows && c->widget) content->grow(c->widget->parentWidget() == content ? c->widget.data() : c->widget->parentWidget());
  if (d.styles & RESIZABLE) {
    content->setMinimumSize(size);
    content->resize(size);
  } else {
    content->setFixedSize(size);
    top->setFixedSize(top->sizeHint());
  }
  if (in_frame) {
    top->resize(top->sizeHint());
    top->move(0, 0);
  }

  // Enter presses the default button wherever the focus is.
  Control* def = nullptr;
  for (auto& c : w->controls)
    if (c->item->kind == ItemKind::BUTTON && c->item->is_default) def = c.get();
  if (def) {
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
      auto* sc = new QShortcut(QKeySequence(key), top);
      sc->setContext(Qt::WindowShortcut);
      QObject::connect(sc, &QShortcut::activated, top, [ref = ref_of(w), def]() {
        if (auto w = while_open(ref)) press_button(def);
      });
    }
  }
  if (!in_frame) escape_key(w);
  if (d.has_position && !in_frame) top->move(d.x, d.y);
}

const PendingAnswer* take_answer(const std::string& caption, PendingAnswer& out) {
  auto& q = registry().answers;
  auto trimmed = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (trimmed(it->caption) == trimmed(caption)) {
      out = std::move(*it);
      q.erase(it);
      return &out;
    }
  }
  return nullptr;
}

}  // namespace

void forget_kept_windows() {
  for (KeptWindow& k : kept_windows())
    if (QWidget* t = k.w->top.data()) t->deleteLater();
  kept_windows().clear();
}

namespace {

// A kept window that an opening with description D may show again: bound
// once more, with no edits pending.
std::shared_ptr<OpenWindow> kept_window_for(const Window::Description& d) {
  if (!can_keep(d)) return nullptr;
  std::vector<KeptWindow>& kept = kept_windows();
  QWidget* owner = owner_for_new_window();
  for (auto k = kept.begin(); k != kept.end(); ++k) {
    if (!k->w->top || k->w->top->parentWidget() != owner || !same_description(k->w->d, d)) continue;
    std::shared_ptr<OpenWindow> w = std::move(k->w);
    for (const auto& [var, c] : k->bound) registry().bound.emplace(var, c);
    kept.erase(k);
    w->result = 0;
    w->closing = false;
    for (auto& c : w->controls) c->dirty = false;
    // A window given its place opens there again, as when built.
    if (d.has_position) w->top->move(d.x, d.y);
    return w;
  }
  return nullptr;
}

}  // namespace

void Window::measure(int& width, int& height) {
  ensure_application();
  auto w = std::make_shared<OpenWindow>();
  w->d = std::move(*d_);
  d_ = std::make_unique<Description>();
  build_widgets(w.get());
  QWidget* top = w->top.data();
  const Registry& reg = registry();
  // Across, the placed controls and their margin: not the least width a
  // caption asks, which the real window's region exceeds.
  int right = 0;
  for (auto& c : w->controls)
    if (c->widget && c->widget->parentWidget() == w->content.data())
      right = std::max(right, c->widget->geometry().right() + 1);
  width = right + MARGIN + reg.frame_width;
  height = top->sizeHint().height() + reg.frame_height;
  unbind(w.get());
  parts_closing(w.get());
  delete top;
}

int Window::show() {
  if (registry().windowless) {
    Description d = std::move(*d_);
    d_ = std::make_unique<Description>();
    if (d.control) *d.control = 0;
    return 0;
  }
  ensure_application();
  auto w = std::make_shared<OpenWindow>();
  w->d = std::move(*d_);
  d_ = std::make_unique<Description>();
  for (const Item& it : w->d.items)
    if (it.kind == ItemKind::CAPTION)
      w->d.caption = std::string(TextRef(static_cast<char*>(it.var), it.text_len).trimmed());
  w->modal = w->d.control == nullptr && w->d.frame == 0;
  Registry& reg = registry();
  bool others_open = !reg.open.empty();
  if (auto again = kept_window_for(w->d))
    w = std::move(again);
  else
    build_widgets(w.get());
  if (w->modal && others_open) w->top->setWindowModality(Qt::ApplicationModal);
  w->open = true;
  reg.open.push_back(w);
  reg.captions.push_back(w->d.caption);
  if (w->d.control) *w->d.control = -1;
  refresh_window(w.get(), true);
  w->top->show();

  // What runs once the window shows: its start-up callback, then in tests its answer.
  PendingAnswer answer;
  bool answered = unattended() && take_answer(w->d.caption, answer) != nullptr;
  bool unanswered_modal = unattended() && !answered && w->modal;
  std::weak_ptr<OpenWindow> weak = w;
  QTimer::singleShot(0, w->top.data(), [weak, answered, unanswered_modal, answer = std::move(answer)]() {
    auto sp = weak.lock();
    if (!sp || !sp->open) return;
    if (sp->d.startup) run_callback(sp.get(), sp->d.startup, "STARTUP", 0);
    if (!sp->open) return;
    if (answered) {
      gui_test::Window handle(sp);
      answer.fn(handle);
      if (sp->open && sp->modal) {
        note_problem("window \"" + sp->d.caption + "\" left open by its answer");
        close_now(sp.get(), 0);
      }
    } else if (unanswered_modal) {
      note_problem("no answer for window \"" + sp->d.caption + "\"");
      close_now(sp.get(), 0);
    }
  });

  if (!w->modal) return 0;
  QEventLoop loop;
  w->loop = &loop;
  if (w->open) loop.exec();
  w->loop = nullptr;
  return w->result;
}

}  // namespace gui
