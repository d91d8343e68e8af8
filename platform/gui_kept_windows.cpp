// A window kept for its next opening.
//
// A modeless window of plain controls is often opened again at once with the
// very same description (the calculation window, at every analysis), and
// building and first painting its widgets costs more than many iterations of
// a large network. So the last such window to close stays built, hidden, with
// its record and bindings, and an opening with an equal description in the
// same owner shows it again. The last few are kept (an analysis shows two
// such windows in turn). Descriptions are compared whole, by their derived
// equality, so that a setting added to them can never be missed here.
#include <QWidget>

#include <algorithm>

#include "platform/gui_internal.h"

namespace gui {

namespace {

struct KeptWindow {
  std::shared_ptr<OpenWindow> w;
  std::vector<std::pair<const void*, Control*>> bound;
};
constexpr std::size_t MAX_KEPT_WINDOWS = 4;
std::vector<KeptWindow>& kept_windows() {
  // not reset: the kept windows, forgotten by gui_test::reset and when keeping is turned off
  static std::vector<KeptWindow> k;
  return k;
}
// not reset: set by SET_KEEPING, which the solver's reset list runs
bool g_keeping = true;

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

}  // namespace

bool operator==(const DescribedCallback& a, const DescribedCallback& b) {
  if (!a || !b) return !a && !b;
  const auto* fa = a.target<DescribedCallback::Plain>();
  const auto* fb = b.target<DescribedCallback::Plain>();
  return fa && fb && *fa == *fb;
}

bool can_keep(const Window::Description& d) {
  if (!g_keeping || !d.control || d.frame != 0 || d.startup || d.close) return false;
  for (const Item& it : d.items)
    if (!plain_kind(it.kind) || (it.cb && !it.cb.target<DescribedCallback::Plain>())) return false;
  return true;
}

void keep_window(const std::shared_ptr<OpenWindow>& w, std::vector<std::pair<const void*, Control*>> bound) {
  std::vector<KeptWindow>& kept = kept_windows();
  if (kept.size() == MAX_KEPT_WINDOWS) {
    if (QWidget* t = kept.front().w->top.data()) t->deleteLater();
    kept.erase(kept.begin());
  }
  kept.push_back({w, std::move(bound)});
}

void forget_kept_windows() {
  for (KeptWindow& k : kept_windows())
    if (QWidget* t = k.w->top.data()) t->deleteLater();
  kept_windows().clear();
}

std::shared_ptr<OpenWindow> kept_window_for(const Window::Description& d) {
  if (!can_keep(d)) return nullptr;
  std::vector<KeptWindow>& kept = kept_windows();
  QWidget* owner = owner_for_new_window();
  for (auto k = kept.begin(); k != kept.end(); ++k) {
    if (!k->w->top || k->w->top->parentWidget() != owner || !(k->w->d == d)) continue;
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

void set_window_keeping(bool on) {
  g_keeping = on;
  if (!on) forget_kept_windows();
}

}  // namespace gui
