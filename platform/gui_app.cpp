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
#include "platform/letters.h"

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

QString shown_text(std::string_view s) {
  std::u32string letters;
  letters.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) letters += NEXT_LETTER(s, i);
  return QString::fromUcs4(letters.data(), static_cast<qsizetype>(letters.size()));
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
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <vector>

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

namespace {

// A launcher that ends within this time has answered: an exit other than 0
// says that it found no viewer for the file. One still running after it runs
// the viewer itself, and its end is the viewer's closing, not an answer.
constexpr auto LAUNCHER_ANSWER = std::chrono::seconds(30);
// How often the event loop looks at the launchers still running.
constexpr int LAUNCHER_POLL_MS = 50;

struct Launcher {
  pid_t pid = 0;
  std::chrono::steady_clock::time_point started;
  std::function<void()> failed;
};

// Launchers still running (some with their viewers), reaped once they end.
std::vector<Launcher>& running_launchers() {
  static auto* v = new std::vector<Launcher>;  // not reset: child processes still running, reaped whatever the network
  return *v;
}

void watch_launchers();

// The timer of the event loop that watches the launchers while any runs:
// the program never waits for one.
QTimer& launcher_watch() {
  // not reset: the one watch of the launchers, made at the first launch
  static QTimer* t = [] {
    auto* timer = new QTimer;
    timer->setInterval(LAUNCHER_POLL_MS);
    QObject::connect(timer, &QTimer::timeout, watch_launchers);
    return timer;
  }();
  return *t;
}

// Reaps the launchers that have ended; those that answered with a failure
// are reported through their callbacks.
void watch_launchers() {
  auto& v = running_launchers();
  std::vector<std::function<void()>> failures;
  const auto now = std::chrono::steady_clock::now();
  std::erase_if(v, [&](Launcher& l) {
    int status = 0;
    const pid_t r = waitpid(l.pid, &status, WNOHANG);
    if (r == 0) return false;
    // r < 0: reaped elsewhere, its answer is lost.
    const bool answered = r == l.pid && now - l.started < LAUNCHER_ANSWER;
    if (answered && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) && l.failed) failures.push_back(std::move(l.failed));
    return true;
  });
  if (v.empty()) launcher_watch().stop();
  // Told once the list is settled: a message box runs the event loop again.
  for (auto& f : failures) f();
}

// The desktop's launcher with the file, without a shell and without waiting
// for it: 1 when it started (its failure is told later through FAILED), 0
// when it could not start; -1 when there is no launcher.
int launch(const QString& name, std::function<void()> failed) {
  const QString launcher = QStandardPaths::findExecutable("xdg-open");
  if (launcher.isEmpty()) return -1;
  const QByteArray program = QFile::encodeName(launcher), file = QFile::encodeName(name);
  char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(file.constData()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return 0;
  running_launchers().push_back({pid, std::chrono::steady_clock::now(), std::move(failed)});
  if (!launcher_watch().isActive()) launcher_watch().start();
  return 1;
}

}  // namespace

int open_document(std::string_view path, std::function<void()> failed) {
  ensure_application();
  std::string p(path);
  if (unattended() && !registry().system_launcher) {  // no viewer to start: the request is kept for the tests
    if (registry().refuse_documents) return 0;
    registry().opened_documents.push_back(p);
    return 1;
  }
  QString name = QFile::decodeName(QByteArray(p.data(), static_cast<qsizetype>(p.size())));
  // The toolkit's own way only when the desktop has no launcher: it cannot
  // tell whether a viewer was found.
  const int launched = launch(name, std::move(failed));
  if (launched >= 0) return launched;
  if (registry().system_launcher) return 0;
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
