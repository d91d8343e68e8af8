// Inner workings of the window layer, shared by platform/gui_*.cpp only: the
// window descriptions, the open windows and their controls, the registry of
// bound variables, and the running callback. Qt is used freely here.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gui.h"
#include "platform/gui_script.h"

class QEventLoop;
class QPainter;
class QPixmap;
class QVBoxLayout;

namespace gui {

// --- Texts and the application ------------------------------------------------

// Bytes to Qt and back, one character per byte.
QString latin1(std::string_view s);
// A text that only shows: a UTF-8 sequence among its bytes as its letter
// (platform/letters.h), every other byte as Latin-1.
QString shown_text(std::string_view s);
std::string bytes_of(const QString& s);
// "&" access keys taken out, for matching texts.
std::string without_ampersands(std::string_view s);

// Creates the application on first use (tests have no main of their own).
void ensure_application();
// True on the offscreen platform, where no human can answer a window.
bool unattended();
void note_problem(const std::string& what);

// The font of a description: family ("" = the layer's own), size factor, bold.
struct FontSpec {
  std::string family;
  double size = 1.0;
  bool bold = false;
  bool operator==(const FontSpec&) const = default;
};
QFont make_font(const FontSpec& f);
QColor colour_of(int rgb);
int rgb_of(QColor c);

// --- Descriptions -------------------------------------------------------------

enum class ItemKind {
  // placed in the window's layout
  TEXT, ICON, TEXT_FIELD, FLOAT_FIELD, DOUBLE_FIELD, INT_FIELD, BUTTON, CHECK_BOX, RADIO, REGION,
  PICTURE_TOGGLE, PICTURE_RADIO, DOUBLE_SLIDER, FLOAT_SLIDER, LIST_BOX, DROP_DOWN, LIST_VIEW, TEXT_BOX,
  DOUBLE_PROGRESS, FLOAT_PROGRESS, COLOUR_BOX, FRAME, PICTURE,
  // layout
  NEW_LINE, FORM_FEED, CENTRE, RIGHT_JUSTIFY, TAB, AT, BOX_OPEN, NEXT_CELL, BOX_CLOSE,
  // parts of the window outside its layout
  MENU_ITEM, MENU_SEPARATOR, MENU_INSERT, TOOL_BUTTON, TOOL_GAP, ACCELERATOR, TIMER, HOOK, CAPTION,
};

// A callback held by a description. Two are equal when both are empty or
// both the same plain function; callbacks of any other kind cannot be told
// apart and are never equal, not even to themselves.
struct DescribedCallback : Callback {
  using Plain = int (*)();
  DescribedCallback() = default;
  DescribedCallback(Callback cb) : Callback(std::move(cb)) {}  // NOLINT: as a Callback
};
bool operator==(const DescribedCallback& a, const DescribedCallback& b);

struct Item {
  ItemKind kind = ItemKind::TEXT;
  std::string text;
  void* var = nullptr;
  std::size_t text_len = 0;  // length of a bound Text
  int width = 0;
  bool read_only = false;
  bool is_default = false;
  int background = -1;
  int* enable = nullptr;
  DescribedCallback cb;
  std::string tooltip;
  double col = 0.0, row = 0.0;
  int radio_group = 0;
  Icon icon = Icon::EXCLAMATION;
  FontSpec font;
  int height = 0;              // pixels, of a region; lines, of a list
  int handle = 0;              // of a region, frame or insertion point; message of a hook
  int* region_control = nullptr;
  std::string pictures[3];     // released, pressed, greyed
  std::vector<std::string> path;  // of a menu item
  int* check = nullptr;        // menu check mark
  bool check_when_set = false; // a check box only while the flag is set (items added at run time)
  bool toggle = false;
  int gang = 0;
  bool has_spin = false;
  double step = 0.0, lo = 0.0, hi = 0.0;  // spin, slider
  TextList list;
  int* count = nullptr;        // list entries
  int* selected = nullptr;     // list choice, list view selection flags
  int rows = 0;                // of a list view
  int* handle_out = nullptr;   // field handle
  bool grows = false;
  bool data_border = true;
  BoxStyle box = BoxStyle::NO_BORDER;
  double seconds = 0.0;        // of a timer
  bool operator==(const Item&) const = default;
};

// Kinds that take a place in the window's layout, and kinds that modifiers act on.
bool is_placed(ItemKind k);
bool is_control(ItemKind k);

}  // namespace gui

struct gui::Window::Description {
  std::string caption;
  int background = -1;
  int styles = 0;
  bool has_position = false;
  int x = 0, y = 0;
  int* control = nullptr;
  gui::DescribedCallback startup, close;
  FontSpec font;        // the font in force while building
  bool data_border = true;
  FontSpec base_font;   // the font of the first control: the unit of widths and cells
  bool base_font_set = false;
  std::string icon_picture;
  int frame = 0;          // shown inside this frame of another window
  std::vector<Item> items;
  int radio_groups = 0;
  int current_radio_group = 0;
  // Whole descriptions compare equal when every setting and item does.
  bool operator==(const Description&) const = default;
};

