// Graphics regions: a fixed-size image with a white background shown in a
// widget, drawn at once by the drawing routines (lines, pixels, rectangles,
// polygons, text) in normal or XOR mode, with full mouse input, and exported
// as JPEG. The same routines draw on the printer while it is the current
// graphics object.
#include <QFile>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <map>

#include "platform/gui_internal.h"

namespace gui {

namespace {

constexpr int XOR_MODE = 3;

bool xor_mode() { return registry().pen.mode == XOR_MODE; }

QRgb opaque(int colour) { return 0xFF000000u | static_cast<QRgb>(colour_of(colour).rgb() & 0xFFFFFF); }

// The widget that shows a region and reports its mouse events. It holds the
// region: it may be drawn or get an event after the region went with its
// window and before the widget itself goes.
class RegionWidget : public QWidget {
 public:
  RegionWidget(std::shared_ptr<Region> r, QWidget* parent) : QWidget(parent), r_(std::move(r)) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    finish_drawing(*r_);
    r_->update_pending = false;
    QPainter p(this);
    p.drawImage(0, 0, r_->image);
  }
  void mousePressEvent(QMouseEvent* e) override { deliver(e, "CLICK"); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { deliver(e, "CLICK"); }
  void mouseReleaseEvent(QMouseEvent* e) override { deliver(e, "RELEASE"); }
  void mouseMoveEvent(QMouseEvent* e) override { deliver(e, nullptr); }

 private:
  void deliver(QMouseEvent* e, const char* what) {
    std::shared_ptr<Region> r = r_;  // the callback may take the widget with its window
    auto w = while_open(r->owner);
    if (!w) return;
    QPoint p = e->position().toPoint();
    r->mouse_x = std::clamp(p.x(), 0, r->image.width() - 1);
    r->mouse_y = std::clamp(p.y(), 0, r->image.height() - 1);
    int flags = 0;
    Qt::MouseButtons held = e->buttons();
    if (held & Qt::LeftButton) flags |= MOUSE_LEFT;
    if (held & Qt::RightButton) flags |= MOUSE_RIGHT;
    if (held & Qt::MiddleButton) flags |= MOUSE_MIDDLE;
    if (e->modifiers() & Qt::ShiftModifier) flags |= MOUSE_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) flags |= MOUSE_CONTROL;
    r->mouse_flags = flags;
    std::string reason = "MOUSE_MOVE";
    if (what) {
      const char* button = nullptr;
      switch (e->button()) {
        case Qt::LeftButton: button = "LEFT"; break;
        case Qt::RightButton: button = "RIGHT"; break;
        case Qt::MiddleButton: button = "MIDDLE"; break;
        default: return;  // other buttons are not reported
      }
      reason = std::string("MOUSE_") + button + "_" + what;
    }
    e->accept();
    if (!r->item->cb) return;
    Registry& reg = registry();
    std::shared_ptr<Region> saved = reg.event_region;
    reg.event_region = r;
    run_callback(w.get(), r->item->cb, reason.c_str(), 0);
    reg.event_region = std::move(saved);
  }
  std::shared_ptr<Region> r_;
};

// The region the drawing goes to, when the current object is a region.
Region* current_region() { return find_region(registry().current_object); }

// One request a paint: the widget repaints the whole region anyway.
void shown(Region* r) {
  if (r->widget && !r->update_pending) {
    r->widget->update();
    r->update_pending = true;
  }
}

// Runs f with a painter on the current object set up for the pen's mode.
template <typename F>
void paint(F f) {
  Registry& reg = registry();
  if (printer_discards(reg.current_object)) return;
  if (QPainter* pp = printer_painter(reg.current_object)) {
    pp->save();
    pp->setRenderHint(QPainter::Antialiasing, false);
    f(*pp);
    pp->restore();
    return;
  }
  Region* r = current_region();
  if (!r) return;
  if (!r->painter) {
    r->painter = std::make_unique<QPainter>(&r->image);
    r->painter->setRenderHint(QPainter::Antialiasing, false);
  }
  QPainter& p = *r->painter;
  p.setCompositionMode(xor_mode() ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver);
  f(p);
  shown(r);
}

// The pen of the last line, kept: most lines of a drawing share one.
const QPen& line_pen(int colour) {
  static QPen pen;
  static QRgb last_rgb = 0;
  static int last_width = -1;
  const int w = registry().pen.width;
  const QRgb rgb = opaque(colour);
  if (rgb != last_rgb || w != last_width) {
    pen = QPen(QColor::fromRgb(rgb), w <= 1 ? 0 : w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    last_rgb = rgb;
    last_width = w;
  }
  return pen;
}

std::map<int, QPolygon>& polygons() {
  static auto* m = new std::map<int, QPolygon>;
  return *m;
}
int next_polygon = 0;

}  // namespace

void finish_drawing(Region& r) { r.painter.reset(); }

// --- Regions of the windows ----------------------------------------------------------

QWidget* make_region(OpenWindow* w, Control* c, QWidget* parent) {
  auto r = std::make_shared<Region>();
  Item& it = *c->item;
  r->handle = it.handle;
  r->win = w;
  r->owner = ref_of(w);
  r->item = &it;
  r->image = QImage(std::max(1, it.width), std::max(1, it.height), QImage::Format_RGB32);
  r->image.fill(0xFFFFFFFFu);
  auto* widget = new RegionWidget(r, parent);
  widget->setFixedSize(r->image.size());
  r->widget = widget;
  registry().regions.push_back(r);
  return widget;
}

Region* find_region(int handle) {
  auto& rs = registry().regions;
  for (auto it = rs.rbegin(); it != rs.rend(); ++it)  // the newest of a handle wins
    if ((*it)->handle == handle) return it->get();
  return nullptr;
}

void regions_closing(OpenWindow* w) {
  Registry& reg = registry();
  auto& rs = reg.regions;
  for (auto it = rs.begin(); it != rs.end();) {
    if ((*it)->win == w) {
      if ((*it)->item->region_control) *(*it)->item->region_control = 1;
      if (reg.event_region == *it) reg.event_region = nullptr;
      it = rs.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<std::shared_ptr<OpenWindow>> windows_closed_by_region_control(const void* var) {
  std::vector<std::shared_ptr<OpenWindow>> r;
  for (auto& region : registry().regions) {
    int* cv = region->item->region_control;
    if (cv != var || *cv < 0 || !region->win->open) continue;
    auto w = region->win->shared_from_this();
    if (std::find(r.begin(), r.end(), w) == r.end()) r.push_back(std::move(w));
  }
  return r;
}

// --- Drawing ---------------------------------------------------------------------------

int select_graphics_object(int handle) {
  registry().current_object = handle;
  return (find_region(handle) || printer_painter(handle) || printer_discards(handle)) ? 1 : 0;
}

void draw_line(int x1, int y1, int x2, int y2, int colour) {
  paint([&](QPainter& p) {
    p.setPen(line_pen(colour));
    p.drawLine(x1, y1, x2, y2);
  });
}

void set_device_pixel(int x, int y, int colour) {
  Registry& reg = registry();
  if (QPainter* pp = printer_painter(reg.current_object)) {
    pp->fillRect(x, y, 1, 1, QColor::fromRgb(opaque(colour)));
    return;
  }
  Region* r = current_region();
  if (!r || !r->image.rect().contains(x, y)) return;
  QRgb c = opaque(colour);
  if (!xor_mode()) {
    // The one pixel, through the painter the lines around it use.
    paint([&](QPainter& p) { p.fillRect(x, y, 1, 1, QColor::fromRgb(c)); });
    return;
  }
  finish_drawing(*r);
  c = (r->image.pixel(x, y) ^ c) | 0xFF000000u;
  r->image.setPixel(x, y, c);
  shown(r);
}

int get_device_pixel(int x, int y) {
  Region* r = current_region();
  if (!r || !r->image.rect().contains(x, y)) return 0;
  finish_drawing(*r);
  return rgb_of(QColor::fromRgb(r->image.pixel(x, y)));
}

void fill_rectangle(int x1, int y1, int x2, int y2, int colour) {
  QRect box(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
  paint([&](QPainter& p) { p.fillRect(box, QColor::fromRgb(opaque(colour))); });
}

void rectangle(int x1, int y1, int x2, int y2, int colour) {
  paint([&](QPainter& p) {
    p.setPen(line_pen(colour));
    p.setBrush(Qt::NoBrush);
    int l = std::min(x1, x2), t = std::min(y1, y2);
    p.drawRect(l, t, std::abs(x2 - x1), std::abs(y2 - y1));
  });
}

void create_polygon(const std::int16_t* x, const std::int16_t* y, int n, int& handle, int& error) {
  std::vector<int> xs(x, x + std::max(n, 0)), ys(y, y + std::max(n, 0));
  create_polygon(xs.data(), ys.data(), n, handle, error);
}

void create_polygon(const int* x, const int* y, int n, int& handle, int& error) {
  if (n <= 0) {
    handle = 0;
    error = 1;
    return;
  }
  QPolygon poly;
  for (int i = 0; i < n; ++i) poly << QPoint(x[i], y[i]);
  handle = ++next_polygon;
  polygons()[handle] = poly;
  error = 0;
}

void fill_polygon(int handle, int colour, int& error) {
  auto it = polygons().find(handle);
  if (it == polygons().end()) {
    error = 1;
    return;
  }
  error = 0;
  const QPolygon& poly = it->second;
  QColor c = QColor::fromRgb(opaque(colour));
  Region* r = current_region();
  if (xor_mode() && r && !printer_painter(registry().current_object)) {
    // Inside and edge together, each pixel once: drawn as a mask, then XORed.
    QRect box = poly.boundingRect().adjusted(-1, -1, 1, 1).intersected(r->image.rect());
    if (box.isEmpty()) return;
    finish_drawing(*r);
    QImage mask(box.size(), QImage::Format_RGB32);
    mask.fill(0xFF000000u);
    {
      QPainter m(&mask);
      m.translate(-box.topLeft());
      m.setPen(QPen(Qt::white, 0));
      m.setBrush(Qt::white);
      m.drawPolygon(poly, Qt::OddEvenFill);
    }
    QRgb x = opaque(colour) & 0xFFFFFF;
    for (int yy = 0; yy < box.height(); ++yy)
      for (int xx = 0; xx < box.width(); ++xx)
        if (mask.pixel(xx, yy) & 0xFFFFFF) {
          QPoint q = box.topLeft() + QPoint(xx, yy);
          r->image.setPixel(q, r->image.pixel(q) ^ x);
        }
    shown(r);
    return;
  }
  paint([&](QPainter& p) {
    p.setPen(QPen(c, 0));
    p.setBrush(c);
    p.drawPolygon(poly, Qt::OddEvenFill);
  });
}

void delete_polygon_definition(int handle, int& error) {
  error = polygons().erase(handle) ? 0 : 1;
}

void graphics_write_mode(int mode) {
  registry().pen.mode = mode == XOR_MODE ? XOR_MODE : 0;
}

void set_line_width(int pixels) {
  registry().pen.width = std::max(1, pixels);
}

void clear_screen() {
  if (Region* r = current_region(); r && !printer_painter(registry().current_object)) {
    finish_drawing(*r);
    r->image.fill(0xFFFFFFFFu);
    shown(r);
  }
}

// A drawing in progress shown as it stands, at most once a frame: a repaint
// copies the whole region, which costs more than the drawing between two.
void perform_graphics_update() {
  static std::chrono::steady_clock::time_point last;
  const auto now = std::chrono::steady_clock::now();
  if (now - last < std::chrono::milliseconds(16)) return;
  last = now;
  for (auto& r : registry().regions)
    if (r->widget && r->update_pending) r->widget->repaint();
}

void set_text_attribute(int font, double size, double rotation, double /*slant*/) {
  Pen& pen = registry().pen;
  pen.font = font;
  pen.size = size > 0 ? size : 1.0;
  pen.rotation = rotation;
}

void draw_text(std::string_view text, int x, int y, int colour) {
  paint([&](QPainter& p) {
    const Pen& pen = registry().pen;
    QFont f("Liberation Mono");
    f.setPixelSize(std::max(1, static_cast<int>(12 * pen.size + 0.5)));
    // The printer's text is Latin and its font has no kerning: unshaped, the
    // PDF holds the same glyphs at the same places, at a fraction of the cost.
    QFont drawn = f;
    if (p.device()->devType() == QInternal::Printer) drawn.setStyleStrategy(QFont::PreferNoShaping);
    p.setFont(drawn);
    p.setPen(QColor::fromRgb(opaque(colour)));
    p.translate(x, y);
    p.rotate(-pen.rotation);  // counter-clockwise on a y-down page
    p.drawText(0, QFontMetrics(f).ascent(), latin1(text));
    p.resetTransform();
  });
}

void use_rgb_colours(int, int) {}

int export_jpeg(std::string_view path, double quality) {
  Region* r = current_region();
  if (!r) return 0;
  QImageWriter writer(QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size()))), "jpeg");
  writer.setQuality(std::clamp(static_cast<int>(quality * 100 + 0.5), 0, 100));
  finish_drawing(*r);
  return writer.write(r->image) ? 1 : 0;
}

int clearwin_info(std::string_view name) {
  QString n = latin1(name).trimmed().toUpper();
  Registry& reg = registry();
  Region* r = reg.event_region ? reg.event_region.get() : current_region();
  if (n == "GRAPHICS_MOUSE_X") return r ? r->mouse_x : 0;
  if (n == "GRAPHICS_MOUSE_Y") return r ? r->mouse_y : 0;
  if (n == "GRAPHICS_MOUSE_FLAGS") return r ? r->mouse_flags : 0;
  if (n == "MESSAGE_WPARAM") return reg.message_wparam;
  return 0;
}

}  // namespace gui
