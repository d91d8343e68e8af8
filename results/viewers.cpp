// The list and log file viewers of the File menu: a modal read-only text
// window on the network's list file (written by the results report) or log
// file (written by the analysis), with a Print item that prints the shown
// file on the portrait text grid, optionally a range of its pages. A line
// starting with a form feed starts a new page.
#include <algorithm>
#include <string>

#include "model/file_common.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "platform/letters.h"
#include "results/results.h"

PRINT_FILE_BLOCK PRINT_FILE;

namespace {

constexpr int PRINTOUT_UNIT = 22;
constexpr std::size_t LINE_LETTERS = 200;  // lines are read up to this many letters
constexpr char FORM_FEED = '\f';

// The network's file name with extension EXT; the names the report and the
// analysis use for an unnamed network.
Text<256> file_named_after_network(std::string_view EXT) {
  Text<256> name = FILE_TO_OPEN.STORE_FILE.blank() ? Text<256>("Unnamed.lis") : FILE_TO_OPEN.STORE_FILE;
  DEFAULT_EXTENSION(name, EXT, 0);
  return name;
}

// The box's text: the file's lines, or a note when there is no file.
std::string file_contents(const std::string& name) {
  if (FILE_OPEN_TEXT(PRINTOUT_UNIT, name, FileStatus::OLD, FileAccess::READ) != 0)
    return "File not found: " + SHOWN_NAME(name);
  std::string all, line;
  while (READ_LINE(PRINTOUT_UNIT, line) == 0) {
    if (!all.empty()) all += '\n';
    all += line.substr(0, LETTER_OFFSET(line, LINE_LETTERS));
  }
  FILE_CLOSE(PRINTOUT_UNIT);
  return all;
}

int view_file(std::string_view EXT, std::string_view job, std::string_view caption, int columns,
              double text_size) {
  PRINT_FILE.PRINT_FILE_NAME = file_named_after_network(EXT);
  SET_NOMORE();
  NO_UPDATE();
  gui::set_print_job_name(job);
  std::string text;
  const std::string name = PRINT_FILE.PRINT_FILE_NAME.trim();
  gui::Window()
      .caption(caption)
      .style(gui::RESIZABLE)
      .menu_item({"E&xit"}, [] { return 0; })
      .menu_item({"&Print"}, IPRINTOUT)
      .accelerator("Esc", [] { return 0; })
      .font("Courier New")
      .text_size(text_size)
      .text_box(text, columns, 30)
      .read_only()
      .grows()
      .startup_callback([&] {
        text = file_contents(name);
        gui::window_update(text);
        return 1;
      })
      .show();
  SET_MORE();
  DO_UPDATE();
  return 1;
}

// The pages of the file: one, and one more at every form-feed line; 0 when
// the file cannot be read.
int pages_of(const std::string& name) {
  if (FILE_OPEN_TEXT(PRINTOUT_UNIT, name, FileStatus::OLD, FileAccess::READ) != 0) return 0;
  int pages = 1;
  std::string raw;
  while (READ_LINE(PRINTOUT_UNIT, raw) == 0)
    if (!raw.empty() && raw[0] == FORM_FEED) ++pages;
  FILE_CLOSE(PRINTOUT_UNIT);
  return pages;
}

// Row IY of the portrait grid ends on the sheet.
bool row_fits(int IY, double SCALE) {
  const PRINTER_TEXT_OFFSET_BLOCK& P = PRINTER_TEXT_OFFSET;
  const int ry = static_cast<int>(P.IYPOFF + 14.0 * IY * SCALE);
  return ry + 14.0 * SCALE <= P.IYMAX;
}

}  // namespace

int REVIEW() { return view_file("lis", "Velmor List file", "Velmor - List file viewer", 126, 0.9); }

int REVIEW_LOG() { return view_file("log", "Velmor Log file", "Velmor - Log file viewer", 80, 1.0); }

int IPRINTOUT() {
  int first = 0, last = 0;
  if (gui::open_printer_with_pages(2, first, last) == 0) return 2;
  if (first > 0) {
    last = std::max(last, first);
  } else {
    first = 1;
    last = 32768;
  }
  // A missing file prints an empty sheet; it is not made.
  const std::string name = PRINT_FILE.PRINT_FILE_NAME.trim();
  // A range that starts after the last page selects nothing: no sheet.
  const int pages = pages_of(name);
  if (pages > 0 && first > pages) {
    gui::abandon_printer();
    gui::message_box("Print", "Nothing was printed: the file has " + std::to_string(pages) +
                                  (pages == 1 ? " page" : " pages") + ", and the range chosen starts at page " +
                                  std::to_string(first) + ".");
    return 2;
  }
  const int W = gui::printer_page_width(), H = gui::printer_page_height();
  SET_PAPER_SIZE(W, H);
  SET_TEXT_OFFSET(0, 0);
  double scale = 1.0;
  GET_TEXT_SCALE_PORT(194, 1, scale);
  int left, top;
  if (H < W) {
    left = static_cast<int>(static_cast<float>(W) / 297.0f * 6.0f);
    top = static_cast<int>(static_cast<float>(H) * 6.0f / 200.0f);
  } else {
    left = static_cast<int>(static_cast<float>(W) * 20.0f / 200.0f);
    top = static_cast<int>(static_cast<float>(H) / 297.0f * 10.0f);
  }
  SET_TEXT_OFFSET(left, top);
  gui::set_text_attribute(1, scale, 0.0, 0.0);
  int row = 1, page = 1, started = first == 1 ? 1 : 0;
  if (FILE_OPEN_TEXT(PRINTOUT_UNIT, name, FileStatus::OLD, FileAccess::READ) == 0) {
    std::string raw;
    Text<4 * LINE_LETTERS> line;  // LINE_LETTERS letters
    while (READ_LINE(PRINTOUT_UNIT, raw) == 0) {
      line = raw.substr(0, LETTER_OFFSET(raw, LINE_LETTERS));
      if (!raw.empty() && raw[0] == FORM_FEED) {
        ++page;
        if (page >= first && page <= last) {
          if (started > 0) {
            gui::new_page();
            SET_TEXT_OFFSET(left, top);
            row = 1;
          }
          line(1) = ' ';
          ++started;
        }
      }
      if (page >= first && page <= last) {
        // A page longer than the sheet goes on over the next sheets.
        if (!row_fits(row, scale)) {
          gui::new_page();
          SET_TEXT_OFFSET(left, top);
          row = 1;
        }
        DRAW_TEXT_PORT_CHAR(line, 0, row, scale, gui::BLACK);
        ++row;
      }
    }
    FILE_CLOSE(PRINTOUT_UNIT);
  }
  gui::close_printer();
  return 2;
}
