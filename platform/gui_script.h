// Scripted answers and controls of the window layer: a program without a user
// (velmor-analyse) and the tests drive the real windows on the offscreen
// platform (QT_QPA_PLATFORM=offscreen), with no human to answer.
//
//   gui_test::reset();
//   gui_test::answer("Title", [](gui_test::Window& w) {
//     w.set_field(1, "Pump station");   // fields count from 1 in building order
//     w.press("OK");                    // by text ("&" ignored) or by number
//   });
//   int r = ITITLE();                   // opens "Title"; the answer runs in it
//   EXPECT_TRUE(gui_test::problems().empty());
//
// Answers are matched to windows by caption (blanks at the end ignored), the
// first queued answer for a caption going to the first window of that
// caption that opens. The answer runs inside the window's own message loop,
// once the window shows (after its start-up callback). Queue every answer
// before the code that opens the windows, also those of windows opened from
// inside another answer.
//
// On the offscreen platform a modal window that opens without an answer is
// closed at once as by its close box (show() returns 0), and so is a modal
// window that its answer leaves open; both are noted in problems(), so a test
// never hangs. File dialogs and the printer dialog have answers of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gui_test {

// A picture: pixels row by row, each 0xRRGGBB.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct WindowState;

// A handle to a window of the layer, open or already closed.
class Window {
 public:
  explicit Window(std::shared_ptr<WindowState> s);

  std::string caption() const;
  // The title the window shows, as UTF-8.
  std::string shown_title() const;
  bool is_open() const;

  // Fields (text, real and integer fields, text boxes), numbered from 1 in
  // building order, read-only ones included.
  int field_count() const;
  std::string field(int n) const;               // the text shown
  std::string shown_field(int n) const;         // the same as UTF-8 (field() has a byte a character)
  void set_field(int n, std::string_view text); // as typed; then editing ends (runs its callback)
  bool field_enabled(int n) const;
  // Enabled and not read-only: set_field may type into it.
  bool field_typable(int n) const;
  // The field that holds the keyboard focus; 0 when the focus is elsewhere.
  int focused_field() const;

  // Buttons by number (as show() returns them) or by text.
  int button_count() const;
  std::string button_text(int n) const;
  bool button_enabled(std::string_view text) const;
  void press(int n);
  void press(std::string_view text);

  // Check boxes and radio buttons by their text: clicks it (a check box
  // changes state, a radio button becomes the chosen one).
  void click(std::string_view text);
  bool is_checked(std::string_view text) const;
  // False while the check box or radio button is greyed (or not found).
  bool toggle_enabled(std::string_view text) const;
  // The texts of the check boxes and radio buttons, in building order.
  std::vector<std::string> toggles() const;

  // Menus: the path as given to menu_item() ("&" ignored), also for items
  // added while the program runs. menu_texts lists a menu's items in order
  // (separators and insertion points left out).
  void press_menu(const std::vector<std::string>& path);
  bool menu_checked(const std::vector<std::string>& path) const;
  // True when the item shows a check box, ticked or not.
  bool menu_checkable(const std::vector<std::string>& path) const;
  bool menu_enabled(const std::vector<std::string>& path) const;
  std::vector<std::string> menu_texts(const std::vector<std::string>& menu) const;
  // The same as the menu shows them, as UTF-8.
  std::vector<std::string> shown_menu_texts(const std::vector<std::string>& menu) const;
  // Pulls a menu down as a click on its title does, and leaves it open;
  // menu_shown is true while that menu is open on the screen.
  void open_menu(const std::vector<std::string>& menu);
  bool menu_shown(const std::vector<std::string>& menu) const;
  // Opens drop-down list n (from 1, among the lists) as a click on its
  // arrow does, and leaves it open; list_shown is true while it is open.
  void open_list(int n);
  bool list_shown(int n) const;
  // Gives field n a completer of these words and shows its list of them, as
  // typing into a file dialog's name does; completions_shown while it is open.
  void show_completions(int n, const std::vector<std::string>& words);
  bool completions_shown(int n) const;
  // Toolbar buttons by tooltip.
  void press_tool(std::string_view tooltip);
  bool tool_down(std::string_view tooltip) const;
  bool tool_enabled(std::string_view tooltip) const;
  // Accelerators by their keys as given ("Alt+D"; letter case ignored).
  void key(std::string_view keys);
  // Runs timer n (from 1, in building order) once, as a tick does.
  void fire_timer(int n = 1);
  // A turn of the mouse wheel over the window (120 per notch; positive away from the user).
  void wheel(int delta, bool shift = false, bool ctrl = false);
  // The fixed texts and the names of the picture controls and picture
  // buttons, in building order.
  std::vector<std::string> texts() const;
  // The fixed texts as the window shows them, as UTF-8.
  std::vector<std::string> shown_texts() const;
  std::vector<std::string> pictures() const;
  // Picture toggles by their released picture's name or their tooltip.
  void click_picture(std::string_view name);
  bool picture_down(std::string_view name) const;
  // False while the picture toggle is greyed (or not found).
  bool picture_enabled(std::string_view name) const;
  // Lists (list boxes, drop-down lists, list views) numbered from 1 in
  // building order: the rows shown (a list view's fields joined by "|"),
  // choosing a row (from 1), and a double click on one.
  std::vector<std::string> list_rows(int n) const;
  std::vector<std::string> list_header(int n) const;
  void choose(int n, int row);
  void double_click(int n, int row);
  // The spin arrows of field n: steps > 0 clicks the up arrow that often,
  // steps < 0 the down arrow.
  void spin(int n, int steps);
  // Sliders numbered from 1: moved to a value as the user drags it.
  void set_slider(int n, double value);
  // The text colour of field n, as RGB() gives it.
  int field_text_colour(int n) const;

