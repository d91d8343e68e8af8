// What a window has outside its layout: the menu bar with check marks
// and items added while the program runs, the toolbar of picture buttons,
// accelerators, timers and the mouse-wheel hook; and the named pictures.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <deque>
#include <map>

#include "platform/gui_internal.h"

namespace gui {

// --- Pictures ------------------------------------------------------------------------

namespace {

std::map<std::string, QImage>& pictures() {
  // not reset: the fixed pictures by name, the same for the whole process
  static auto* m = new std::map<std::string, QImage>;
  return *m;
}

}  // namespace

void register_picture_xpm(std::string_view name, const char* const* xpm) {
  ensure_application();
  pictures()[std::string(name)] = QImage(xpm);
}

bool register_picture_file(std::string_view name, std::string_view path) {
  ensure_application();
  QImage img(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())));
  if (img.isNull()) return false;
  pictures()[std::string(name)] = img;
  return true;
}

QPixmap picture(const std::string& name, int size_hint) {
  auto it = pictures().find(name);
  if (it != pictures().end() && !it->second.isNull()) return QPixmap::fromImage(it->second);
  // Never drawn: a grey square with the name's first letters, so the button shows.
  QPixmap pm(size_hint, size_hint);
  pm.fill(QColor(200, 200, 200));
  QPainter p(&pm);
  QFont f = make_font(FontSpec{});
  f.setPixelSize(std::max(6, size_hint / 3));
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawRect(0, 0, size_hint - 1, size_hint - 1);
  p.drawText(pm.rect(), Qt::AlignCenter, latin1(name).left(3));
  return pm;
}

int next_handle() {
  // not reset: handles only grow, so that a new one never meets an old one
  static int n = 0;
  return ++n;
}

// --- Menus -------------------------------------------------------------------------------

// A place in a menu where items come and go while the program runs; it
// belongs to its window's record.
struct InsertPoint {
  int handle = 0;
  OpenWindow* win = nullptr;
  QPointer<QMenu> menu;
  QPointer<QAction> marker;  // the added items go before it
  std::deque<Item> items;    // stable addresses for their controls
  std::vector<std::unique_ptr<Control>> controls;
  // Removed items stay with the point: the callback of one may be running.
  std::vector<std::unique_ptr<Control>> removed;
};

