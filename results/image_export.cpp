// File > Export > Screen image: the network drawing as a JPEG picture; and
// Help > Help on Velmor: the manual in the library folder, opened with the
// system's viewer.
#include <filesystem>
#include <string>

#include "model/file_common.h"
#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "results/results.h"

int IEXPORT_JPEG() {
  if (JPEG_FILE.STORE_JPEG.blank()) return 1;  // the save dialog was cancelled
  DEFAULT_EXTENSION(JPEG_FILE.STORE_JPEG, "jpg", 0);
  const std::string name = JPEG_FILE.STORE_JPEG.trim();
  if (gui::export_jpeg(name, 1.0) == 0)
    gui::message_box("Export screen image", "The screen image could not be written to\n" + SHOWN_NAME(name));
  return 1;
}

namespace {

void manual_not_shown(const std::string& manual) {
  gui::message_box("Help on Velmor",
                   "The manual could not be opened: no program to show PDF files was found.\n"
                   "The manual is the file\n" +
                       SHOWN_NAME(manual) + "\nOpen it with a PDF viewer.");
}

}  // namespace

int VELMORHELP() {
  if (NETWORKI.ILEN_LIB <= 0) return 1;
  // The full path, so that the user can open the file another way.
  std::error_code error;
  std::string manual = LIBRARY_FILE("velmor_manual.pdf");
  const std::filesystem::path full = std::filesystem::absolute(manual, error);
  if (!error) manual = full.lexically_normal().string();
  // The program does not wait for the viewer: a launcher that finds none
  // says so when it ends, and the message comes then.
  if (!FILE_EXISTS(manual))
    gui::message_box("Help on Velmor", "The manual could not be opened: there is no file\n" + SHOWN_NAME(manual));
  else if (gui::open_document(manual, [manual] { manual_not_shown(manual); }) == 0)
    manual_not_shown(manual);
  return 1;
}
