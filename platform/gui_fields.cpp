// Edit fields: the numbers shown in them and read from what is typed, the
// refresh of the controls bound to variables, spin arrows, and the making of
// a field's widget.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <charconv>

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
      // A field that is typed into keeps every byte through the round trip.
      TextRef t(static_cast<char*>(it.var), it.text_len);
      return it.read_only ? shown_text(t.trimmed()) : latin1(t.trimmed());
    }
    case ItemKind::FLOAT_FIELD: return latin1(format_number(*static_cast<float*>(it.var)));
    case ItemKind::DOUBLE_FIELD: return latin1(format_number(*static_cast<double*>(it.var)));
    case ItemKind::INT_FIELD: return latin1(format_number(*static_cast<int*>(it.var)));
    default: return {};
  }
}

}  // namespace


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

namespace {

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

}  // namespace

QWidget* make_field(OpenWindow* w, Control* c, QWidget* parent, const QFont& font, int cw, QSize& size,
                    QWidget*& placed) {
  Item& it = *c->item;
  QFontMetrics fm(font);
  QWidget* widget = nullptr;
  switch (it.kind) {
    case ItemKind::TEXT_FIELD:
    case ItemKind::FLOAT_FIELD:
    case ItemKind::DOUBLE_FIELD:
    case ItemKind::INT_FIELD: {
      auto* le = new QLineEdit(parent);
      le->setFont(font);
      le->setReadOnly(it.read_only);
      // A box that only shows a value is passed over by Tab and by the
      // dialog's first focus.
      if (it.read_only) le->setFocusPolicy(Qt::NoFocus);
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
      bind_variable(c, it.var);
      if (it.has_spin && it.kind != ItemKind::TEXT_FIELD) placed = spin_box(w, c, le, parent, size);
      if (it.handle_out) *it.handle_out = it.handle;
      break;
    }
    default: break;
  }
  return widget;
}

}  // namespace gui
