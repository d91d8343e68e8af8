// The program's window layer: windows built from descriptions, callbacks,
// control refresh, message boxes, file dialogs and the message loop. Plain C++
// only; Qt stays behind this header (platform/gui_*.cpp).
//
// How a window is made
//   A window is described by calls on a gui::Window, in the order its parts
//   appear, and opened with show():
//
//     Text<80> title = TITLE;
//     int r = gui::Window()
//                 .caption("Title").background_btnface()
//                 .text("Title ").text_field(title, 40).control_background(gui::WHITE)
//                 .new_line().centre()
//                 .button("OK").default_button().button("Cancel")
//                 .show();            // 1 = OK, 2 = Cancel, 0 = close box
//
//   Window-wide settings (caption, background, style, font, position, timers,
//   start-up and close callbacks, leave_open) may come anywhere. Controls are
//   laid out left to right in the order given; layout calls (new_line,
//   form_feed, centre, right_justify, tab, at) move the place where the next
//   control goes. Modifiers (read_only, control_background, enabled_by,
//   callback, default_button, tooltip, ...) act on the control added last.
//
// Variables bound to controls
//   Fields show the variable's value when the window opens and write typed
//   values back into it at once (a number only when what is typed reads as a
//   number). window_update(var) shows the variable's current value again in
//   every open window. Bound variables must outlive the window: globals for
//   windows left open (leave_open), anything for a modal window.
//
// Callbacks
//   int() functions without arguments (plain functions or lambdas). The result
//   tells the layer what to do with the window that owns the control: 0 closes
//   it, any other value keeps it open and shows all its bound values again.
//   chain(f, g, ...) runs callbacks in turn and stops at the first 0.
//
// Modal and modeless windows
//   show() on a window without leave_open runs a nested message loop until the
//   window closes and returns the number of the button that closed it: buttons
//   are numbered 1, 2, ... in the order they were added (every button counts,
//   also those with callbacks). 0 means closed otherwise (the close box, a
//   control other than a button whose callback returned 0, window_update of its
//   control variable). A button without callback closes the window.
//   show() on a window with leave_open(control) returns 0 at once and the
//   window stays open; control is -1 while it is open and 0 once it closed.
//   Setting control to 0 (or any value >= 0) and calling window_update(control)
//   closes it.
//
// Texts
//   All texts pass as bytes, one character per byte (Latin-1), so every byte of
//   a Text<N> survives a round trip through a field the user may type into.
//   What only shows (captions, fixed texts, menu items, message boxes, fields
//   and text boxes that are read-only, text drawn on a region or the printer)
//   shows a UTF-8 sequence among the bytes as its one letter: a file name's
//   letters (platform/letters.h). In button and menu texts "&" marks the
//   access key.
//
// Tests
//   platform/gui_script.h answers windows and works their controls on the
//   offscreen platform.
//
// Sizes
//   Widths of fields and buttons are in characters of the window's font;
//   positions given to at() are (column, row) in character cells of the
//   window's font, measured from the window's top-left corner (fractions
//   allowed). Text size 1.0 is the normal size of the layer's font.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/arrays.h"
#include "platform/text.h"