namespace {

InsertPoint* find_point(int handle) {
  for (auto& w : registry().open)
    for (auto& p : w->insert_points)
      if (p->handle == handle && w->open && p->menu) return p.get();
  return nullptr;
}

std::string menu_key(const std::vector<std::string>& path, std::size_t n) {
  std::string k;
  for (std::size_t i = 0; i < n && i < path.size(); ++i) k += path[i] + '\x1f';
  return k;
}

void unbind_control(Control* c) {
  auto& bound = registry().bound;
  for (auto it = bound.begin(); it != bound.end();) {
    if (it->second == c)
      it = bound.erase(it);
    else
      ++it;
  }
}

// The signals, timers and hooks of these controls hold their window through a
// WindowRef: they may come after it closed.
QAction* make_action(OpenWindow* w, Control* c, QObject* parent) {
  Item& it = *c->item;
  auto* a = new QAction(shown_text(it.text), parent);
  if (it.check) a->setCheckable(!it.check_when_set || *it.check != 0);
  QObject::connect(a, &QAction::triggered, a, [ref = ref_of(w), c]() {
    if (auto w = while_open(ref)) run_menu_action(c);
  });
  c->object = a;
  bind_variable(c, it.check);
  bind_variable(c, it.enable);
  return a;
}

// Wheel turns over the window go to its hook. It filters the events of the
// whole application, so it sees them even after its window closed.
class WheelHook : public QObject {
 public:
  WheelHook(OpenWindow* w, Control* c) : QObject(w->top.data()), w_(ref_of(w)), c_(c) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::Wheel) return false;
    auto w = while_open(w_);
    if (!w) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* top = w->top.data();
    if (!widget || !top || (widget != top && !top->isAncestorOf(widget))) return false;
    auto* we = static_cast<QWheelEvent*>(e);
    int delta = we->angleDelta().y();
    // A touchpad turns in small steps: they add up to whole notches.
    if (delta % WHEEL_NOTCH != 0) {
      if ((delta > 0) != (sum_ > 0)) sum_ = 0;  // a turn of direction starts again
      sum_ += delta;
      if (sum_ > -WHEEL_NOTCH && sum_ < WHEEL_NOTCH) return true;
      delta = sum_ > 0 ? WHEEL_NOTCH : -WHEEL_NOTCH;
      sum_ -= delta;
    }
    int flags = 0;
    if (we->buttons() & Qt::LeftButton) flags |= MOUSE_LEFT;
    if (we->buttons() & Qt::RightButton) flags |= MOUSE_RIGHT;
    if (we->buttons() & Qt::MiddleButton) flags |= MOUSE_MIDDLE;
    if (we->modifiers() & Qt::ShiftModifier) flags |= MOUSE_SHIFT;
    if (we->modifiers() & Qt::ControlModifier) flags |= MOUSE_CONTROL;
    Registry& reg = registry();
    int saved = reg.message_wparam;
    reg.message_wparam = static_cast<int>((static_cast<unsigned>(delta & 0xFFFF) << 16) | (flags & 0xFFFF));
    run_callback(w.get(), c_->item->cb, "MESSAGE", 0);
    reg.message_wparam = saved;
    return true;
  }

 private:
  static constexpr int WHEEL_NOTCH = 120;
  WindowRef w_;
  Control* c_;
  int sum_ = 0;  // the small steps not yet delivered
};