  // Where a control lies in the window's client area, in pixels.
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Rect button_rect(std::string_view text) const;
  Rect field_rect(int n) const;
  Rect picture_rect(std::string_view name) const;
  int client_width() const;
  // A left click (press and release) at point (x, y) of the client area, as
  // the window system delivers it: to the topmost control under the point,
  // whatever lies there (a control that covers another takes its clicks).
  void click_at(int x, int y);
  // True when field n has room for the whole of its text.
  bool field_shows_whole(int n) const;

  // The close box (the close callback is consulted).
  void close();
  // The window as shown on screen.
  Image grab() const;

 private:
  std::shared_ptr<WindowState> s_;
};

// Forgets queued answers, problems and records of earlier tests.
void reset();
// The layer's font this many pixels larger (0: the program's own) for the
// windows built from now on, as another machine's toolkit may pick it.
void set_font_step(int pixels);
void answer(std::string_view caption, std::function<void(Window&)> fn);
// Answers for the file dialogs, matched by title: the path chosen, or "" for Cancel.
void answer_file_dialog(std::string_view title, std::string_view path);
// Answers for the printer dialog, in order: print to this PDF file (with the
// page range chosen, 0 and 0 for all pages, and the margins typed, in mm on
// every side; a negative margin leaves the printer's own), or cancel.
void answer_printer(std::string_view pdf_file, int first_page = 0, int last_page = 0, double margin_mm = 0.0);
void answer_printer_cancel();
// An answer that prints nothing: the job opens with its A4 page and every
// drawing on it is dropped, so that what is around the printing can be timed.
void answer_printer_discard();
// The printer's pixels per inch from the next job on (0: the usual 300).
void set_printer_resolution(int dpi);
// While on, open_document refuses every document, as a system without a
// viewer for it does.
void refuse_documents(bool on);
// While on, open_document starts the desktop's launcher found on PATH, as
// the program does, instead of keeping the request.
void use_system_launcher(bool on);
// For the runs without a user: while on, a modal window without an answer
// that has a default button closes at once (as now) without a problem noted.
void close_boxes_quietly(bool on);
// Answers not yet used.
int pending_answers();
// For runs that open thousands of windows a second (the fuzz targets): no
// window is built at all. A modal window returns 0, as one closed at once; a
// modeless one counts as closed already (its control variable 0). No answer
// runs and nothing is noted.
void set_windowless(bool on);
// What went wrong: windows without an answer, windows left open, controls not found.
std::vector<std::string> problems();

// The picture of the graphics region of this handle (empty when none is open).
Image region_image(int handle);
// A picture file (JPEG, PNG, BMP) as read back; empty when it cannot be read.
Image read_picture(std::string_view file);
// The picture written to a file: a PNG file, or for a name ending in ".pdf" a
// PDF page of the picture alone, a point a pixel, for a document to place.
// False when it cannot be written.
bool write_picture(const Image& picture, std::string_view file);

// Mouse events sent to the graphics region of this handle as the platform
// sends them, at pixel (x, y) of the region, with Shift and Ctrl as given.
// The buttons held are followed from the presses and releases sent.
enum class Mouse { LEFT_DOWN, LEFT_UP, RIGHT_DOWN, RIGHT_UP, MIDDLE_DOWN, MIDDLE_UP, MOVE, LEFT_DOUBLE };
void mouse(int handle, Mouse what, int x, int y, bool shift = false, bool ctrl = false);

// The open windows of a caption (the newest last).
std::vector<Window> open_windows(std::string_view caption);
// Documents handed to the system viewer (open_document) since reset().
std::vector<std::string> opened_documents();

// Captions of every window opened since reset(), in order.
std::vector<std::string> opened_captions();

}  // namespace gui_test
