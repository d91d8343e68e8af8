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
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "platform/gui_internal.h"

namespace gui {

namespace {

constexpr int XOR_MODE = 3;

bool xor_mode() { return registry().pen.mode == XOR_MODE; }

// The colour value (red in the low byte) as an opaque pixel: colour_of's
// colour, taken apart by hand since every line and pixel asks for it.
QRgb opaque(int colour) {
  const auto c = static_cast<std::uint32_t>(colour);
  return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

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

}  // namespace

Region* find_region(int handle) {
  const auto& rs = registry().regions;
  for (auto it = rs.rbegin(); it != rs.rend(); ++it)  // the newest of a handle wins
    if ((*it)->handle == handle) return it->get();
  return nullptr;
}

namespace {

// What the drawing goes to: the current object's region, the printer's
// painter when the printer is the current object, whether that printer
// prints nothing, and the region that takes thin normal-mode lines into its
// batch. Looked up once and kept until the current object, the regions, the
// printer or the pen change (drawing_target_changed), unless turned off.
struct DrawingTarget {
  bool known = false;
  Region* region = nullptr;
  QPainter* printer = nullptr;
  bool discards = false;
  Region* batching = nullptr;
};
// not reset: what the registry and the printer job give, looked up again after any change to them
DrawingTarget g_target;
// not reset: a switch for the tests and benchmarks, on unless they turn it off
bool g_keep_target = true;

[[gnu::noinline]] const DrawingTarget& look_up_target() {
  Registry& reg = registry();
  DrawingTarget& t = g_target;
  t.region = find_region(reg.current_object);
  t.printer = printer_painter(reg.current_object);
  t.discards = printer_discards(reg.current_object);
  // The current object is a region (not the printer), the mode normal and
  // the pen one pixel wide.
  t.batching = (reg.pen.mode == XOR_MODE || reg.pen.width > 1 || t.printer) ? nullptr : t.region;
  t.known = g_keep_target;
  return t;
}

inline const DrawingTarget& target() { return g_target.known ? g_target : look_up_target(); }

// The region the drawing goes to, when the current object is a region.
Region* current_region() { return target().region; }
// The printer's painter while the printer is the current object.
QPainter* current_printer() { return target().printer; }

// One request a paint: the widget repaints the whole region anyway.
void shown(Region* r) {
  if (r->widget && !r->update_pending) {
    r->widget->update();
    r->update_pending = true;
  }
}

[[gnu::noinline]] void open_painter(Region& r) {
  r.painter = std::make_unique<QPainter>(&r.image);
  r.painter->setRenderHint(QPainter::Antialiasing, false);
  // The engine draws on the image's own memory, taken (and unshared) as
  // the painter began: pixels set there land where the painter's would.
  r.painted = reinterpret_cast<QRgb*>(const_cast<uchar*>(r.image.constBits()));
  r.painted_stride = r.image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
}

QPainter& region_painter(Region& r) {
  if (!r.painter) open_painter(r);
  return *r.painter;
}

// The pixel (x, y) of R's image, inside it, set as the painter would.
void set_painted_pixel(Region& r, int x, int y, QRgb rgb) {
  region_painter(r);
  r.painted[y * r.painted_stride + x] = rgb;
}

// The pen of thin lines.
QPen thin_pen(QRgb rgb) { return QPen(QColor::fromRgb(rgb), 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The pixels the painter sets for a thin line from (0, 0) to (dx, dy), for
// the short lines of which drawings are mostly made (the strokes of labels
// are a few pixels long). Each shape is drawn once on a scratch image and
// read back: the painter's rasterisation of a line between whole pixels
// does not depend on where the line lies, away from the image's edges.
constexpr int SHAPE_REACH = 32;

struct LineShape {
  struct Offset {
    int x, y;
  };
  std::vector<Offset> pixels;
  bool has_end = false;  // (dx, dy) is among the pixels
  int dx = 0, dy = 0;
  // How far the pixels reach beyond the box of the ends.
  int overhang = 0;
  // The extent of the pixels and of both ends.
  int left = 0, right = 0, top = 0, bottom = 0;
  // The pixels as offsets in an image whose rows are STRIDE apart, without
  // and with the end pixel.
  std::vector<qsizetype> at, with_end;
  qsizetype stride = 0;
};

// The pixels a shape painted black on the white SCRATCH, as offsets from
// its centre C, row by row, its extent grown to hold them.
template <class Shape>
void take_painted_pixels(const QImage& scratch, int c, Shape& s) {
  for (int y = 0; y < scratch.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = 0; x < scratch.width(); ++x) {
      if (row[x] == 0xFFFFFFFFu) continue;
      const LineShape::Offset o{x - c, y - c};
      s.left = std::min(s.left, o.x);
      s.right = std::max(s.right, o.x);
      s.top = std::min(s.top, o.y);
      s.bottom = std::max(s.bottom, o.y);
      s.pixels.push_back(o);
    }
  }
}

// The most any shape measured so far reaches beyond the box of its ends.
// not reset: it only grows, with the shapes, which are the same whenever measured
int g_shape_overhang = 0;

[[gnu::noinline]] LineShape* measure_line_shape(int dx, int dy) {
  auto* s = new LineShape;
  constexpr int margin = 4, c = SHAPE_REACH + margin, size = 2 * c + 1;
  QImage scratch(size, size, QImage::Format_RGB32);
  scratch.fill(0xFFFFFFFFu);
  {
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(thin_pen(0xFF000000u));
    p.drawLine(c, c, c + dx, c + dy);
  }
  s->dx = dx;
  s->dy = dy;
  s->left = std::min(0, dx);
  s->right = std::max(0, dx);
  s->top = std::min(0, dy);
  s->bottom = std::max(0, dy);
  take_painted_pixels(scratch, c, *s);
  for (const LineShape::Offset& o : s->pixels) s->has_end = s->has_end || (o.x == dx && o.y == dy);
  s->overhang = std::max({std::min(0, dx) - s->left, s->right - std::max(0, dx), std::min(0, dy) - s->top,
                          s->bottom - std::max(0, dy)});
  g_shape_overhang = std::max(g_shape_overhang, s->overhang);
  return s;
}

[[gnu::noinline]] void take_stride(LineShape& s, qsizetype stride) {
  s.stride = stride;
  s.at.clear();
  for (const LineShape::Offset& o : s.pixels) s.at.push_back(o.y * s.stride + o.x);
  s.with_end = s.at;
  if (!s.has_end) s.with_end.push_back(s.dy * s.stride + s.dx);
}

// The shapes by (dx, dy), each measured when first asked for; they live to
// the end of the program.
constexpr int SHAPE_SIDE = 2 * SHAPE_REACH + 1;
// not reset: each shape is measured from its (dx, dy) alone, the same whenever asked for
LineShape* g_shapes[SHAPE_SIDE * SHAPE_SIDE] = {};

// Where the shape of (dx, dy) is kept, for dx and dy within the reach.
int shape_index(int dx, int dy) { return (dy + SHAPE_REACH) * SHAPE_SIDE + dx + SHAPE_REACH; }

// The shape of the line from (x1, y1) to (x2, y2), measured when first
// asked for, and its place INDEX; nullptr for a line beyond the reach.
[[gnu::always_inline]] inline LineShape* line_shape(int x1, int y1, int x2, int y2, int& index) {
  const long long dx = static_cast<long long>(x2) - x1, dy = static_cast<long long>(y2) - y1;
  if (dx < -SHAPE_REACH || dx > SHAPE_REACH || dy < -SHAPE_REACH || dy > SHAPE_REACH) return nullptr;
  index = shape_index(static_cast<int>(dx), static_cast<int>(dy));
  LineShape*& slot = g_shapes[index];
  if (!slot) slot = measure_line_shape(static_cast<int>(dx), static_cast<int>(dy));
  return slot;
}

// Whether shape S from (x1, y1) has its ends and pixels a pixel inside the
// edges, RIGHT and BOTTOM the last column and row inside them, so that the
// painter would clip nothing.
inline bool clear_of_edges(const LineShape& s, int x1, int y1, int right, int bottom) {
  return x1 + s.left >= 1 && y1 + s.top >= 1 && x1 + s.right <= right && y1 + s.bottom <= bottom;
}

// The shape of a short line lying inside R's image, ready to be set in the
// image the painter draws on (open after the call); nullptr for other lines.
[[gnu::always_inline]] inline const LineShape* stamp_shape(Region& r, int x1, int y1, int x2, int y2) {
  int index = 0;
  LineShape* s = line_shape(x1, y1, x2, y2, index);
  if (!s || !clear_of_edges(*s, x1, y1, r.width - 2, r.height - 2)) return nullptr;
  region_painter(r);
  if (s->stride != r.painted_stride) take_stride(*s, r.painted_stride);
  return s;
}

// Sets OFFSETS from (x, y) of R's painted image to RGB.
void stamp(Region& r, int x, int y, const std::vector<qsizetype>& offsets, QRgb rgb) {
  QRgb* start = r.painted + y * r.painted_stride + x;
  for (const qsizetype a : offsets) start[a] = rgb;
}

// Draws the lines and pixels held back on R.
void flush_batch(Region& r) {
  if (r.batch_lines.empty()) return;
  QPainter& p = region_painter(r);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setPen(thin_pen(r.batch_rgb));
  p.drawLines(r.batch_lines.data(), static_cast<int>(r.batch_lines.size()));
  r.batch_lines.clear();
}

// A batch holds a few thousand calls, so that a drawing in progress still
// shows its parts.
constexpr std::size_t BATCH_SIZE = 4096;

// Room in R's batch for something in colour RGB: a batch in another colour,
// or a full one, is drawn first.
void batch_for(Region& r, QRgb rgb) {
  if (r.batch_rgb != rgb || r.batch_lines.size() >= BATCH_SIZE) {
    flush_batch(r);
    r.batch_rgb = rgb;
  }
}

// A line in R's batch colour RGB held for the painter, with its end pixel
// when WITH_END; a full batch is drawn first.
template <bool WITH_END>
void hold_for_painter(Region& r, int x1, int y1, int x2, int y2, QRgb rgb) {
  if (r.batch_lines.size() >= BATCH_SIZE) flush_batch(r);
  r.batch_lines.emplace_back(x1, y1, x2, y2);
  if (WITH_END && x2 >= 0 && y2 >= 0 && x2 < r.width && y2 < r.height) set_painted_pixel(r, x2, y2, rgb);
}

// The region drawn on when it can take thin normal-mode drawing into its
// batch: the current object is a region (not the printer), the mode normal
// and the pen one pixel wide.
Region* batching_region() { return target().batching; }

// Runs f with a painter on the current object set up for the pen's mode.
template <typename F>
void paint(F f) {
  const DrawingTarget& t = target();
  if (t.discards) return;
  if (QPainter* pp = t.printer) {
    pp->save();
    pp->setRenderHint(QPainter::Antialiasing, false);
    f(*pp);
    pp->restore();
    return;
  }
  Region* r = current_region();
  if (!r) return;
  flush_batch(*r);
  QPainter& p = region_painter(*r);
  p.setCompositionMode(xor_mode() ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver);
  f(p);
  shown(r);
}

// The pen of the last line, kept: most lines of a drawing share one.
const QPen& line_pen(int colour) {
  // not reset: the pen of the last colour and width, made again when either differs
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
  // not reset: polygons by handle; handles only grow, so that a new one never meets an old one
  static auto* m = new std::map<int, QPolygon>;
  return *m;
}
// not reset: polygon handles only grow, so that a new one never meets an old one
int next_polygon = 0;

// The pixels the painter sets for a small filled polygon with its thin
// edge, relative to its first point: measured once on a scratch image, as
// the line shapes are, and set again wherever the same polygon lies inside
// a region away from its edges (flow arrows repeat a few shapes).
constexpr int POLY_REACH = 24;
constexpr int POLY_MAX_POINTS = 8;

struct PolygonShape {
  std::vector<LineShape::Offset> pixels;
  int left = 0, right = 0, top = 0, bottom = 0;  // of the pixels and the points
  std::vector<qsizetype> at;                     // the pixels at STRIDE
  qsizetype stride = 0;
};

// not reset: a switch for the tests and benchmarks, on unless they turn it off
bool g_polygon_shapes = true;
// not reset: a count that tests read as a difference
long g_polygon_shape_lookups = 0;

[[gnu::noinline]] PolygonShape* measure_polygon_shape(const QPolygon& rel) {
  auto* s = new PolygonShape;
  constexpr int margin = 4, c = POLY_REACH + margin, size = 2 * c + 1;
  QImage scratch(size, size, QImage::Format_RGB32);
  scratch.fill(0xFFFFFFFFu);
  {
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor::fromRgb(0xFF000000u), 0));
    p.setBrush(QColor::fromRgb(0xFF000000u));
    p.drawPolygon(rel.translated(c, c), Qt::OddEvenFill);
  }
  for (const QPoint& q : rel) {
    s->left = std::min(s->left, q.x());
    s->right = std::max(s->right, q.x());
    s->top = std::min(s->top, q.y());
    s->bottom = std::max(s->bottom, q.y());
  }
  take_painted_pixels(scratch, c, *s);
  return s;
}

// A small polygon's count and points relative to its first.
using PolygonKey = std::array<int, 2 * POLY_MAX_POINTS + 1>;
struct PolygonKeyHash {
  std::size_t operator()(const PolygonKey& k) const {
    std::uint64_t h = 1469598103934665603u;
    for (const int v : k) h = (h ^ static_cast<std::uint32_t>(v)) * 1099511628211u;
    return static_cast<std::size_t>(h);
  }
};

// The shape of POLY when it is small and lies inside R's image a pixel
// away from its edges, ready at the image's stride; nullptr otherwise.
const PolygonShape* polygon_shape(Region& r, const QPolygon& poly) {
  const int n = static_cast<int>(poly.size());
  if (!g_polygon_shapes || n < 1 || n > POLY_MAX_POINTS) return nullptr;
  ++g_polygon_shape_lookups;
  const QPoint o = poly[0];
  PolygonKey key{};
  key[0] = n;
  for (int i = 0; i < n; ++i) {
    const long long dx = static_cast<long long>(poly[i].x()) - o.x(), dy = static_cast<long long>(poly[i].y()) - o.y();
    if (dx < -POLY_REACH || dx > POLY_REACH || dy < -POLY_REACH || dy > POLY_REACH) return nullptr;
    key[2 * i + 1] = static_cast<int>(dx);
    key[2 * i + 2] = static_cast<int>(dy);
  }
  // not reset: shapes measured from their points alone
  static auto* shapes = new std::unordered_map<PolygonKey, PolygonShape*, PolygonKeyHash>;
  PolygonShape*& slot = (*shapes)[key];
  if (!slot) {
    QPolygon rel;
    for (int i = 0; i < n; ++i) rel << QPoint(key[2 * i + 1], key[2 * i + 2]);
    slot = measure_polygon_shape(rel);
  }
  PolygonShape& s = *slot;
  if (o.x() + s.left < 1 || o.y() + s.top < 1 || o.x() + s.right > r.width - 2 || o.y() + s.bottom > r.height - 2)
    return nullptr;
  region_painter(r);
  if (s.stride != r.painted_stride) {
    s.stride = r.painted_stride;
    s.at.clear();
    for (const LineShape::Offset& q : s.pixels) s.at.push_back(q.y * s.stride + q.x);
  }
  return &s;
}

}  // namespace

void finish_drawing(Region& r) {
  flush_batch(r);
  r.painter.reset();
  r.painted = nullptr;
}

// --- Regions of the windows ----------------------------------------------------------

QWidget* make_region(OpenWindow* w, Control* c, QWidget* parent) {
  auto r = std::make_shared<Region>();
  Item& it = *c->item;
  r->handle = it.handle;
  // not reset: serials only grow, so that kept pixels never meet another region
  static std::uint64_t last_serial = 0;
  r->serial = ++last_serial;
  r->win = w;
  r->owner = ref_of(w);
  r->item = &it;
  r->image = QImage(std::max(1, it.width), std::max(1, it.height), QImage::Format_RGB32);
  r->image.fill(0xFFFFFFFFu);
  r->width = r->image.width();
  r->height = r->image.height();
  auto* widget = new RegionWidget(r, parent);
  widget->setFixedSize(r->image.size());
  r->widget = widget;
  registry().regions.push_back(r);
  drawing_target_changed();  // the newest region of a handle is the one drawn on
  return widget;
}

void regions_closing(OpenWindow* w) {
  Registry& reg = registry();
  auto& rs = reg.regions;
  for (auto it = rs.begin(); it != rs.end();) {
    if ((*it)->win == w) {
      if ((*it)->item->region_control) *(*it)->item->region_control = 1;
      if (reg.event_region == *it) reg.event_region = nullptr;
      it = rs.erase(it);
      drawing_target_changed();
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

void drawing_target_changed() { g_target.known = false; }

void keep_drawing_target(bool on) {
  g_keep_target = on;
  drawing_target_changed();
}

int select_graphics_object(int handle) {
  registry().current_object = handle;
  drawing_target_changed();
  return (find_region(handle) || printer_painter(handle) || printer_discards(handle)) ? 1 : 0;
}

namespace {

// A thin normal-mode line into region R's batch, with its end pixel when
// WITH_END: stamped where its shape is known, else held for the painter.
template <bool WITH_END>
[[gnu::always_inline]] inline void batch_line(Region& r, int x1, int y1, int x2, int y2, int colour) {
  const QRgb rgb = opaque(colour);
  batch_for(r, rgb);
  if (const LineShape* s = stamp_shape(r, x1, y1, x2, y2)) {
    // The end pixel lies inside with the rest; one colour, so in any order.
    stamp(r, x1, y1, WITH_END ? s->with_end : s->at, rgb);
  } else {
    hold_for_painter<WITH_END>(r, x1, y1, x2, y2, rgb);
  }
  shown(&r);
}

}  // namespace

void draw_line(int x1, int y1, int x2, int y2, int colour) {
  if (Region* r = batching_region()) {
    batch_line<false>(*r, x1, y1, x2, y2, colour);
    return;
  }
  paint([&](QPainter& p) {
    p.setPen(line_pen(colour));
    p.drawLine(x1, y1, x2, y2);
  });
}

void draw_line_with_end(int x1, int y1, int x2, int y2, int colour) {
  // The two calls in one, for the thin lines of normal mode.
  if (Region* r = batching_region()) {
    batch_line<true>(*r, x1, y1, x2, y2, colour);
    return;
  }
  draw_line(x1, y1, x2, y2, colour);
  set_device_pixel(x2, y2, colour);
}

std::uint64_t draw_pen_steps(const int* x, const int* y, const int* draw, int n, int colour,
                             std::vector<std::int32_t>* pixels) {
  Region* r = batching_region();
  if (!r) {
    // The printer, XOR mode or a wide pen: step by step.
    for (int k = 1; k < n; ++k)
      if (draw[k] != 0) draw_line_with_end(x[k - 1], y[k - 1], x[k], y[k], colour);
    return 0;
  }
  bool kept = pixels != nullptr;
  if (kept) pixels->clear();
  const QRgb rgb = opaque(colour);
  // One colour for the run: its batch made ready once, and only a full one
  // drawn on the way.
  batch_for(*r, rgb);
  region_painter(*r);
  // What the stamps read of the region, in hand: the pixels they set might
  // otherwise be taken for it.
  QRgb* const image = r->painted;
  const qsizetype stride = r->painted_stride;
  const int right = r->width - 2, bottom = r->height - 2;
  // The run's extent: a run whose every end lies further inside the edges
  // than any shape reaches beyond its ends needs no look at each shape's.
  int left = x[0], top = y[0], far_right = x[0], far_bottom = y[0];
  for (int k = 1; k < n; ++k) {
    left = std::min(left, x[k]);
    far_right = std::max(far_right, x[k]);
    top = std::min(top, y[k]);
    far_bottom = std::max(far_bottom, y[k]);
  }
  const int reach = g_shape_overhang;
  const bool inside = static_cast<long long>(left) - reach >= 1 && static_cast<long long>(top) - reach >= 1 &&
                      static_cast<long long>(far_right) + reach <= right &&
                      static_cast<long long>(far_bottom) + reach <= bottom;
  int x1 = x[0], y1 = y[0];
  for (int k = 1; k < n; ++k) {
    const int x2 = x[k], y2 = y[k];
    if (draw[k] != 0) {
      // stamp_shape and stamp with the region in hand; a shape measured in
      // this run may reach further than the run's extent allowed for.
      int index = 0;
      LineShape* s = line_shape(x1, y1, x2, y2, index);
      if (s && ((inside && s->overhang <= reach) || clear_of_edges(*s, x1, y1, right, bottom))) {
        if (s->stride != stride) take_stride(*s, stride);
        QRgb* const start = image + y1 * stride + x1;
        for (const qsizetype a : s->with_end) start[a] = rgb;
        // Kept as where the shape went and which shape it was.
        if (kept) {
          pixels->push_back(static_cast<std::int32_t>(y1 * stride + x1));
          pixels->push_back(index);
        }
      } else {
        kept = false;  // held for the painter: not pixels to keep
        hold_for_painter<true>(*r, x1, y1, x2, y2, rgb);
      }
    }
    x1 = x2;
    y1 = y2;
  }
  shown(r);
  // One colour: the pixels set twice do no harm when replayed.
  return kept ? r->serial : 0;
}

bool replay_pixels(std::uint64_t serial, const std::int32_t* pixels, std::size_t n, int colour) {
  Region* r = batching_region();
  if (!r || r->serial != serial) return false;
  const QRgb rgb = opaque(colour);
  batch_for(*r, rgb);
  region_painter(*r);
  QRgb* const image = r->painted;
  for (std::size_t k = 0; k + 1 < n; k += 2) {
    LineShape& s = *g_shapes[pixels[k + 1]];
    // Another region's width may have been drawn with since.
    if (s.stride != r->painted_stride) take_stride(s, r->painted_stride);
    QRgb* const start = image + pixels[k];
    for (const qsizetype a : s.with_end) start[a] = rgb;
  }
  shown(r);
  return true;
}

void set_device_pixel(int x, int y, int colour) {
  if (QPainter* pp = current_printer()) {
    pp->fillRect(x, y, 1, 1, QColor::fromRgb(opaque(colour)));
    return;
  }
  Region* r = current_region();
  if (!r || x < 0 || y < 0 || x >= r->width || y >= r->height) return;
  QRgb c = opaque(colour);
  if (!xor_mode()) {
    // The one pixel, with the lines around it.
    batch_for(*r, c);
    set_painted_pixel(*r, x, y, c);
    shown(r);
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

namespace {

void fill_shape(const QPolygon& poly, int colour);

}  // namespace

void fill_polygon(int handle, int colour, int& error) {
  auto it = polygons().find(handle);
  if (it == polygons().end()) {
    error = 1;
    return;
  }
  error = 0;
  fill_shape(it->second, colour);
}

void fill_polygon_points(const int* x, const int* y, int n, int colour) {
  if (n <= 0) return;  // no vertex: nothing to fill
  // not reset: scratch for one polygon's points, filled before each use
  static QPolygon poly;
  poly.resize(n);
  for (int i = 0; i < n; ++i) poly[i] = QPoint(x[i], y[i]);
  fill_shape(poly, colour);
}

namespace {

// POLY filled in COLOUR with its thin edge on the current object.
void fill_shape(const QPolygon& poly, int colour) {
  QColor c = QColor::fromRgb(opaque(colour));
  Region* r = current_region();
  if (xor_mode() && r && !current_printer()) {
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
  if (r && !xor_mode() && !current_printer()) {
    flush_batch(*r);
    if (const PolygonShape* s = polygon_shape(*r, poly)) {
      stamp(*r, poly[0].x(), poly[0].y(), s->at, opaque(colour));
      shown(r);
      return;
    }
  }
  paint([&](QPainter& p) {
    p.setPen(QPen(c, 0));
    p.setBrush(c);
    p.drawPolygon(poly, Qt::OddEvenFill);
  });
}

}  // namespace

void keep_polygon_shapes(bool on) { g_polygon_shapes = on; }

long polygon_shapes_looked_up() { return g_polygon_shape_lookups; }

void delete_polygon_definition(int handle, int& error) {
  error = polygons().erase(handle) ? 0 : 1;
}

void graphics_write_mode(int mode) {
  registry().pen.mode = mode == XOR_MODE ? XOR_MODE : 0;
  drawing_target_changed();
}

void set_line_width(int pixels) {
  registry().pen.width = std::max(1, pixels);
  drawing_target_changed();
}

void clear_screen() {
  if (Region* r = current_region(); r && !current_printer()) {
    finish_drawing(*r);
    r->image.fill(0xFFFFFFFFu);
    shown(r);
  }
}

// A drawing in progress shown as it stands, at most once a frame: a repaint
// copies the whole region, which costs more than the drawing between two.
void perform_graphics_update() {
  // not reset: when the screen was last updated, which paces only how often it is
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
    p.drawText(0, QFontMetrics(f).ascent(), shown_text(text));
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
