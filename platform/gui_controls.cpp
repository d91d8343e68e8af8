// The controls beyond fields and buttons: picture toggles, sliders, list
// boxes and drop-down lists, list views, text boxes, progress bars, colour
// squares and the frames that hold windows inside other windows.
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

#include "platform/gui_internal.h"

namespace gui {

namespace {

// A slider moves in whole positions from 0 to this, mapped onto lo..hi: with a range of 0 to 5 one
// position is worth 0.005.
constexpr int SLIDER_STEPS = 1000;

// The entries 1..count of a text list, without trailing blanks.
QStringList entries(const TextList& list, int count) {
  QStringList r;
  // The count comes from the program's variable: a negative one gives an empty list, and one above
  // the capacity stops at the last entry the list has room for.
  count = std::clamp(count, 0, list.capacity);
  for (int i = 0; i < count; ++i) {
    // Entries have a fixed length and lie end to end: with length 20 the entry at i = 2 starts at
    // byte 40.
    TextRef t(list.first + static_cast<std::size_t>(i) * list.length, list.length);
    r << latin1(t.trimmed());
  }
  return r;
}

// The fields of a list view line: "|" before each field.
QStringList line_fields(const TextList& list, int index) {
  if (index >= list.capacity) return {};
  TextRef t(list.first + static_cast<std::size_t>(index) * list.length, list.length);
  QString line = latin1(t.trimmed());
  // The leading bar would otherwise make an empty first column: "|Name|Size" becomes "Name|Size",
  // which splits into two fields.
  if (line.startsWith('|')) line.remove(0, 1);
  // Splitting an empty string gives one empty field, so a blank line is answered here with no
  // fields at all.
  if (line.isEmpty()) return {};
  QStringList f = line.split('|');
  for (QString& s : f) {
    while (s.endsWith(' ')) s.chop(1);
  }
  return f;
}

// The kind tells which type var points to. Any kind other than the two float ones is read as a
// double, so call this only for sliders and progress bars.
double value_of(const Item& it) {
  return it.kind == ItemKind::FLOAT_SLIDER || it.kind == ItemKind::FLOAT_PROGRESS ? *static_cast<float*>(it.var)
                                                                                 : *static_cast<double*>(it.var);
}

// The progress bar and the colour square draw from their item, which lives
// with the window's record; once that went (its widgets may still be drawn
// before they go) only the frame is drawn.
class ProgressBar : public QWidget {
 public:
  // The item is held by plain pointer, so w_ has to be locked before each use of it_.
  ProgressBar(OpenWindow* w, Item* it, QWidget* parent) : QWidget(parent), w_(ref_of(w)), it_(it) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (auto keep = w_.lock()) {
      // A value outside 0..1 draws as an empty or a full bar. The frame takes one pixel on each
      // side: at width 102 a value of 0.25 fills 100 * 0.25 + 0.5, cut to 25 pixels.
      double f = std::clamp(value_of(*it_), 0.0, 1.0);
      p.fillRect(QRect(1, 1, static_cast<int>((width() - 2) * f + 0.5), height() - 2), colour_of(it_->background));
    }
    p.setPen(Qt::gray);
    // A one pixel pen draws the right and bottom edges just outside the rectangle's size, so it is
    // made one smaller to stay within the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  WindowRef w_;
  Item* it_;
};

// Keeps no copy of the colour: each paint reads the variable anew, so a refresh needs nothing more
// than update().
class ColourBox : public QWidget {
 public:
  ColourBox(OpenWindow* w, Item* it, QWidget* parent) : QWidget(parent), w_(ref_of(w)), it_(it) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (auto keep = w_.lock()) p.fillRect(rect(), colour_of(*static_cast<int*>(it_->var)));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  WindowRef w_;
  Item* it_;
};

// Picture 0 is the released look, 1 the pressed and 2 the disabled one; where 1 or 2 is empty,
// picture 0 stands in for it.
QIcon picture_icon(const Item& it) {
  QIcon icon;
  icon.addPixmap(picture(it.pictures[0]), QIcon::Normal, QIcon::Off);
  icon.addPixmap(picture(it.pictures[1].empty() ? it.pictures[0] : it.pictures[1]), QIcon::Normal, QIcon::On);
  icon.addPixmap(picture(it.pictures[2].empty() ? it.pictures[0] : it.pictures[2]), QIcon::Disabled, QIcon::Off);
  icon.addPixmap(picture(it.pictures[2].empty() ? it.pictures[0] : it.pictures[2]), QIcon::Disabled, QIcon::On);
  return icon;
}

// Signals of the controls reach their window through a WindowRef: they may
// come after it closed (the variables they write may be gone by then).
void picture_pressed(const WindowRef& ref, Control* c) {
  auto keep = while_open(ref);
  if (!keep) return;
  OpenWindow* w = keep.get();
  Item& it = *c->item;
  if (it.kind == ItemKind::PICTURE_RADIO) {
    for (auto& other : w->controls) {
      // Only picture radios of the same group are touched; the clicked control is among them and
      // gets the 1, the others get 0.
      if (other->item->kind != ItemKind::PICTURE_RADIO || other->item->radio_group != it.radio_group) continue;
      *static_cast<int*>(other->item->var) = other.get() == c ? 1 : 0;
      other->refresh(true);
    }
  } else {
    int& v = *static_cast<int*>(it.var);
    // The variable decides the new state, not the button: any value other than 0 becomes 0, and 0
    // becomes 1.
    v = v ? 0 : 1;
  }
  // Qt has already flipped the checkable button on the click. This sets it back to what the
  // variable says, so a second click on the chosen radio leaves it pressed.
  c->refresh(true);
  run_callback(w, it.cb, "SET", 0);
}

// Rows count from 1. A list view keeps one flag per row, so choosing row 3 of 5 stores 0, 0, 1, 0,
// 0; a list box or drop-down stores the row number itself.
void list_chosen(const WindowRef& ref, Control* c, int row) {
  auto keep = while_open(ref);
  if (!keep) return;
  OpenWindow* w = keep.get();
  Item& it = *c->item;
  if (it.kind == ItemKind::LIST_VIEW) {
    for (int i = 0; i < it.rows; ++i) it.selected[i] = i == row - 1 ? 1 : 0;
  } else {
    *it.selected = row;
  }
  run_callback(w, it.cb, "SET", 0);
}

void list_double_clicked(const WindowRef& ref, Control* c) {
  if (auto w = while_open(ref)) run_callback(w.get(), c->item->cb, "DOUBLE_CLICK", 0);
}

}  // namespace

// Makes the widget and its signals but puts no value in it; refresh_other does that later. Gives
// back null for a kind it does not know, with size unchanged.
QWidget* make_other_control(OpenWindow* w, Control* c, QWidget* parent, QSize& size, int cw, int lh) {
  Item& it = *c->item;
  const WindowRef ref = ref_of(w);
  QFont font = make_font(it.font);
  switch (it.kind) {
    case ItemKind::PICTURE_TOGGLE:
    case ItemKind::PICTURE_RADIO: {
      auto* b = new QToolButton(parent);
      b->setCheckable(true);
      b->setAutoRaise(false);
      // Only the first picture sets the icon and button size, so the button does not change size
      // when its state changes.
      QPixmap pm = picture(it.pictures[0], 32);
      b->setIcon(picture_icon(it));
      b->setIconSize(pm.size());
      QObject::connect(b, &QToolButton::clicked, b, [ref, c]() { picture_pressed(ref, c); });
      size = pm.size() + QSize(6, 6);
      return b;
    }
    case ItemKind::DOUBLE_SLIDER:
    case ItemKind::FLOAT_SLIDER: {
      auto* s = new QSlider(Qt::Horizontal, parent);
      s->setRange(0, SLIDER_STEPS);
      // valueChanged comes for dragging, keys and setValue alike, which is why refresh_other
      // blocks signals while it moves the slider.
      QObject::connect(s, &QSlider::valueChanged, s, [ref, c](int pos) {
        auto w = while_open(ref);
        if (!w) return;
        Item& i = *c->item;
        // With lo 10 and hi 20, position 250 gives 10 + 10 * 250 / 1000 = 12.5. An empty or
        // reversed range always gives lo.
        double v = i.hi > i.lo ? i.lo + (i.hi - i.lo) * pos / SLIDER_STEPS : i.lo;
        if (i.kind == ItemKind::FLOAT_SLIDER) *static_cast<float*>(i.var) = static_cast<float>(v);
        else *static_cast<double*>(i.var) = v;
        run_callback(w.get(), i.cb, "SET", 0);
      });
      size = QSize(std::max(4, it.width) * cw, lh + 6);
      return s;
    }
    case ItemKind::LIST_BOX: {
      auto* l = new QListWidget(parent);
      l->setFont(font);
      l->setSelectionMode(QAbstractItemView::SingleSelection);
      // A row is chosen when it becomes the selected one (a click, the arrow
      // keys, Space), not when it only becomes current: the list taking the
      // focus makes its first row current without selecting it.
      QObject::connect(l, &QListWidget::itemSelectionChanged, l, [ref, c, l]() {
        const QList<QListWidgetItem*> rows = l->selectedItems();
        // A cleared selection is passed over, so the variable keeps its last row. Qt counts rows
        // from 0, the variable from 1.
        if (!rows.isEmpty()) list_chosen(ref, c, l->row(rows.front()) + 1);
      });
      QObject::connect(l, &QListWidget::itemDoubleClicked, l, [ref, c](QListWidgetItem*) { list_double_clicked(ref, c); });
      QFontMetrics fm(font);
      size = QSize(std::max(1, it.width) * fm.averageCharWidth() + l->verticalScrollBar()->sizeHint().width() + 8,
                   std::max(1, it.height) * fm.height() + 8);
      return l;
    }
    case ItemKind::DROP_DOWN: {
      auto* b = new QComboBox(parent);
      b->setFont(font);
      b->setMaxVisibleItems(std::max(1, it.height));
      // activated comes only when the user picks an entry, also when it is the one already shown;
      // filling the box or setting its index from code does not raise it.
      QObject::connect(b, &QComboBox::activated, b, [ref, c](int index) { list_chosen(ref, c, index + 1); });
      QFontMetrics fm(font);
      size = QSize(std::max(1, it.width) * fm.averageCharWidth() + 30, fm.height() + 8);
      return b;
    }
    case ItemKind::LIST_VIEW: {
      auto* t = new QTreeWidget(parent);
      t->setFont(font);
      t->setRootIsDecorated(false);
      t->setSelectionMode(QAbstractItemView::SingleSelection);
      t->setSelectionBehavior(QAbstractItemView::SelectRows);
      // Lets the view measure one row for all, which keeps long lists quick; it holds only while
      // every row has the same height.
      t->setUniformRowHeights(true);
      // As a list box: chosen when selected, not when the focus makes it current.
      QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, [ref, c, t]() {
        const QList<QTreeWidgetItem*> rows = t->selectedItems();
        if (!rows.isEmpty()) list_chosen(ref, c, t->indexOfTopLevelItem(rows.front()) + 1);
      });
      QObject::connect(t, &QTreeWidget::itemDoubleClicked, t, [ref, c](QTreeWidgetItem*, int) { list_double_clicked(ref, c); });
      // Width and height are pixels here, not characters and lines as for a list box.
      size = QSize(std::max(50, it.width), std::max(30, it.height));
      return t;
    }
    case ItemKind::TEXT_BOX: {
      auto* e = new QPlainTextEdit(parent);
      e->setFont(font);
      e->setReadOnly(it.read_only);
      e->setLineWrapMode(QPlainTextEdit::NoWrap);
      QObject::connect(e, &QPlainTextEdit::textChanged, e, [ref, c]() {
        if (!while_open(ref)) return;
        // A read-only box is never stored back: its text may have gone through shown_text and need
        // not match the variable's bytes.
        if (c->widget && !static_cast<QPlainTextEdit*>(c->widget.data())->isReadOnly()) {
          c->store_from_widget();
          c->dirty = true;
        }
      });
      QFontMetrics fm(font);
      int sb = e->verticalScrollBar()->sizeHint().width();
      // The scroll bar's thickness is added both ways, since unwrapped lines can also bring up a
      // horizontal bar.
      size = QSize(std::max(1, it.width) * fm.horizontalAdvance('0') + sb + 12, std::max(1, it.height) * fm.lineSpacing() + sb + 12);
      return e;
    }
    case ItemKind::DOUBLE_PROGRESS:
    case ItemKind::FLOAT_PROGRESS: {
      size = QSize(std::max(1, it.width) * cw, lh);
      return new ProgressBar(w, &it, parent);
    }
    case ItemKind::COLOUR_BOX: {
      size = QSize(lh, lh);
      return new ColourBox(w, &it, parent);
    }
    case ItemKind::FRAME: {
      auto* f = new QFrame(parent);
      f->setFrameStyle(QFrame::NoFrame);
      size = QSize(std::max(1, it.width), std::max(1, it.height));
      return f;
    }
    default: return nullptr;
  }
}

