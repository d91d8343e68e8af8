// File > Export > Screen image: the network drawing as a JPEG picture; and
// Help > Help on Velmor: the manual in the library folder, opened with the
// system's viewer.
#include <string>

#include "model/model.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "results/results.h"

int IEXPORT_JPEG() {
  if (JPEG_FILE.STORE_JPEG.blank()) return 1;  // the save dialog was cancelled
  DEFAULT_EXTENSION(JPEG_FILE.STORE_JPEG, "jpg", 0);
  const std::string name = JPEG_FILE.STORE_JPEG.trim();
  if (gui::export_jpeg(name, 1.0) == 0)
    gui::message_box("Export screen image", "The screen image could not be written to\n" + name);
  return 1;
}

int VELMORHELP() {
  if (NETWORKI.ILEN_LIB <= 0) return 1;
  const std::string manual = LIBRARY_FILE("velmor_manual.pdf");
  if (!FILE_EXISTS(manual) || gui::open_document(manual) == 0)
    gui::message_box("Help on Velmor", "The manual could not be opened:\n" + manual);
  return 1;
}
