// The builder of window descriptions: each call records an item, a
// window-wide setting or a modifier of the control added last.
#include "platform/gui_internal.h"

namespace gui {

// --- The builder ---------------------------------------------------------------

Window::Window() : d_(std::make_unique<Description>()) {}
// The unique_ptr member deletes the Description here, which takes the complete type, so the
// destructor and the moves are defined in this file.
Window::~Window() = default;
// A move hands over the Description and leaves the source with a null d_, so a moved-from window
// must be assigned to before any builder call, as each of them goes through d_.
Window::Window(Window&&) noexcept = default;
Window& Window::operator=(Window&&) noexcept = default;

namespace {
// Searches from the back and steps over items that is_control() rejects, so a modifier may follow
// its control after other calls. The reference points into d.items and lasts only until the next
// add().
Item& last_control(Window::Description& d) {
  for (auto it = d.items.rbegin(); it != d.items.rend(); ++it)
    if (is_control(it->kind)) return *it;
  // not reset: a sink for modifiers with no control to change, never read
  static Item nothing;  // a modifier before any control changes nothing
  // The sink is shared by all windows, so it is emptied at each use; otherwise pointers and
  // callbacks set by an earlier stray modifier would stay in it.
  nothing = Item{};
  return nothing;
}

// Appends an item that starts with the window's current settings and returns it for the caller to
// fill in. The reference must be used before the next add(), since push_back may move the items to
// new storage.
Item& add(Window::Description& d, ItemKind kind) {
  // Without windows nothing is built from the items: one scratch item takes
  // each in turn.
  if (registry().windowless) {
    // not reset: a sink for modifiers with no control to change, never read
    static Item scratch;
    // Emptied for each item, so no callback or pointer carries over from the one before. As
    // d.items gets nothing, last_control() finds no control in a window built this way and falls
    // back to its own sink.
    scratch = Item{};
    return scratch;
  }
  Item it;
  it.kind = kind;
  // The item takes a copy, so font(), text_size(), bold() and data_border() act only on items
  // added after them: in text("a").bold(true).text("b") only "b" is bold.
  it.font = d.font;
  it.data_border = d.data_border;
  // The base font is fixed by the first item that is_placed() accepts, and later font changes
  // leave it alone. With text_size(2) before that item and text_size(1) after it, the base size
  // stays 2.
  if (is_placed(kind) && !d.base_font_set) {
    d.base_font = d.font;
    d.base_font_set = true;
  }
  d.items.push_back(std::move(it));
  // The stored element is returned, not the local item, which has been moved from.
  return d.items.back();
}
}  // namespace

Window& Window::caption(std::string_view text) { d_->caption = std::string(text); return *this; }
Window& Window::bound_caption(TextRef var) {
  // The caption is bound by address and length, not copied, so the caller's text must outlive its
  // use by the window.
  Item& it = add(*d_, ItemKind::CAPTION);
  it.var = var.data();
  it.text_len = var.len();
  return *this;
}
Window& Window::data_border(bool on) { d_->data_border = on; return *this; }
Window& Window::background(int rgb) { d_->background = rgb; return *this; }
// The colours RGB() builds run from 0 to 16777215, so -1 cannot be mistaken for one of them.
Window& Window::background_btnface() { d_->background = -1; return *this; }
// Styles accumulate over calls: style(1).style(4) adds both bits, and no call here takes one away.
Window& Window::style(int styles) { d_->styles |= styles; return *this; }
Window& Window::position(int x, int y) {
  // The flag tells a requested position of 0, 0 from no request at all.
  d_->has_position = true;
  d_->x = x;
  d_->y = y;
  return *this;
}
// Only the address is kept, so the caller's variable has to live as long as the description is in
// use.
Window& Window::leave_open(int& control) { d_->control = &control; return *this; }
Window& Window::startup_callback(Callback cb) { d_->startup = std::move(cb); return *this; }
Window& Window::close_callback(Callback cb) { d_->close = std::move(cb); return *this; }
Window& Window::font(std::string_view family) { d_->font.family = std::string(family); return *this; }
Window& Window::text_size(double size) { d_->font.size = size; return *this; }
Window& Window::bold(bool on) { d_->font.bold = on; return *this; }

// Layout steps go into the same list as the controls, so the order of the calls is the order of
// the layout.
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
// The item kind records which type var points to. The two overloads must keep FLOAT_FIELD with
// float and DOUBLE_FIELD with double, or the variable would be accessed with the wrong size.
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
  // The picture's name also serves as the item's text, and the width stays at the item's default.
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
  // Each call moves on to a new number, which the radio buttons added afterwards take until the
  // next call; 0 means that no group has been begun.
  d_->current_radio_group = ++d_->radio_groups;
  return *this;
}
Window& Window::radio_button(std::string_view label, int& var) {
  // Buttons added without begin_radio_group() share one group: the first opens it and the rest
  // find it current.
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
  // This handle is the caller's own number, unlike those of field_handle() and
  // menu_insert_point(), which come from next_handle().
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
  // The message number travels in the item's handle field.
  it.handle = message;
  it.cb = std::move(cb);
  return *this;
}
Window& Window::menu_item(const std::vector<std::string>& path, Callback cb) {
  Item& it = add(*d_, ItemKind::MENU_ITEM);
  it.path = path;
  // The last step of the path is the item's label: {"File", "Open"} gives "Open". An empty path is
  // caught first because back() needs an element.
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
  // The caller's variable and the item get the same new number during this call, so the handle is
  // known before the window is shown. The variable is set even when the item is only the scratch
  // one.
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
  // The state is a pointer, stored without being read here, where check_box() insists on a
  // variable.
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
  // Builds the item as a toggle and then turns it into a radio button in place. add() has
  // therefore already made its base font decision for PICTURE_TOGGLE, not for PICTURE_RADIO.
  picture_toggle(released, pressed, greyed, var);
  // The toggle then went to the scratch item, and back() on an empty list would be undefined.
  if (d_->items.empty()) return *this;  // without windows
  Item& it = d_->items.back();
  it.kind = ItemKind::PICTURE_RADIO;
  it.radio_group = d_->current_radio_group;
  return *this;
}
Window& Window::slider(double& var, double lo, double hi, int width) {
  Item& it = add(*d_, ItemKind::DOUBLE_SLIDER);
  it.var = &var;
  // spin() writes the same lo and hi fields, so applied to this item it would replace the slider's
  // range.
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
// Common part of list_box() and drop_down(). The count and the selection are kept by address, so
// later changes to the caller's variables can be seen through the item; the number of lines goes
// into height.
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
  // The row count is copied here, unlike the count of list_box(), so changing the caller's number
  // afterwards has no effect on the item.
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
  // The bar's colour is kept in background, the field that control_background() sets, so that
  // modifier would overwrite it.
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
  // Boxes are not nested in the data: opening, next cell and close are marks in the flat item
  // list, and the order of the caller's calls is what pairs them.
  Item& it = add(*d_, ItemKind::BOX_OPEN);
  it.box = style;
  it.text = std::string(title);
  return *this;
}
Window& Window::next_cell() { add(*d_, ItemKind::NEXT_CELL); return *this; }
Window& Window::close_box() { add(*d_, ItemKind::BOX_CLOSE); return *this; }

