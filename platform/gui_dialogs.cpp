// Message boxes (built as ordinary windows of the layer, so tests answer them
// like any other) and the file open and save dialogs.
#include <QFile>
#include <QFileDialog>

#include "platform/gui_internal.h"
#include "platform/letters.h"

namespace gui {

// Gives back what show() returns, or 0 at once when running without windows.
int message_box(std::string_view caption, std::string_view message, const std::vector<std::string>& buttons,
                Icon icon) {
  // Without windows the box would be laid out only to close unseen.
  if (registry().windowless) return 0;
  Window w;
  w.caption(caption).background_btnface().style(NO_MAXMINBOX | NO_SYSMENU | ALWAYS_ON_TOP).icon(icon);
  std::string_view rest = message;
  bool first_line = true;
  while (true) {
    std::size_t nl = rest.find('\n');
    // Without a further line break nl is npos, and substr then takes all that is left. "a\nb"
    // gives the lines "a" and "b"; an empty message still gives one empty line.
    std::string_view line = rest.substr(0, nl);
    if (first_line) {
      w.text("  ");
      first_line = false;
    } else {
      w.new_line().tab();
    }
    w.text(line);
    if (nl == std::string_view::npos) break;
    rest = rest.substr(nl + 1);
  }
  w.new_line().new_line().centre();
  bool first = true;
  // An empty list of buttons becomes a single "OK". The first button is the default one.
  for (const std::string& b : buttons.empty() ? std::vector<std::string>{"OK"} : buttons) {
    if (!first) w.text("  ");
    w.button(b, {}, 7);
    if (first) w.default_button();
    first = false;
  }
  return w.show();
}

namespace {

// Builds Qt's filter form, such as "Text (*.txt);;All files (*)". The entry for all files is
// always added last, so even an empty list offers something.
QString filter_text(const std::vector<FileFilter>& filters) {
  QStringList parts;
  for (const FileFilter& f : filters) parts << latin1(f.name) + " (" + latin1(f.pattern) + ")";
  parts << "All files (*)";
  return parts.join(";;");
}

// Paths pass as the file system's own bytes, so a chosen file opens as named.
std::string path_bytes(const QString& path) {
  QByteArray b = QFile::encodeName(path);
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

QString path_string(std::string_view bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Each prepared answer is used once: the first one with this title is taken out, so a dialog
// opened twice under one title gets its answers in the order they stand in the list.
bool take_file_answer(std::string_view title, std::string& path) {
  auto& q = registry().file_answers;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (it->first == title) {
      path = it->second;
      q.erase(it);
      return true;
    }
  }
  return false;
}

// Serves both opening and saving. False means that no name was chosen, whether by cancelling, for
// want of a prepared answer or because the name was too long.
bool file_dialog(std::string_view title, TextRef file, const std::vector<FileFilter>& filters, bool save,
                 bool must_exist, std::string_view folder) {
  ensure_application();
  std::string chosen;
  if (unattended()) {
    // A missing answer is noted as a problem and then treated like a cancelled dialog.
    if (!take_file_answer(title, chosen)) {
      note_problem("no answer for file dialog \"" + std::string(title) + "\"");
      chosen.clear();
    }
  } else {
    QFileDialog dlg(nullptr, latin1(title));
    dlg.setNameFilters(filter_text(filters).split(";;"));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // must_exist counts only for opening; a save dialog accepts a new name in any case.
    dlg.setFileMode(save || !must_exist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
    std::string preset(file.trimmed());
    if (!folder.empty()) dlg.setDirectory(path_string(folder));
    if (!preset.empty()) dlg.selectFile(path_string(preset));
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) chosen = path_bytes(dlg.selectedFiles().front());
  }
  // Blanks at the end are dropped, as the blank-padded field drops them.
  while (!chosen.empty() && chosen.back() == ' ') chosen.pop_back();
  // A name that does not fit is refused, not cut, since a shortened path would name another file.
  // The length is counted in bytes after the trailing blanks went: 81 bytes do not fit a field of
  // 80.
  if (chosen.size() > file.len()) {
    message_box("File name too long", "The file name is longer than " + std::to_string(file.len()) + " characters:\n" +
                                          shown_file_name(chosen));
    chosen.clear();
  }
  // Also reached with an empty name after a cancel or a refusal, so file is assigned in every case
  // and does not keep its preset.
  file.assign(chosen);
  return !chosen.empty();
}

}  // namespace

// The name is turned into UTF-8 for display, so most limits the bytes of the result, not the bytes
// of the path.
std::string shown_file_name(std::string_view path_bytes, std::size_t most) {
  const QByteArray utf8 = path_string(path_bytes).toUtf8();
  const std::string_view letters(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  return std::string(letters.substr(0, WHOLE_LETTERS(letters, most)));
}

// Works letter by letter because upper case can take a different number of bytes than the letter
// it came from; the limit is checked against the result.
std::string upper_case_file_name(std::string_view path_bytes, std::size_t most) {
  std::string upper;
  for (std::size_t i = 0; i < path_bytes.size();) {
    char32_t c = 0;
    const std::size_t n = UTF8_SEQUENCE(path_bytes, i, c);
    std::string piece;
    if (n == 0) {
      piece.assign(1, path_bytes[i]);  // no letter: the byte as it is
    } else {
      const QByteArray u = QString::fromUcs4(&c, 1).toUpper().toUtf8();
      piece.assign(u.constData(), static_cast<std::size_t>(u.size()));
    }
    // Stops before a letter that does not fit, so none is split: with most 3, "abé" gives "AB", as
    // the two bytes of "É" would make 4.
    if (upper.size() + piece.size() > most) break;
    upper += piece;
    // A byte that is no letter has length 0 and must still move the loop on by one.
    i += n == 0 ? 1 : n;
  }
  return upper;
}

bool open_file_dialog(std::string_view title, TextRef file, const std::vector<FileFilter>& filters, bool must_exist,
                      std::string_view folder) {
  return file_dialog(title, file, filters, false, must_exist, folder);
}

bool save_file_dialog(std::string_view title, TextRef file, const std::vector<FileFilter>& filters,
                      std::string_view folder) {
  return file_dialog(title, file, filters, true, false, folder);
}

}  // namespace gui