// The window's keys before the toolkit's shortcut map sees them: an
// accelerator wins over an access key of the menu bar with the same letter,
// and an access key shared by several menu-bar items goes to the first of
// them, and pressed again while one of them is open or marked, to the next
// (the map would run a plain item of the bar at once). A plain item is only
// marked: Enter runs it, Esc lets it go. Its menus' pop-ups count as the
// window; its dialogs do not.
class KeyHook : public QObject {
 public:
  struct Accelerator {
    QKeyCombination key;
    Control* c;
  };
  KeyHook(OpenWindow* w, QMenuBar* bar, std::vector<Accelerator> accelerators)
      : QObject(w->top.data()), w_(ref_of(w)), bar_(bar), accelerators_(std::move(accelerators)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    auto w = while_open(w_);
    if (!w || !w->top || !belongs(w->top.data(), widget)) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    // Alt, held down for the shared access key again, leaves the open menu open.
    if (ke->key() == Qt::Key_Alt && e->type() == QEvent::KeyPress && widget->window() != w->top.data() &&
        bar_ && bar_->activeAction() && next_of_shared_access_key(QKeyCombination(Qt::AltModifier, key_of(bar_->activeAction()))))
      return true;
    QKeyCombination key(ke->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(ke->key()));
    Control* accelerator = nullptr;
    for (const Accelerator& a : accelerators_)
      if (a.key == key) accelerator = a.c;
    QAction* next = accelerator ? nullptr : next_of_shared_access_key(key);
    QAction* marked = accelerator || next ? nullptr : marked_item();
    const bool on_marked = marked && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ||
                                      key.key() == Qt::Key_Space || key.key() == Qt::Key_Escape);
    if (!accelerator && !next && !on_marked) return false;
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();  // the key comes as a key press, past the shortcut map
      return true;
    }
    if (accelerator) {
      while (QWidget* p = QApplication::activePopupWidget()) {
        if (!belongs(w->top.data(), p)) break;
        p->close();
      }
      run_callback(w.get(), accelerator->item->cb, "PUSH", 0);
    } else if (next) {
      // The menu open now goes first: its closing lets go of its item in the bar.
      while (QWidget* p = QApplication::activePopupWidget()) {
        if (!belongs(w->top.data(), p)) break;
        p->close();
      }
      bar_->setActiveAction(next);
      marked_ = next->menu() ? nullptr : next;
    } else {
      marked_ = nullptr;
      bar_->setActiveAction(nullptr);
      if (key.key() != Qt::Key_Escape) marked->trigger();
    }
    return true;
  }

 private:
  // The window itself or a pop-up menu opened from it.
  static bool belongs(QWidget* top, QWidget* widget) {
    QWidget* win = widget->window();
    if (win == top) return true;
    if (!qobject_cast<QMenu*>(win)) return false;
    for (QWidget* p = win->parentWidget(); p; p = p->parentWidget())
      if (p->window() == top) return true;
    return false;
  }

  // Of the menu-bar items that share an access key, the one after the item
  // open or marked now, or the first; null when the key is not shared.
  QAction* next_of_shared_access_key(QKeyCombination key) const {
    if (!bar_ || key.keyboardModifiers() != Qt::AltModifier) return nullptr;
    std::vector<QAction*> sharing;
    for (QAction* a : bar_->actions()) {
      if (!a->isVisible() || a->isSeparator() || !a->isEnabled()) continue;
      QKeySequence m = QKeySequence::mnemonic(a->text());
      if (!m.isEmpty() && m[0] == key) sharing.push_back(a);
    }
    if (sharing.size() < 2) return nullptr;
    auto now = std::find(sharing.begin(), sharing.end(), bar_->activeAction());
    if (now == sharing.end() || ++now == sharing.end()) return sharing.front();
    return *now;
  }

  // The key of an item's access key letter (Qt::Key_unknown when none).
  static Qt::Key key_of(QAction* a) {
    QKeySequence m = QKeySequence::mnemonic(a->text());
    return m.isEmpty() ? Qt::Key_unknown : m[0].key();
  }

  // The plain menu-bar item marked by its access key, while it still is.
  QAction* marked_item() const {
    if (marked_ && bar_ && bar_->activeAction() == marked_.data()) return marked_.data();
    return nullptr;
  }

  WindowRef w_;
  QPointer<QMenuBar> bar_;
  std::vector<Accelerator> accelerators_;
  QPointer<QAction> marked_;
};

}  // namespace