// Carries the variable's value to the widget, the opposite way from the signal handlers.
// Control::refresh comes here both for kinds it does not handle itself and for controls without a
// widget; those that have no place in the layout go on to refresh_part.
void refresh_other(Control* c, bool force) {
  Item& it = *c->item;
  if (!is_placed(it.kind)) return refresh_part(c);
  QWidget* w = c->widget.data();
  if (!w) return;
  switch (it.kind) {
    case ItemKind::PICTURE_TOGGLE:
    case ItemKind::PICTURE_RADIO: {
      auto* b = static_cast<QToolButton*>(w);
      QSignalBlocker block(b);
      b->setChecked(*static_cast<int*>(it.var) != 0);
      break;
    }
    case ItemKind::DOUBLE_SLIDER:
    case ItemKind::FLOAT_SLIDER: {
      auto* s = static_cast<QSlider*>(w);
      double v = value_of(it);
      // The reverse of the slider's handler: 12.5 in a range of 10 to 20 gives position 250. An
      // empty range rests at 0.
      int pos = it.hi > it.lo ? static_cast<int>(std::lround((v - it.lo) / (it.hi - it.lo) * SLIDER_STEPS)) : 0;
      // Unblocked, setValue would write the rounded position back over the variable and run the
      // callback in the middle of a refresh.
      QSignalBlocker block(s);
      s->setValue(std::clamp(pos, 0, SLIDER_STEPS));
      break;
    }
    case ItemKind::LIST_BOX: {
      auto* l = static_cast<QListWidget*>(w);
      QSignalBlocker block(l);
      QStringList want = entries(it.list, *it.count);
      QStringList have;
      for (int i = 0; i < l->count(); ++i) have << l->item(i)->text();
      // Filled again only when the texts differ, so a refresh without changes leaves the scroll
      // position alone.
      if (have != want) {
        l->clear();
        l->addItems(want);
      }
      // The variable counts from 1 and 0 means none: 3 selects row 2, while 0 or a number past the
      // end becomes -1.
      int row = *it.selected - 1;
      l->setCurrentRow(row >= 0 && row < l->count() ? row : -1);
      if (row < 0 || row >= l->count()) l->clearSelection();
      break;
    }
    case ItemKind::DROP_DOWN: {
      auto* b = static_cast<QComboBox*>(w);
      QSignalBlocker block(b);
      QStringList want = entries(it.list, *it.count);
      QStringList have;
      for (int i = 0; i < b->count(); ++i) have << b->itemText(i);
      if (have != want) {
        b->clear();
        b->addItems(want);
      }
      int row = *it.selected - 1;
      // Qt makes the first entry current when an empty box is filled, so the index is set on every
      // refresh; -1 shows no entry.
      b->setCurrentIndex(row >= 0 && row < b->count() ? row : -1);
      break;
    }
    case ItemKind::LIST_VIEW: {
      auto* t = static_cast<QTreeWidget*>(w);
      QSignalBlocker block(t);
      // Rebuilt only when a line changed, so the view keeps its scroll position.
      QStringList all;
      for (int row = 0; row <= it.rows && row < it.list.capacity; ++row) all << line_fields(it.list, row).join('|');
      // The lines last shown are kept as a property of the widget itself. When they match, only
      // the chosen row is looked at; a view without rows is always built again.
      if (t->property("velmor_lines").toStringList() == all && t->topLevelItemCount() > 0) {
        for (int row = 1; row <= t->topLevelItemCount(); ++row)
          if (it.selected && it.selected[row - 1]) {
            // The first flagged row wins, as in the rebuild below.
            t->setCurrentItem(t->topLevelItem(row - 1));
            break;
          }
        break;
      }
      t->setProperty("velmor_lines", all);
      QStringList header = line_fields(it.list, 0);
      QStringList titles;
      std::vector<int> widths;
      std::vector<bool> right;
      for (const QString& h : header) {
        // A header field is title, underscore, width, with "+" before the width for right
        // alignment: "Size_+80" gives "Size", 80 pixels, right. The last underscore counts, so
        // "File_name_120" keeps "File_name" as its title.
        int u = static_cast<int>(h.lastIndexOf('_'));
        QString title = u >= 0 ? h.left(u) : h;
        QString wtext = u >= 0 ? h.mid(u + 1) : QString();
        bool r = wtext.startsWith('+');
        if (r) wtext.remove(0, 1);
        titles << title;
        // toInt gives 0 for an empty or unreadable width, and the loop below then leaves that
        // column's width as it is.
        widths.push_back(wtext.toInt());
        right.push_back(r);
      }
      t->setColumnCount(static_cast<int>(titles.size()));
      t->setHeaderLabels(titles);
      for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
        if (widths[i] > 0) t->setColumnWidth(i, widths[i]);
        t->headerItem()->setTextAlignment(i, right[i] ? Qt::AlignRight : Qt::AlignLeft);
      }
      // Removes and deletes the rows but keeps the header just set.
      t->clear();
      QTreeWidgetItem* chosen = nullptr;
      for (int row = 1; row <= it.rows && row < it.list.capacity; ++row) {
        auto* item = new QTreeWidgetItem(line_fields(it.list, row));
        for (int i = 0; i < static_cast<int>(right.size()); ++i)
          if (right[i]) item->setTextAlignment(i, Qt::AlignRight);
        t->addTopLevelItem(item);
        if (it.selected && it.selected[row - 1]) chosen = chosen ? chosen : item;
      }
      // Done once the rows are in the tree, as an item can only become current in the view it
      // belongs to.
      if (chosen) t->setCurrentItem(chosen);
      break;
    }
    case ItemKind::TEXT_BOX: {
      auto* e = static_cast<QPlainTextEdit*>(w);
      // A box being typed into keeps its text unless the refresh is forced.
      if (!force && e->hasFocus()) break;
      const std::string& text = *static_cast<std::string*>(it.var);
      QString want = it.read_only ? shown_text(text) : latin1(text);
      // setPlainText loses the cursor, the scroll position and the undo history, so it is called
      // only for a real difference. The blocker keeps textChanged from storing the text again and
      // marking the control dirty.
      if (e->toPlainText() != want) {
        QSignalBlocker block(e);
        e->setPlainText(want);
      }
      break;
    }
    case ItemKind::DOUBLE_PROGRESS:
    case ItemKind::FLOAT_PROGRESS:
    case ItemKind::COLOUR_BOX: w->update(); break;
    default: break;
  }
}