namespace gui {

using Callback = std::function<int()>;

// Runs the callbacks in turn; stops at (and returns) the first 0, otherwise
// returns the last result. Empty callbacks are skipped.
Callback chain(std::vector<Callback> callbacks);

// Called after every outermost callback has returned (a menu item, a button,
// a timer tick, a mouse event; not those run inside another callback, as in a
// dialog it opened), with that callback's reason. One at a time; nullptr
// turns it off.
void set_after_callback(void (*after)(const char* reason));

// Colour values: r + 256 g + 65536 b, each component 0..255.
int RGB(int r, int g, int b);
constexpr int WHITE = 0xFFFFFF;
constexpr int BLACK = 0;

// Window styles for Window::style(), combined with |.
enum WindowStyle : int {
  NO_MAXMINBOX = 1,   // no minimise or maximise box
  NO_SYSMENU = 2,     // no system menu and no close box
  TOOL_WINDOW = 4,    // a small-caption tool window
  ALWAYS_ON_TOP = 8,
  RESIZABLE = 16,     // the user may resize it (windows are fixed-size otherwise)
  NO_FRAME = 32,      // no frame round the client area (the caption stays)
};

// Icons placed by Window::icon().
enum class Icon { EXCLAMATION, INFORMATION, QUESTION, STOP };

// Box styles for Window::open_box(). A STATUS box is the window's status
// line: docked along the bottom edge, its cells side by side.
enum class BoxStyle { NO_BORDER, SUNKEN, RAISED, LINE, STATUS };

// A list of fixed-length texts for list boxes and list views: the first
// entry, the length of each, and how many there are room for. Made from a
// table of texts: TextList(DEFAULT_DIA) or TextList(&LINES(0), 201).
struct TextList {
  char* first = nullptr;
  std::size_t length = 0;
  int capacity = 0;
  TextList() = default;
  template <std::size_t N>
  TextList(Text<N>* p, int n) : first(p->data()), length(N), capacity(n) {}
  template <std::size_t N, long K, long LO>
  TextList(Array<Text<N>, K, LO>& a) : first(a.data()->data()), length(N), capacity(static_cast<int>(K)) {}  // NOLINT
  bool operator==(const TextList&) const = default;
};

// Pictures for toolbar buttons, picture toggles, window icons and picture
// controls, known by name. A name never registered shows as a grey square with its first letters.
void register_picture_xpm(std::string_view name, const char* const* xpm);
// From an image file (PNG, BMP, XPM, JPEG); false when it cannot be read.
bool register_picture_file(std::string_view name, std::string_view path);

class Window {
 public:
  Window();
  ~Window();
  Window(Window&&) noexcept;
  Window& operator=(Window&&) noexcept;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // --- Window-wide settings --------------------------------------------------
  Window& caption(std::string_view text);
  // A caption that shows a variable: window_update(var) shows its new value.
  Window& bound_caption(TextRef var);
  Window& background(int rgb);
  Window& background_btnface();   // the face colour of dialog buttons
  Window& style(int styles);      // WindowStyle flags
  Window& position(int x, int y); // screen position of the window's top-left corner, pixels
  // Keeps the window open after show() (modeless); control is set to -1.
  Window& leave_open(int& control);
  // Instead of show(): the size the window would take on the screen, frame
  // included (across, that of its placed controls with their margins),
  // measured on the toolkit's own parts without showing it. The description
  // is used up.
  void measure(int& width, int& height);
  // Runs once when the window first shows.
  Window& startup_callback(Callback cb);
  // Consulted before the window closes, whatever asked for the close (close
  // box, a callback result 0, a button without callback): a result other than
  // 0 keeps the window open. (A close through the control variable of
  // leave_open or of a region does not ask.)
  Window& close_callback(Callback cb);
  // The picture shown in the caption bar.
  Window& window_icon(std::string_view picture);
  // Opens the window inside the frame of another open window (see frame())
  // instead of on its own; such a window has no caption bar and is meant to be
  // left open and closed through its control variable.
  Window& inside_frame(int frame_id);
  // A timer: cb runs every `seconds` while the window is open (a tick that
  // comes while the previous one still runs is skipped).
  Window& timer(double seconds, Callback cb);
  // A hook on a window message. Only the mouse wheel, message 522, is
  // delivered: cb runs for every wheel turn over the window, and
  // clearwin_info("MESSAGE_WPARAM") is then the turn in its high 16 bits
  // (a signed multiple of 120 per notch, positive away from the user) and the
  // MouseFlags of the keys and buttons held in its low 16 bits.
  Window& message_hook(int message, Callback cb);

  // --- Menus (a menu bar at the top of the window) ---------------------------
  // An item at the end of its menu: path is the menu bar entry, any submenus,
  // and the item's text ({"&File", "Export", "Screen image (.jpg)"}); a path of
  // one text is an item of the bar itself. Modifiers: check_mark, toggle,
  // enabled_by.
  Window& menu_item(const std::vector<std::string>& path, Callback cb);
  Window& menu_separator(const std::vector<std::string>& menu);
  // A place at the end of a menu (as it stands now) where items are added
  // while the program runs (add_menu_item); handle receives its number at once.
  Window& menu_insert_point(const std::vector<std::string>& menu, int& handle);

  // --- Toolbar (a row of picture buttons under the menu bar) ------------------
  // A button with its pictures when released, pressed and greyed. With a state
  // variable the button stays down while the variable is not 0; a press first
  // flips the variable and then runs cb. Without one (nullptr) it is a plain
  // push button. Modifiers: gang, enabled_by.
  Window& toolbar_button(std::string_view tooltip, std::string_view released, std::string_view pressed,
                         std::string_view greyed, int* state, Callback cb = {});
  // A fixed gap in the toolbar, showing its picture (or blank).
  Window& toolbar_gap(std::string_view picture = {});

