// Fixed texts, icons and pictures, push buttons, check boxes and radio
// buttons: the making of their widgets.
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "platform/gui_internal.h"

namespace gui {

namespace {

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

}  // namespace

// A kind that is not made here gives back null and leaves size as it was; otherwise size comes
// back as the room the widget wants, in pixels.
QWidget* make_button(OpenWindow* w, Control* c, QWidget* parent, const QFont& font, int cw, QSize& size) {
  Item& it = *c->item;
  QFontMetrics fm(font);
  QWidget* widget = nullptr;
  switch (it.kind) {
    case ItemKind::TEXT: {
      auto* l = new QLabel(parent);
      // Without this QLabel guesses the format, and a text that looks like HTML would be drawn as
      // markup.
      l->setTextFormat(Qt::PlainText);
      l->setText(shown_text(it.text));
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
    case ItemKind::BUTTON: {
      const bool pictured = !it.pictures[0].empty();
      auto* b = new QPushButton(pictured ? QString() : latin1(it.text), parent);
      b->setFont(font);
      // In a dialog a push button is auto-default from the start and would take over Enter on
      // gaining the focus; with this off, only the button marked as default answers it.
      b->setAutoDefault(false);
      if (it.is_default) b->setDefault(true);
      // The click may come after the window closed, so the handler keeps a WindowRef and touches c
      // only once while_open has given the window.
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
      // The wider of caption and asked width wins: with cw 8, a width of 7 gives 7 * 8 + 12 = 68,
      // so a caption 40 pixels wide (40 + 16 = 56) still gets 68.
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
        // Qt would make all radio buttons of one parent exclude each other, but here radio_group
        // decides, and several groups may share a parent. The click handler below does the
        // clearing instead.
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
        // The callback runs last, so it finds the variables of the whole group already set.
        run_callback(w, c->item->cb, "SET", 0);
      });
      widget = b;
      size = b->sizeHint();
      bind_variable(c, it.var);
      break;
    }
    default: break;
  }
  return widget;
}

}  // namespace gui