// qobject_cast gives null for a missing widget as well as for another type, so both end in an
// empty text.
QString field_text(Control* c) {
  if (auto* le = qobject_cast<QLineEdit*>(c->widget.data())) return le->text();
  if (auto* e = qobject_cast<QPlainTextEdit*>(c->widget.data())) return e->toPlainText();
  return {};
}

// Only the text box needs its signals blocked: QLineEdit raises textEdited for typing alone, while
// textChanged of a text box comes for any change and would store the text.
void put_field_text(Control* c, const QString& text) {
  if (auto* le = qobject_cast<QLineEdit*>(c->widget.data())) {
    le->setText(text);
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(c->widget.data())) {
    QSignalBlocker block(e);
    e->setPlainText(text);
  }
}

// Searches the open windows from the back of the list, so if two hold a frame with the same handle
// the later entry is found. Gives null when no such frame has a widget.
QWidget* frame_widget(int frame_id) {
  auto& open = registry().open;
  for (auto w = open.rbegin(); w != open.rend(); ++w)
    for (auto& c : (*w)->controls)
      if (c->item->kind == ItemKind::FRAME && c->item->handle == frame_id && c->widget) return c->widget.data();
  return nullptr;
}

// Colours every matching field in all open windows, but only fields that have a handle_out, as
// these are the ones whose handle was given to the program.
void set_text_colour(int handle, int colour) {
  for (auto& w : registry().open)
    for (auto& c : w->controls)
      if (c->is_field() && c->item->handle_out && c->item->handle == handle && c->widget) {
        // The palette is copied, changed in one role and put back, so a background set earlier
        // stays.
        QPalette p = c->widget->palette();
        p.setColor(QPalette::Text, colour_of(colour));
        c->widget->setPalette(p);
      }
}

}  // namespace gui