  // A keyboard accelerator of the window: "Alt+D", "Alt+Shift+Z", "Ctrl+S",
  // "Esc", "F1". Letter case does not matter; a second registration of the
  // same keys is ignored.
  Window& accelerator(std::string_view keys, Callback cb);

  // --- Font of the controls that follow --------------------------------------
  // Windows font names are mapped to the nearest free font ("Arial" to
  // Liberation Sans, "Courier New" to Liberation Mono).
  Window& font(std::string_view family);
  Window& text_size(double size);  // 1.0 = normal size
  Window& bold(bool on = true);
  // Whether the fields that follow have a frame (they have one unless turned off).
  Window& data_border(bool on);

  // --- Layout ----------------------------------------------------------------
  Window& new_line();       // the next control starts a new line
  Window& form_feed();      // the next control starts below everything so far, at the left margin
  Window& centre();         // the rest of the current line is centred in the window
  Window& right_justify();  // the rest of the current line is pushed to the window's right edge
  Window& tab();            // to the next tab stop (every 8 characters)
  Window& at(double column, double row);  // the next control at this character cell

  // --- Controls ----------------------------------------------------------------
  Window& text(std::string_view label);  // fixed text; blanks are kept
  Window& icon(Icon which);
  // Edit fields, width in characters. A text field takes at most the length of
  // its Text; a typed text is blank-padded into it.
  Window& text_field(TextRef var, int width);
  Window& real_field(float& var, int width);
  Window& real_field(double& var, int width);
  Window& int_field(int& var, int width);
  // Push button; width in characters (0 = as wide as its text).
  Window& button(std::string_view label, Callback cb = {}, int width = 0);
  // A push button showing a registered picture at its own size instead of a
  // text; numbered with the other buttons, and known to the test support by
  // the picture's name.
  Window& picture_button(std::string_view picture, Callback cb = {});
  // Check box bound to an integer (1 ticked, 0 not).
  Window& check_box(std::string_view label, int& var);
  // Radio buttons bound to one integer each; the radio buttons that follow
  // begin_radio_group() form one group in which setting one clears the others.
  Window& begin_radio_group();
  Window& radio_button(std::string_view label, int& var);
  // Picture toggles, bound to an integer (1 down, 0 up), showing the released,
  // pressed and greyed pictures; not counted as buttons. picture_radio joins
  // the current radio group: pressing one sets it and clears the others.
  Window& picture_toggle(std::string_view released, std::string_view pressed, std::string_view greyed, int& var);
  Window& picture_radio(std::string_view released, std::string_view pressed, std::string_view greyed, int& var);
  // A registered picture shown as it is, at its own size in pixels.
  Window& picture(std::string_view name);
  // A horizontal slider over lo..hi, width in characters.
  Window& slider(double& var, double lo, double hi, int width);
  Window& slider(float& var, double lo, double hi, int width);
  // A list box of `lines` lines showing entries 1..count of items; selected is
  // the chosen line (1-based, 0 for none). A drop-down list is the same shut.
  Window& list_box(TextList items, int& count, int& selected, int width, int lines);
  Window& drop_down(TextList items, int& count, int& selected, int width, int lines);
  // A list view in report form, width x height pixels. lines holds the header
  // (entry 0) and the rows (entries 1..rows); each line is fields written as
  // "|" and the field's text. A header field is "Title_width" with the
  // column's width in pixels, "+" before the width right-aligning the column
  // ("Flow m3/hr_+70"). selection[i-1] is 1 for a chosen row i (single
  // choice, whole rows). The callback runs when the choice changes or a row
  // is double-clicked.
  Window& list_view(TextList lines, int rows, int* selection, int width, int height);
  // A text box of columns x rows characters with scroll bars, bound to a
  // string (lines separated by "\n"); read_only() for a viewer.
  Window& text_box(std::string& var, int columns, int rows);
  // A bar filled from the left by fraction (0..1) of its width, in colour.
  Window& progress_bar(double& fraction, int width, int colour);
  Window& progress_bar(float& fraction, int width, int colour);
  // A square of one character cell filled with the colour held in var.
  Window& colour_box(int& var);
  // A frame of width x height pixels in which windows opened inside_frame(id) show.
  Window& frame(int width, int height, int frame_id);
  // Boxes: the controls between open_box and close_box sit in one box, laid
  // out from the box's top-left corner; next_cell starts the next cell of the
  // box, to the right of the one before. A title makes it a group box.
  Window& open_box(BoxStyle style, std::string_view title = {});
  Window& next_cell();
  Window& close_box();
  // A graphics region of width x height pixels with a white background (see
  // "Graphics regions" below), known to the drawing routines by handle. Every
  // mouse event in it runs cb. A region belongs to its window and goes when
  // the window closes.
  Window& graphics_region(int width, int height, int handle, Callback cb = {});

