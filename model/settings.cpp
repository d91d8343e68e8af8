// Settings files: where they live, the reader and writer of keyed lines
// ("[section]", "key=value"), the typed wrappers, and velmor.ini with the
// label text scale and the recent files.
//
// A key is written by rewriting the file through a scratch file beside it;
// the file is handled as bytes, so every line the program does not own comes
// back exactly as it was (line ends, blanks and long lines included).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/model.h"
#include "platform/files.h"
#include "platform/format.h"

TEXT_OPTS_BLOCK TEXT_OPTS;
TEXT_SIZING_BLOCK TEXT_SIZING;

namespace {

std::string_view trim_right(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string read_bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The lines of a file, each with its own line end ("\n", "\r\n" or none).
std::vector<std::string> split_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t nl = bytes.find('\n', at);
    std::size_t end = nl == std::string::npos ? bytes.size() : nl + 1;
    lines.push_back(bytes.substr(at, end - at));
    at = end;
  }
  return lines;
}

// A line without its line end.
std::string_view content(const std::string& line) {
  std::string_view v = line;
  if (!v.empty() && v.back() == '\n') v.remove_suffix(1);
  if (!v.empty() && v.back() == '\r') v.remove_suffix(1);
  return v;
}

bool is_header(std::string_view line) { return !line.empty() && line[0] == '['; }

bool header_of(std::string_view line, std::string_view s) {
  std::string h = "[";
  h += s;
  h += "]";
  return line.substr(0, h.size()) == h;
}

// The value of key K on this line, when it is a line of K.
bool key_line(std::string_view line, std::string_view k, std::string_view& value) {
  if (line.size() <= k.size() || line.substr(0, k.size()) != k || line[k.size()] != '=') return false;
  value = line.substr(k.size() + 1);
  return true;
}

void ensure_exists(const std::string& file) {
  if (FILE_EXISTS(file)) return;
  std::ofstream create(file, std::ios::binary | std::ios::app);
}

}  // namespace

void GET_INI_LOC(std::string_view QUENINI, TextRef INI_LOC, bool& IN_SYSTEM) {
  IN_SYSTEM = false;
  std::string base = ENV_VALUE("XDG_CONFIG_HOME");
  if (trim_right(base).empty()) base = ENV_VALUE("HOME") + "/.config";
  std::string name(trim_right(QUENINI));
  if (FOLDER_EXISTS(base)) {
    std::string folder = base + "/Quarnix";
    if (!FOLDER_EXISTS(folder)) MAKE_FOLDER(folder);
    // The folder must take a file; the probe is removed again.
    std::string probe = folder + "/test_rw.$$$";
    bool writable = FOLDER_EXISTS(folder) && FILE_OPEN_TEXT(23, probe, FileStatus::REPLACE, FileAccess::WRITE) == 0;
    if (writable) FILE_CLOSE_DELETE(23);
    if (writable) {
      INI_LOC.assign(folder + "/" + name);
      NONULL(INI_LOC);
      return;
    }
  }
  INI_LOC.assign(CURRENT_FOLDER() + "/" + name);
  NONULL(INI_LOC);
}

void GET_INI(std::string_view FILE, std::string_view SECT1, std::string_view IDENT1, TextRef VALUE1) {
  std::string file(trim_right(FILE));
  std::string_view s = trim_right(SECT1), k = trim_right(IDENT1);
  VALUE1.assign("");
  ensure_exists(file);
  bool in_section = false;
  for (const std::string& raw : split_lines(read_bytes(file))) {
    std::string_view line = content(raw);
    if (is_header(line)) {
      in_section = header_of(line, s);
      continue;
    }
    std::string_view value;
    if (in_section && key_line(line, k, value)) {
      VALUE1.assign(value);
      return;
    }
  }
}

