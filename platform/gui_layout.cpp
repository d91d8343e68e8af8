// The layout of a window's controls in character cells, boxes and their
// cells, the window's own widget, and the building of a window's widgets
// from its description (with the keys Enter and Esc of the window).
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/gui_internal.h"

namespace gui {

// --- Layout in character cells ----------------------------------------------------

namespace {

constexpr int MARGIN = LAYOUT_MARGIN;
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

}  // namespace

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

namespace {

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
    case ItemKind::TEXT:
    case ItemKind::ICON:
    case ItemKind::PICTURE:
    case ItemKind::BUTTON:
    case ItemKind::CHECK_BOX:
    case ItemKind::RADIO: widget = make_button(w, c, parent, font, cw, size); break;
    case ItemKind::TEXT_FIELD:
    case ItemKind::FLOAT_FIELD:
    case ItemKind::DOUBLE_FIELD:
    case ItemKind::INT_FIELD: widget = make_field(w, c, parent, font, cw, size, placed); break;
    case ItemKind::REGION: {
      widget = make_region(w, c, parent);
      size = QSize(std::max(1, it.width), std::max(1, it.height));
      break;
    }
    default:
      widget = make_other_control(w, c, parent, size, cw, fm.height());
      if (it.var) bind_variable(c, it.var);
      if (it.count) bind_variable(c, it.count);
      if (it.selected) bind_variable(c, it.selected);
      if (it.list.first) bind_variable(c, it.list.first);
      break;
  }
  if (widget) {
    if (!it.tooltip.empty()) widget->setToolTip(latin1(it.tooltip));
    if (it.enable) bind_variable(c, it.enable);
    if (!placed) placed = widget;
    // Texts smaller than the window's font keep their own line spacing.
    lay.place(placed, size, it.kind == ItemKind::TEXT ? fm.height() + 6 : 0);
  }
  return widget;
}

}  // namespace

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

// Esc asks the window to close, as the desktop's dialogs take it: as a press
// of the window's Cancel button, which closes it as a click would (also a
// window that closes only through its own buttons); in a window whose only
// way out is its close box, as that box. Other windows leave Esc alone.
void press_escape(OpenWindow* w, Control* cancel) {
  if (!cancel) return request_close(w, 0);
  if (!w->closing) press_button(cancel);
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

}  // namespace

void build_widgets(OpenWindow* w) {
  Window::Description& d = w->d;
  QWidget* in_frame = d.frame ? frame_widget(d.frame) : nullptr;
  QWidget* owner = in_frame ? in_frame : owner_for_new_window();
  auto* top = new TopWidget(w, owner, in_frame ? Qt::Widget : flags_of(d.styles));
  top->setAttribute(Qt::WA_DeleteOnClose, false);
  top->setWindowTitle(shown_text(d.caption));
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
  int min_width = in_frame ? 0 : std::max(120, fm.horizontalAdvance(shown_text(d.caption)) + 80);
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

}  // namespace gui