// The modifiers from here on change a control already added, so they must come after it and before
// the next control.
Window& Window::read_only() { last_control(*d_).read_only = true; return *this; }
Window& Window::control_background(int rgb) { last_control(*d_).background = rgb; return *this; }
Window& Window::enabled_by(int& var) { last_control(*d_).enable = &var; return *this; }
// Replaces the callback given when the control was added: button("OK", a).callback(b) keeps only
// b. To run both, pass chain({a, b}).
Window& Window::callback(Callback cb) { last_control(*d_).cb = std::move(cb); return *this; }
Window& Window::default_button() { last_control(*d_).is_default = true; return *this; }
Window& Window::tooltip(std::string_view text) { last_control(*d_).tooltip = std::string(text); return *this; }
Window& Window::region_control(int& var) { last_control(*d_).region_control = &var; return *this; }
Window& Window::check_mark(int& var) { last_control(*d_).check = &var; return *this; }
Window& Window::toggle() { last_control(*d_).toggle = true; return *this; }
Window& Window::gang(int group) { last_control(*d_).gang = group; return *this; }
// Step and range are set together, so a second call on the same control replaces all three.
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
  // The new number overwrites any handle the item already had, such as the one passed to
  // graphics_region().
  it.handle = handle = next_handle();
  return *this;
}
Window& Window::grows() { last_control(*d_).grows = true; return *this; }

}  // namespace gui