  // --- Modifiers of the control added last -----------------------------------
  Window& read_only();
  Window& control_background(int rgb);
  // The control is enabled while var is not 0 (greyed while it is 0).
  Window& enabled_by(int& var);
  // The control's callback: a button runs it when pressed, a field when
  // editing ends (Enter or focus leaving), a check box or radio button when it
  // changes.
  Window& callback(Callback cb);
  // The button runs when Enter is pressed anywhere in the window.
  Window& default_button();
  Window& tooltip(std::string_view text);
  // The control variable of a graphics region: when window_update(var) finds
  // var >= 0 the window that holds the region closes; var = 1 once that
  // window has closed (whatever closed it). The layer leaves var alone while
  // the window is open: the program marks an open region itself (-1).
  Window& region_control(int& var);
  // Menu items: a check mark shown while var is not 0. With toggle() the
  // layer flips var when the item is chosen, before the callback runs.
  Window& check_mark(int& var);
  Window& toggle();
  // Toolbar buttons of one gang release each other: pressing one down sets
  // the state variables of the others to 0.
  Window& gang(int group);
  // A number field's spin arrows: each step adds or takes step, kept in lo..hi.
  Window& spin(double step, double lo, double hi);
  // The text field receives a handle for set_text_colour().
  Window& field_handle(int& handle);
  // The control grows with the window (a RESIZABLE window's text box or list view).
  Window& grows();

  // Opens the window (see the head of this file). A Window is used once.
  int show();

  struct Description;

