// Open windows: the bound variables and their refresh, callbacks and their
// results, modal loops and modeless windows, and the close sequence.
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "platform/gui_internal.h"

namespace gui {

bool is_placed(ItemKind k) { return k < ItemKind::NEW_LINE; }

bool is_control(ItemKind k) { return is_placed(k) || k >= ItemKind::MENU_ITEM; }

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
  ++reg.callback_depth;
  int r = cb ? cb() : 1;
  --reg.callback_depth;
  reg.reason = saved;
  if (keep->open) {
    if (r == 0)
      request_close(w, closing_number);
    else
      refresh_window(w, false);
  }
  if (reg.callback_depth == 0 && reg.after_callback) reg.after_callback(reason);
  return r;
}

void set_after_callback(void (*after)(const char* reason)) { registry().after_callback = after; }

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

namespace {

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

// A dialog opens with the focus in its first box that takes input, so that
// what is typed at once goes there; without one the toolkit's choice stays.
void focus_first_input(OpenWindow* w) {
  for (auto& c : w->controls) {
    QWidget* widget = c->widget.data();
    if (!c->is_field() || c->item->read_only || !widget || !widget->isEnabled() ||
        !widget->isVisibleTo(w->top.data()) || widget->focusPolicy() == Qt::NoFocus)
      continue;
    // Its text selected, as Tab leaves it: what is typed replaces the value.
    if (auto* le = qobject_cast<QLineEdit*>(widget)) le->selectAll();
    widget->setFocus(Qt::TabFocusReason);
    return;
  }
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
  width = right + LAYOUT_MARGIN + reg.frame_width;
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
  focus_first_input(w.get());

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
      // A run without a user closes every box at once; only one that has no
      // default button to stand for the user's choice is worth a word.
      const bool has_default = std::any_of(sp->d.items.begin(), sp->d.items.end(), [](const Item& it) {
        return it.kind == ItemKind::BUTTON && it.is_default;
      });
      if (!(registry().close_boxes_quietly && has_default))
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
