// The application object of the window layer, created on first use, with the
// layer's font, texts as bytes, colours, the message-loop yield and the
// queries of the running callback.
#include <QApplication>
#include <QFontDatabase>
#include <QStyleFactory>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/gui_internal.h"

namespace gui {

namespace {

// Pixel height of the layer's font at text size 1.0.
constexpr int BASE_FONT_PIXELS = 12;

// not reset: a test switch: the test that sets it puts it back
int font_step = 0;  // gui_test::set_font_step

// not reset: the toolkit's program arguments, which it keeps for the whole process
int app_argc = 1;
char app_name[] = "velmor";
char* app_argv[] = {app_name, nullptr};

}  // namespace

void ensure_application() {
  if (QApplication::instance()) return;
  // Image pixels and mouse pixels must agree: no scaling between them.
  if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCALE_FACTOR");
  // The application lives to the end of the program (as the main window does).
  new QApplication(app_argc, app_argv);
  // Qt takes the user's locale on start-up; numbers everywhere else in the
  // program are written and read with a decimal point.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setFont(make_font(FontSpec{}));
  QApplication::setQuitOnLastWindowClosed(false);
}

bool unattended() {
  ensure_application();
  const QString p = QGuiApplication::platformName();
  return p == "offscreen" || p == "minimal";
}

void note_problem(const std::string& what) {
  registry().problems.push_back(what);
  std::fprintf(stderr, "gui: %s\n", what.c_str());
}

QString latin1(std::string_view s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

std::string bytes_of(const QString& s) {
  QByteArray b = s.toLatin1();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

std::string without_ampersands(std::string_view s) {
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') r += '&', ++i;
      continue;
    }
    r += s[i];
  }
  return r;
}

QFont make_font(const FontSpec& f) {
  QString family = "Liberation Sans";
  QString want = latin1(f.family).trimmed();
  if (want.compare("Courier New", Qt::CaseInsensitive) == 0 || want.compare("Courier", Qt::CaseInsensitive) == 0 ||
      want.compare("Liberation Mono", Qt::CaseInsensitive) == 0)
    family = "Liberation Mono";
  else if (want.compare("Times New Roman", Qt::CaseInsensitive) == 0)
    family = "Liberation Serif";
  QFont font(family);
  int px = static_cast<int>((BASE_FONT_PIXELS + font_step) * (f.size > 0 ? f.size : 1.0) + 0.5);
  font.setPixelSize(px < 1 ? 1 : px);
  font.setBold(f.bold);
  return font;
}

QColor colour_of(int rgb) {
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

int rgb_of(QColor c) {
  return c.red() + 256 * c.green() + 65536 * c.blue();
}

int RGB(int r, int g, int b) {
  auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
  return clamp(r) + 256 * clamp(g) + 65536 * clamp(b);
}

Callback chain(std::vector<Callback> callbacks) {
  return [callbacks = std::move(callbacks)]() {
    int r = 1;
    for (const auto& cb : callbacks) {
      if (!cb) continue;
      r = cb();
      if (r == 0) return 0;
    }
    return r;
  };
}

void yield_program_control() {
  ensure_application();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::string clearwin_string(std::string_view name) {
  QString n = latin1(name).trimmed().toUpper();
  if (n == "CALLBACK_REASON") return registry().reason;
  if (n == "CURRENT_MENU_ITEM") return registry().current_menu_item;
  return {};
}

}  // namespace gui

// --- The screen and the system viewer ------------------------------------------------

#include <QDesktopServices>
#include <QFile>
#include <QFontMetrics>
#include <QScreen>
#include <QUrl>

namespace gui {

void screen_size(int& width, int& height) {
  ensure_application();
  QScreen* s = QGuiApplication::primaryScreen();
  QRect r = s ? s->geometry() : QRect(0, 0, 800, 600);
  width = r.width();
  height = r.height();
}

void work_area(int& left, int& top, int& right, int& bottom) {
  ensure_application();
  QScreen* s = QGuiApplication::primaryScreen();
  QRect r = s ? s->availableGeometry() : QRect(0, 0, 800, 600);
  left = r.left();
  top = r.top();
  right = r.left() + r.width();
  bottom = r.top() + r.height();
}

int system_font_height() {
  ensure_application();
  return QFontMetrics(make_font(FontSpec{})).height();
}

int open_document(std::string_view path) {
  ensure_application();
  std::string p(path);
  if (unattended()) {  // no viewer to start: the request is kept for the tests
    if (registry().refuse_documents) return 0;
    registry().opened_documents.push_back(p);
    return 1;
  }
  QString name = QFile::decodeName(QByteArray(p.data(), static_cast<qsizetype>(p.size())));
  return QDesktopServices::openUrl(QUrl::fromLocalFile(name)) ? 1 : 0;
}

}  // namespace gui

namespace gui_test {

void set_font_step(int pixels) {
  gui::ensure_application();
  gui::font_step = pixels;
  QApplication::setFont(gui::make_font(gui::FontSpec{}));
}

}  // namespace gui_test