void POST_INI(std::string_view FILE, std::string_view SECT1, std::string_view IDENT1, std::string_view VALUE1) {
  std::string file(trim_right(FILE));
  std::string_view s = trim_right(SECT1), k = trim_right(IDENT1);
  std::string key_line_text(k);
  key_line_text += "=";
  key_line_text += trim_right(VALUE1);
  ensure_exists(file);
  std::string out;
  bool in_section = false, updated = false;
  for (const std::string& raw : split_lines(read_bytes(file))) {
    std::string_view line = content(raw);
    std::string_view value;
    if (is_header(line)) {
      in_section = header_of(line, s);
      out += raw;
    } else if (in_section && key_line(line, k, value)) {
      // The key's own line, keeping the line end the file uses.
      out += key_line_text;
      out += raw.substr(line.size());
      updated = true;
    } else {
      out += raw;
    }
  }
  if (!updated) {
    if (!out.empty() && out.back() != '\n') out += '\n';
    if (!in_section) {
      out += "[";
      out += s;
      out += "]\n";
    }
    out += key_line_text + "\n";
  }
  std::string scratch = file + ".$tmp";
  {
    std::ofstream w(scratch, std::ios::binary | std::ios::trunc);
    w << out;
    if (!w.flush()) {
      w.close();
      std::remove(scratch.c_str());
      return;
    }
  }
  if (FILE_RENAME(scratch, file) != 0) FILE_DELETE(scratch);
}

void GET_INI_REAL8(std::string_view FILE, std::string_view SECT1, std::string_view IDENT1, double& VALUE8) {
  Text<80> text;
  GET_INI(FILE, SECT1, IDENT1, text);
  int st = 0;
  PUTSTR(1, text.view(), st);
  VALUE8 = 0.0;
  char c = ' ';
  NUMEXP8(VALUE8, c, st);
}

void POST_INI_REAL8(std::string_view FILE, std::string_view SECT1, std::string_view IDENT1, double VALUE8) {
  Text<80> text = FMT_F(VALUE8, 20, 8);
  std::size_t point = text.index(".");
  if (point > 0)
    for (std::size_t i = 20; i > point && text(i) == '0'; --i) text(i) = ' ';
  NOSPACE(text);
  POST_INI(FILE, SECT1, IDENT1, text.view());
}

void GET_INI_INTEGER(std::string_view FILE, std::string_view SECT1, std::string_view IDENT1, int& IVALUE) {
  Text<80> text;
  GET_INI(FILE, SECT1, IDENT1, text);
  int st = 0;
  PUTSTR(1, text.view(), st);
  int v = 0, nd = 0, sg = 0;
  char c = ' ';
  INTEXT(v, c, nd, sg, st);
  if (st == 0 && nd > 0) IVALUE = v;
}

void POST_INI_INTEGER(std::string_view FILE, std::string_view SECT1, std::string_view IDENT1, int IVALUE) {
  Text<80> text = FMT_I(IVALUE, 15);
  NOSPACE(text);
  POST_INI(FILE, SECT1, IDENT1, text.view());
}

void SAVEFILES(int IMODE) {
  Text<256> ini;
  bool in_system = false;
  GET_INI_LOC("velmor.ini", ini, in_system);
  std::string file = ini.trim();
  if (IMODE == 1) {
    double scale = 0.0;
    GET_INI_REAL8(file, "Text", "UserTextScale", scale);
    if (scale < 1.0e-6) scale = 1.0;
    TEXT_OPTS.USER_TEXT_SCALE = static_cast<float>(scale);
    IHISTORY.NUMBER_OF_HISTORY = 0;
    for (int i = MAX_HISTORY; i >= 1; --i)
      GET_INI(file, "Recent_files", "File" + std::to_string(i), HISTORY.HISTORY_FILES(i));
    UPDATE_FILE_LIST();
    return;
  }
  // The single-precision scale as the decimal it was typed as (1.05, not
  // 1.04999995), at the seven digits a REAL holds.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.7g", static_cast<double>(TEXT_OPTS.USER_TEXT_SCALE));
  double scale = std::strtod(digits, nullptr);
  if (scale < 1.0e-6) scale = 1.0;
  POST_INI_REAL8(file, "Text", "UserTextScale", scale);
  for (int i = 1; i <= MAX_HISTORY; ++i)
    POST_INI(file, "Recent_files", "File" + std::to_string(i), HISTORY.HISTORY_FILES(i).view());
}
