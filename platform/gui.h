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
//   a Text<N> survives a round trip through a field. In button and menu texts
//   "&" marks the access key.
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

// Box styles for Window::open_box().
enum class BoxStyle { NO_BORDER, SUNKEN, RAISED, LINE };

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
  Window& background(int rgb);
  Window& background_btnface();   // the face colour of dialog buttons
  Window& style(int styles);      // WindowStyle flags
  Window& position(int x, int y); // screen position of the window's top-left corner, pixels
  // Keeps the window open after show() (modeless); control is set to -1.
  Window& leave_open(int& control);
  // Runs once when the window first shows.
  Window& startup_callback(Callback cb);
  // Consulted before the window closes, whatever asked for the close (close
  // box, a callback result 0, a button without callback): a result other than
  // 0 keeps the window open.
  Window& close_callback(Callback cb);

  // --- Font of the controls that follow --------------------------------------
  // Windows font names are mapped to the nearest free font ("Arial" to
  // Liberation Sans, "Courier New" to Liberation Mono).
  Window& font(std::string_view family);
  Window& text_size(double size);  // 1.0 = normal size
  Window& bold(bool on = true);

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
  // Check box bound to an integer (1 ticked, 0 not).
  Window& check_box(std::string_view label, int& var);
  // Radio buttons bound to one integer each; the radio buttons that follow
  // begin_radio_group() form one group in which setting one clears the others.
  Window& begin_radio_group();
  Window& radio_button(std::string_view label, int& var);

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

// Processes pending messages once and returns (lets a long computation keep
// its windows alive and its buttons working).
void yield_program_control();

// A modal message box: the caption, the message (lines separated by "\n"),
// the icon, then centred buttons (the first is the default). Returns the
// number of the button pressed, 0 when closed otherwise.
int message_box(std::string_view caption, std::string_view message,
                const std::vector<std::string>& buttons = {"OK"}, Icon icon = Icon::EXCLAMATION);

// File dialogs. file holds the preset name and receives the chosen path, or
// blanks when the user cancels. A chosen path longer than file is refused
// (reported to the user, and file blanked) rather than cut. Returns true when
// a file was chosen.
struct FileFilter {
  std::string name;     // "Velmor files"
  std::string pattern;  // "*.vlm"
};
bool open_file_dialog(std::string_view title, TextRef file, const std::vector<FileFilter>& filters,
                      bool must_exist = true, std::string_view folder = {});
bool save_file_dialog(std::string_view title, TextRef file, const std::vector<FileFilter>& filters,
                      std::string_view folder = {});

// Queries of the running callback. "CALLBACK_REASON" (see the graphics
// regions for the mouse reasons; "PUSH" for buttons, menu items, toolbar
// buttons and accelerators, "EDIT" for fields, "SET" for check boxes, radio
// buttons, lists and sliders, "TIMER", "STARTUP", "CLOSE"); names are matched
// without regard to case. An unknown name gives "".
std::string clearwin_string(std::string_view name);

}  // namespace gui