void build_window_parts(OpenWindow* w, QVBoxLayout* vbox) {
  QWidget* top = w->top.data();
  QMenuBar* bar = nullptr;
  QToolBar* tools = nullptr;
  std::map<std::string, QMenu*> menus;
  std::vector<QKeySequence> keys;
  std::vector<KeyHook::Accelerator> accelerators;

  // The menu of a path's first n texts, made when first met.
  auto menu_of = [&](const std::vector<std::string>& path, std::size_t n) -> QMenu* {
    QMenu* parent = nullptr;
    for (std::size_t i = 1; i <= n && i <= path.size(); ++i) {
      std::string k = menu_key(path, i);
      auto found = menus.find(k);
      if (found != menus.end()) {
        parent = found->second;
        continue;
      }
      QMenu* m = parent ? parent->addMenu(latin1(path[i - 1])) : bar->addMenu(latin1(path[i - 1]));
      menus[k] = m;
      parent = m;
    }
    return parent;
  };

  for (auto& cp : w->controls) {
    Control* c = cp.get();
    Item& it = *c->item;
    switch (it.kind) {
      case ItemKind::MENU_ITEM:
      case ItemKind::MENU_SEPARATOR:
      case ItemKind::MENU_INSERT: {
        if (!bar) {
          bar = new QMenuBar(top);
          vbox->setMenuBar(bar);
          w->menubar = bar;
        }
        if (it.path.empty()) break;
        if (it.kind == ItemKind::MENU_ITEM) {
          if (it.path.size() == 1) {
            bar->addAction(make_action(w, c, bar));
          } else {
            QMenu* m = menu_of(it.path, it.path.size() - 1);
            m->addAction(make_action(w, c, m));
          }
        } else {
          QMenu* m = menu_of(it.path, it.path.size());
          if (it.kind == ItemKind::MENU_SEPARATOR) {
            m->addSeparator();
          } else {
            auto p = std::make_shared<InsertPoint>();
            p->handle = it.handle;
            p->win = w;
            p->menu = m;
            p->marker = m->addAction(QString());
            p->marker->setVisible(false);
            w->insert_points.push_back(std::move(p));
          }
        }
        break;
      }
      case ItemKind::TOOL_BUTTON:
      case ItemKind::TOOL_GAP: {
        if (!tools) {
          tools = new QToolBar(top);
          tools->setMovable(false);
          tools->setFloatable(false);
          tools->setIconSize(QSize(24, 24));
          vbox->insertWidget(0, tools);
          w->toolbar = tools;
        }
        if (it.kind == ItemKind::TOOL_GAP) {
          auto* gap = new QLabel(tools);
          if (!it.pictures[0].empty())
            gap->setPixmap(picture(it.pictures[0], 8));
          else
            gap->setFixedWidth(8);
          tools->addWidget(gap);
          break;
        }
        auto* b = new QToolButton(tools);
        QIcon icon;
        icon.addPixmap(picture(it.pictures[0]), QIcon::Normal, QIcon::Off);
        icon.addPixmap(picture(it.pictures[1].empty() ? it.pictures[0] : it.pictures[1]), QIcon::Normal, QIcon::On);
        icon.addPixmap(picture(it.pictures[2].empty() ? it.pictures[0] : it.pictures[2]), QIcon::Disabled, QIcon::Off);
        b->setIcon(icon);
        b->setToolTip(latin1(it.tooltip));
        b->setCheckable(it.var != nullptr);
        QObject::connect(b, &QToolButton::clicked, b, [ref = ref_of(w), c]() {
          if (auto w = while_open(ref)) run_tool_button(c);
        });
        tools->addWidget(b);
        c->object = b;
        bind_variable(c, it.var);
        bind_variable(c, it.enable);
        break;
      }
      case ItemKind::ACCELERATOR: {
        QKeySequence seq(latin1(it.text), QKeySequence::PortableText);
        if (seq.isEmpty() || std::find(keys.begin(), keys.end(), seq) != keys.end()) break;
        keys.push_back(seq);
        accelerators.push_back({seq[0], c});
        break;
      }
      case ItemKind::TIMER: {
        auto* t = new QTimer(top);
        t->setInterval(std::max(1, static_cast<int>(it.seconds * 1000 + 0.5)));
        QObject::connect(t, &QTimer::timeout, t, [ref = ref_of(w), c]() {
          if (auto w = while_open(ref)) fire_timer(c);
        });
        t->start();
        c->object = t;
        break;
      }
      case ItemKind::CAPTION: bind_variable(c, it.var); break;
      case ItemKind::HOOK: {
        if (it.handle != 522) break;  // only the mouse wheel is delivered
        auto* hook = new WheelHook(w, c);
        qApp->installEventFilter(hook);
        c->object = hook;
        break;
      }
      default: break;
    }
  }
  if (bar || !accelerators.empty()) qApp->installEventFilter(new KeyHook(w, bar, std::move(accelerators)));
}

// The callback of a part may close its window: the record is held until the
// layer is done with it.
void run_menu_action(Control* c) {
  auto keep = c->win->shared_from_this();
  Item& it = *c->item;
  if (it.toggle && it.check) *it.check = *it.check ? 0 : 1;
  Registry& reg = registry();
  std::string saved = reg.current_menu_item;
  reg.current_menu_item = it.text;
  run_callback(c->win, it.cb, "PUSH", 0);
  reg.current_menu_item = saved;
  if (keep->open) c->refresh(true);
}