 private:
  std::unique_ptr<Description> d_;
};

// Shows the controls bound to the variable again in every open window; a
// modeless window whose control variable it is closes when the value is >= 0.
// A refresh of a variable that no open window shows does nothing.
void window_update_address(const void* var);
template <typename T>
void window_update(const T& var) {
  window_update_address(static_cast<const void*>(&var));
}
template <typename T, long N, long LO>
void window_update(const Array<T, N, LO>& table) {
  window_update_address(static_cast<const void*>(table.data()));
}

// Menu items added while the program runs, at an insertion point of an open
// window's menu, after the items added there before; enabled while enable is
// not 0, checked while check is not 0. remove_menu_item takes away the item
// added there last. Both return 1 when done, 0 when the point is not in an
// open window or holds no item. While an item's callback runs,
// clearwin_string("CURRENT_MENU_ITEM") is its text as given.
int add_menu_item(int handle, std::string_view text, int& enable, int& check, Callback cb);
int remove_menu_item(int handle);

// The text colour of a field with a handle (field_handle); black by default.
void set_text_colour(int handle, int colour);

// The screen: its size in pixels, the work area (the screen less task bars;
// right and bottom are the first pixel past it), and the height in pixels of
// the layer's normal font.
void screen_size(int& width, int& height);
void work_area(int& left, int& top, int& right, int& bottom);
int system_font_height();

// Opens a document with the viewer the system associates with it, without a
// shell and without waiting; 1 when handed on, 0 when it could not be. The
// desktop's launcher runs on its own: when it ends with a failure (it found
// no viewer for the document), FAILED is called later from the event loop.
int open_document(std::string_view path, std::function<void()> failed = {});

// Whether a modeless window that closes is kept built for its next opening
// with the same description (on by default; it saves building the window
// again). Off, no closed window is kept nor shown again: every opening builds
// its window afresh.
void set_window_keeping(bool on);

// Processes pending messages once and returns (lets a long computation keep
// its windows alive and its buttons working).
void yield_program_control();

// True while a menu is pulled down (from a menu bar, or a pop-up menu): the
// user is choosing, and a window shown now would close it.
bool menu_open();
// True while any pop-up is shown: a menu, a combo box's list, a completer's
// list. The user is choosing, and a window shown now would close it.
bool popup_open();

// A modal message box: the caption, the message (lines separated by "\n"),
// the icon, then centred buttons (the first is the default). Returns the
// number of the button pressed, 0 when closed otherwise.
int message_box(std::string_view caption, std::string_view message,
                const std::vector<std::string>& buttons = {"OK"}, Icon icon = Icon::EXCLAMATION);

// File dialogs. file holds the preset name and receives the chosen path, or
// blanks when the user cancels. Blanks at the end of the chosen path are
// dropped; a path longer than file is refused (reported to the user, and
// file blanked) rather than cut. Returns true when a file was chosen.
struct FileFilter {
  std::string name;     // "Velmor files"
  std::string pattern;  // "*.vlm"
};
bool open_file_dialog(std::string_view title, TextRef file, const std::vector<FileFilter>& filters,
                      bool must_exist = true, std::string_view folder = {});
bool save_file_dialog(std::string_view title, TextRef file, const std::vector<FileFilter>& filters,
                      std::string_view folder = {});
// A file name as a window shows it, from the name's own bytes decoded in the
// file system's encoding (UTF-8 on Linux): its letters as UTF-8, each byte
// that is no letter there as U+FFFD (the replacement character, a visible
// stand-in), at most MOST bytes, never a character cut. Every place that
// shows a name shows it through this.
std::string shown_file_name(std::string_view path_bytes, std::size_t most = std::string::npos);
// The name's own bytes with every letter upper-cased ("x-\xC3\xBC.vlm" gives
// "X-\xC3\x9C.VLM", a sharp s gives SS), a byte that is no letter kept as it
// is, at most MOST bytes, never a character cut: the name as the files the
// program writes beside the network hold it.
std::string upper_case_file_name(std::string_view path_bytes, std::size_t most);

// --- Graphics regions and the printer ------------------------------------------
//
// Drawing goes to the current graphics object: the region or printer whose
// handle select_graphics_object() named last. A handle may be selected before
// its region exists (while its window is being built); drawing to a handle
// without a region does nothing. Coordinates are pixels, x to the right and y
// down from the top-left pixel (0, 0). Colours are RGB() values. Drawing shows
// at once; nothing waits for a repaint.
//
// The pen (line width, write mode, text attributes) is one for all objects and
// stays as last set.
//
// Mouse input of a region: every press, release and move runs the region's
// callback, with the callback reason "MOUSE_LEFT_CLICK", "MOUSE_RIGHT_CLICK",
// "MOUSE_MIDDLE_CLICK", "MOUSE_LEFT_RELEASE", "MOUSE_RIGHT_RELEASE",
// "MOUSE_MIDDLE_RELEASE" or "MOUSE_MOVE" (the second press of a double click is
// another click). clearwin_info("GRAPHICS_MOUSE_X"), ("GRAPHICS_MOUSE_Y") give
// the pixel of the event (kept inside the region) and ("GRAPHICS_MOUSE_FLAGS")
// the flag word: MOUSE_LEFT + MOUSE_RIGHT + MOUSE_MIDDLE for the buttons held
// after the event (so a release no longer holds its button), + MOUSE_SHIFT +
// MOUSE_CONTROL for the keys held. Inside a region's callback they describe
// that region's event, elsewhere the last event of the current object.

enum MouseFlags : int { MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_SHIFT = 4, MOUSE_CONTROL = 8, MOUSE_MIDDLE = 16 };

// Makes handle the current graphics object; 1 when a region or the open
// printer has that handle now, 0 otherwise (the selection holds either way).
int select_graphics_object(int handle);
// A line with both its end pixels.
void draw_line(int x1, int y1, int x2, int y2, int colour);
void set_device_pixel(int x, int y, int colour);
// draw_line, then set_device_pixel of its end (x2, y2): a step of the pen.
void draw_line_with_end(int x1, int y1, int x2, int y2, int colour);
// A run of N pen steps in one colour to (X[k], Y[k]): DRAW[k] 0 moves the
// pen there, any other value is draw_line_with_end from the pen to there;
// the first step should be a move. The same pixels as the
// calls one by one, the current object looked up once for the run. When
// PIXELS is given and every step could be kept (see below), what the run
// set is left in it (for replay_pixels only) and the region's serial is
// returned; otherwise 0.
std::uint64_t draw_pen_steps(const int* x, const int* y, const int* draw, int n, int colour,
                             std::vector<std::int32_t>* pixels);
// Sets the N values of PIXELS of an earlier draw_pen_steps to COLOUR, as the run drew
// them, when the current object is still the region of that SERIAL and takes
// thin normal-mode lines; false (nothing drawn) otherwise. Serials are never
// reused, so a region that went does not match the one that took its handle.
bool replay_pixels(std::uint64_t serial, const std::int32_t* pixels, std::size_t n, int colour);
// The pixel's colour on the current region (0 elsewhere).
int get_device_pixel(int x, int y);
// Filled and outlined rectangles between two corner pixels, both included.
void fill_rectangle(int x1, int y1, int x2, int y2, int colour);
void rectangle(int x1, int y1, int x2, int y2, int colour);
// Polygons: a definition of n vertices (pixels) gets a handle; filling covers
// the inside and the edges. Error codes: 0 done, 1 no such polygon or no vertex.
void create_polygon(const std::int16_t* x, const std::int16_t* y, int n, int& handle, int& error);
void create_polygon(const int* x, const int* y, int n, int& handle, int& error);
void fill_polygon(int handle, int colour, int& error);
// The polygon through the N points filled as create_polygon, fill_polygon
// and delete_polygon_definition fill it, without a handle.
void fill_polygon_points(const int* x, const int* y, int n, int colour);
// Whether small polygons filled on a region take the pixels the painter set
// for the same polygon before (measured once per shape) instead of the
// painter: the same pixels either way. On unless turned off.
void keep_polygon_shapes(bool on);
// The polygons looked for among the kept shapes so far: none are while
// keep_polygon_shapes is off.
long polygon_shapes_looked_up();
// Whether what the drawing goes to (the current region or printer, and
// whether thin lines may be batched) is looked up once and kept until the
// current object, a region, the printer or the pen changes, instead of at
// every call: the same pixels either way. On unless turned off.
void keep_drawing_target(bool on);
void delete_polygon_definition(int handle, int& error);
// 0 normal drawing; 3 XOR: every pixel drawn becomes pixel XOR colour, so a
// figure drawn twice is gone. Other values act as 0. The printer draws normally.
void graphics_write_mode(int mode);
// Width in pixels of the lines that follow (0 and 1 give one pixel).
void set_line_width(int pixels);
// Clears the current region to white.
void clear_screen();
// Shows what was drawn on screen now (drawing shows at the next event otherwise).
void perform_graphics_update();
// Text: font, size (1.0 = the layer's normal size; on the printer a character
// cell is about 8 x 14 pixels times size), rotation in degrees counter-clockwise,
// and slant (ignored). Every font number gives Liberation Mono.
void set_text_attribute(int font, double size, double rotation, double slant);
// Writes text with its top-left corner at (x, y), turned by the rotation.
void draw_text(std::string_view text, int x, int y, int colour);
// Colours are always RGB values; kept for the device set-up, changes nothing.
void use_rgb_colours(int handle, int on);
// Writes the current region as a JPEG file (quality 0..1); 1 done, 0 failed.
int export_jpeg(std::string_view path, double quality = 1.0);

// The printer. open_printer shows the printer dialog; when the user confirms,
// the printer becomes the graphics object of that handle (and current) with
// page 1 begun, and the result is 1; 0 when cancelled. The page has 300 pixels
// per inch. new_page() ends a page and begins the next; close_printer() ends
// the job (printed, or written to the PDF file chosen in the dialog) and makes
// the object selected before open_printer current again.
void set_print_job_name(std::string_view name);
int open_printer(int handle);
// The same dialog with a page range: first and last page chosen, both 0 when
// the user chose all pages.
int open_printer_with_pages(int handle, int& first, int& last);
// Printable page size in pixels (the width and height of the page inside
// its margins); without an open job, that of the page the dialog offers.
int printer_page_width();
int printer_page_height();
void new_page();
// 1 when the job was written, 0 when it failed or no printer was open.
int close_printer();
// Ends the job with nothing printed and no file written; 1 when a job was open.
int abandon_printer();

// Queries of the running callback. "CALLBACK_REASON" (see the graphics
// regions for the mouse reasons; "PUSH" for buttons, menu items, toolbar
// buttons and accelerators, "EDIT" for fields, "SET" for check boxes, radio
// buttons, lists and sliders, "DOUBLE_CLICK" for a row of a list, "TIMER",
// "STARTUP", "CLOSE", "MESSAGE"), "CURRENT_MENU_ITEM"; names are matched
// without regard to case. An unknown name gives "".
std::string clearwin_string(std::string_view name);
// Integer queries: "GRAPHICS_MOUSE_X", "GRAPHICS_MOUSE_Y", "GRAPHICS_MOUSE_FLAGS"
// (see the graphics regions), "MESSAGE_WPARAM" (see message_hook); an unknown
// name gives 0.
int clearwin_info(std::string_view name);

}  // namespace gui