namespace gui {

struct OpenWindow;

// One control of an open window: a widget bound to a variable, refreshed on request.
struct Control {
  OpenWindow* win = nullptr;
  Item* item = nullptr;
  QPointer<QWidget> widget;
  QPointer<QObject> object;  // the action, shortcut or timer of parts outside the layout
  int number = 0;        // button number, field number, list number, slider number
  bool running = false;  // a timer tick in progress
  bool dirty = false;    // a field typed into since its callback last ran
  void refresh(bool force);
  void store_from_widget();
  bool is_field() const;
};

}  // namespace gui

// The record of an open (or closed) window; test handles hold it too.
struct gui_test::WindowState {
  gui::Window::Description d;
  QPointer<QWidget> top;
  std::vector<std::unique_ptr<gui::Control>> controls;
  bool open = false;
  bool modal = false;
  bool closing = false;   // inside the close sequence
  int result = 0;
  QEventLoop* loop = nullptr;
  QPointer<QWidget> content;
  QPointer<QWidget> menubar;
  QPointer<QWidget> toolbar;
};

namespace gui {

struct InsertPoint;

// The record of a window, shared by the registry while the window is open and
// by whoever works it for as long as they run (a callback, a test handle).
struct OpenWindow : gui_test::WindowState, std::enable_shared_from_this<OpenWindow> {
  // The menu's insertion points, with the items added there: they live as
  // long as the record, since an item's callback may close the window.
  std::vector<std::shared_ptr<InsertPoint>> insert_points;
};

// A window as its signals, timers, event filters and widgets know it: they
// may run after it closed and its record went, so they hold it only weakly.
using WindowRef = std::weak_ptr<OpenWindow>;
inline WindowRef ref_of(OpenWindow* w) { return w->weak_from_this(); }
// The record while the window is still open (held by the caller as long as
// it keeps the result), null once it closed.
std::shared_ptr<OpenWindow> while_open(const WindowRef& w);

// --- Registry -------------------------------------------------------------------

struct PendingAnswer {
  std::string caption;
  std::function<void(gui_test::Window&)> fn;
};

// A graphics region of an open window. Its widget holds it too: the widget
// may be drawn after the region went with its window.
struct Region {
  int handle = 0;
  std::uint64_t serial = 0;  // of this region alone: kept pixels name it
  QImage image;
  int width = 0, height = 0;  // of the image, which keeps its size
  // The painter left open on the image between drawing calls (opening one
  // costs more than drawing a line); finish_drawing ends it before the image
  // is read, shown or written any other way.
  std::unique_ptr<QPainter> painter;
  // The image's pixels while the painter is open (rows painted_stride apart).
  QRgb* painted = nullptr;
  qsizetype painted_stride = 0;
  // Thin lines in one opaque colour in normal mode, not yet drawn: each sets
  // its pixels to that colour, so drawn together in one painter call, or
  // with other pixels of that colour set before them, they give the same
  // picture as one by one.
  std::vector<QLine> batch_lines;
  QRgb batch_rgb = 0;
  bool update_pending = false;  // the widget was asked to repaint and has not yet
  QPointer<QWidget> widget;
  OpenWindow* win = nullptr;  // while the region is registered
  WindowRef owner;
  Item* item = nullptr;
  int mouse_x = 0, mouse_y = 0, mouse_flags = 0;
};

// The pen shared by all graphics objects.
struct Pen {
  int width = 1;
  int mode = 0;
  int font = 101;
  double size = 1.0;
  double rotation = 0.0;
};

struct PrinterAnswer {
  std::string pdf;  // "" = cancel
  int first = 0, last = 0;
  bool discard = false;  // the job opens and prints nothing
  double margin_mm = 0.0;  // the margins typed in the dialog; negative: the printer's own
};

struct Registry {
  bool windowless = false;  // gui_test::set_windowless
  std::vector<std::shared_ptr<OpenWindow>> open;  // in opening order
  std::unordered_multimap<const void*, Control*> bound;
  std::deque<PendingAnswer> answers;
  std::deque<std::pair<std::string, std::string>> file_answers;
  std::deque<PrinterAnswer> printer_answers;
  std::vector<std::string> problems;
  std::vector<std::string> captions;
  std::string reason;  // of the running callback
  int callback_depth = 0;  // callbacks running, one inside another
  void (*after_callback)(const char*) = nullptr;
  std::string current_menu_item;
  std::vector<std::string> opened_documents;
  bool refuse_documents = false;
  bool system_launcher = false;  // gui_test::use_system_launcher
  bool close_boxes_quietly = false;  // gui_test::close_boxes_quietly
  int message_wparam = 0;
  // The window system's frame round a window, as last seen on one (none yet: 0).
  int frame_width = 0, frame_height = 0;
  bool frame_of_tool_window = true;
  std::vector<std::shared_ptr<Region>> regions;
  int current_object = 0;           // handle selected for drawing
  // Whose mouse callback runs; held, since that callback may close the
  // region's window while an outer region's callback waits for it.
  std::shared_ptr<Region> event_region;
  Pen pen;
};
// The registry (which lives to the end, as the windows do); inline, since
// every line and pixel drawn asks for it.
inline Registry& registry() {
  // not reset: the toolkit's state for the process; gui_test::reset empties what a test leaves in it
  static Registry* r = new Registry;
  return *r;
}

std::shared_ptr<OpenWindow> find_open(const OpenWindow* w);

// Runs a callback of window w with the given reason and acts on its result:
// 0 closes the window (show() then returns closing_number), other values
// refresh its controls. Returns the callback's result (1 for an empty one).
int run_callback(OpenWindow* w, const Callback& cb, const char* reason, int closing_number);
// Consults the close callback (with the reason "CLOSE"): true when it lets
// the window close; the window is refreshed when it does not.
bool may_close(OpenWindow* w);
// The close sequence: consults the close callback, then closes.
void request_close(OpenWindow* w, int result);
// Closes at once without consulting the close callback.
void close_now(OpenWindow* w, int result);
void refresh_window(OpenWindow* w, bool force);
// Windows kept for their next opening (platform/gui_kept_windows.cpp):
// whether a window of this description is kept when it closes; keeping the
// closed window W with its bindings; the kept window that an opening with
// description D shows again (bound once more), or null; letting them all go.
bool can_keep(const Window::Description& d);
void keep_window(const std::shared_ptr<OpenWindow>& w, std::vector<std::pair<const void*, Control*>> bound);
std::shared_ptr<OpenWindow> kept_window_for(const Window::Description& d);
void forget_kept_windows();

// Building a window's widgets from its description (platform/gui_layout.cpp);
// the margin round the controls; the window that new windows belong to.
constexpr int LAYOUT_MARGIN = 8;
void build_widgets(OpenWindow* w);
QWidget* owner_for_new_window();
void set_background(QWidget* w, QPalette::ColorRole role, int rgb);
// The widgets of controls by their kind, sized in SIZE (cw: the width of a
// character cell): fields (PLACED receives what takes the place when a box
// holds the field), and texts, icons, pictures, buttons, check boxes and
// radio buttons.
QWidget* make_field(OpenWindow* w, Control* c, QWidget* parent, const QFont& font, int cw, QSize& size,
                    QWidget*& placed);
QWidget* make_button(OpenWindow* w, Control* c, QWidget* parent, const QFont& font, int cw, QSize& size);
// Presses a button of an open window as a click does.
void press_button(Control* c);
// Runs the callbacks of fields typed into since they last ran.
void finish_editing(OpenWindow* w);

// Parts of other files: pictures; menus, toolbar, accelerators, timers and
// hooks (built into the window's top); lists, text boxes and the other
// controls; frames for windows inside others.
QPixmap picture(const std::string& name, int size_hint = 24);
void build_window_parts(OpenWindow* w, QVBoxLayout* vbox);
// Stops what could still run for a closing window before its widgets go:
// its timers and its wheel hook.
void parts_closing(OpenWindow* w);
void run_menu_action(Control* c);
void run_tool_button(Control* c);
void fire_timer(Control* c);
QWidget* make_other_control(OpenWindow* w, Control* c, QWidget* parent, QSize& size, int cell_width,
                            int line_height);
void refresh_other(Control* c, bool force);
void refresh_part(Control* c);
// The text of a field (edit field or text box), and putting one in as typed.
QString field_text(Control* c);
void put_field_text(Control* c, const QString& text);
// Registers a control as one that shows var.
void bind_variable(Control* c, const void* var);
QWidget* frame_widget(int frame_id);
int next_handle();

// Graphics regions of the windows: the widget of a region control, and the
// regions' part in refresh and closing.
QWidget* make_region(OpenWindow* w, Control* c, QWidget* parent);
Region* find_region(int handle);
// Ends the painter left open on R's image, so that the image holds every
// drawing call so far.
void finish_drawing(Region& r);
void regions_closing(OpenWindow* w);
// Windows holding a region whose control variable is var and >= 0.
std::vector<std::shared_ptr<OpenWindow>> windows_closed_by_region_control(const void* var);
// The printer's painter when the printer of this handle is open, else null.
QPainter* printer_painter(int handle);
// True while the printer of this handle is open and prints nothing.
bool printer_discards(int handle);
// What the drawing goes to is looked up again: the current object, a
// region, the printer job or the pen changed.
void drawing_target_changed();

}  // namespace gui