void run_tool_button(Control* c) {
  auto keep = c->win->shared_from_this();
  Item& it = *c->item;
  OpenWindow* w = c->win;
  if (it.var) {
    int& state = *static_cast<int*>(it.var);
    state = state ? 0 : 1;
    if (state && it.gang) {
      for (auto& other : w->controls) {
        Item& o = *other->item;
        if (o.kind != ItemKind::TOOL_BUTTON || o.gang != it.gang || !o.var || o.var == it.var) continue;
        *static_cast<int*>(o.var) = 0;
        window_update_address(o.var);
      }
    }
    window_update_address(it.var);  // menu marks bound to the same switch follow
  }
  if (w->open) run_callback(w, it.cb, "PUSH", 0);
  if (w->open) c->refresh(true);
}

void fire_timer(Control* c) {
  auto keep = c->win->shared_from_this();
  if (c->running || !c->win->open) return;
  c->running = true;
  run_callback(c->win, c->item->cb, "TIMER", 0);
  c->running = false;
}

void refresh_part(Control* c) {
  Item& it = *c->item;
  if (it.kind == ItemKind::CAPTION) {
    c->win->d.caption = std::string(TextRef(static_cast<char*>(it.var), it.text_len).trimmed());
    if (c->win->top) c->win->top->setWindowTitle(shown_text(c->win->d.caption));
    return;
  }
  QObject* o = c->object.data();
  if (!o) return;
  if (auto* a = qobject_cast<QAction*>(o)) {
    if (it.check && it.check_when_set) a->setCheckable(*it.check != 0);
    if (it.check) a->setChecked(*it.check != 0);
    if (it.enable) a->setEnabled(*it.enable != 0);
  } else if (auto* b = qobject_cast<QToolButton*>(o)) {
    if (it.var) b->setChecked(*static_cast<int*>(it.var) != 0);
    if (it.enable) b->setEnabled(*it.enable != 0);
  }
}

void parts_closing(OpenWindow* w) {
  for (auto& c : w->controls) {
    QObject* o = c->object.data();
    if (!o) continue;
    if (c->item->kind == ItemKind::TIMER) static_cast<QTimer*>(o)->stop();
    if (c->item->kind == ItemKind::HOOK) qApp->removeEventFilter(o);
  }
}

int add_menu_item(int handle, std::string_view text, int& enable, int& check, Callback cb) {
  InsertPoint* p = find_point(handle);
  if (!p) return 0;
  Item& it = p->items.emplace_back();
  it.kind = ItemKind::MENU_ITEM;
  it.text = std::string(text);
  it.enable = &enable;
  it.check = &check;
  it.check_when_set = true;  // a flag never set shows no empty box
  it.cb = std::move(cb);
  auto c = std::make_unique<Control>();
  c->win = p->win;
  c->item = &it;
  QAction* a = make_action(p->win, c.get(), p->menu.data());
  p->menu->insertAction(p->marker.data(), a);
  c->refresh(true);
  p->controls.push_back(std::move(c));
  return 1;
}

int remove_menu_item(int handle) {
  InsertPoint* p = find_point(handle);
  if (!p || p->controls.empty()) return 0;
  Control* c = p->controls.back().get();
  unbind_control(c);
  if (QObject* a = c->object.data()) {
    p->menu->removeAction(static_cast<QAction*>(a));
    a->deleteLater();  // its callback may be the one running
  }
  // The item's record stays with the point: its callback may be the one running.
  p->removed.push_back(std::move(p->controls.back()));
  p->controls.pop_back();
  return 1;
}

// --- Open menus ------------------------------------------------------------------------

bool menu_open() {
  if (!QApplication::instance()) return false;
  return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
}

bool popup_open() { return QApplication::instance() && QApplication::activePopupWidget() != nullptr; }

}  // namespace gui
