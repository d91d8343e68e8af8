// The printer as a graphics object: the printer dialog (or, in tests, its
// answer), pages of 300 pixels per inch drawn through the same routines as
// the regions, page breaks, the job name, and the end of the job on a real
// printer or in a PDF file.
#include <malloc.h>

#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/gui_internal.h"

namespace gui {

namespace {

constexpr int PRINTER_DPI = 300;

// The pixels per inch of the pages; tests print at other resolutions too.
int& printer_dpi() {
  // not reset: a test switch: the test that sets it puts it back
  static int dpi = PRINTER_DPI;
  return dpi;
}

struct PrinterJob {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
  bool discard = false;  // open without a painter: nothing is printed
  int handle = 0;
  int previous_object = 0;
};

PrinterJob& job() {
  // not reset: the printer job of the process, begun and ended by each printout
  static auto* j = new PrinterJob;
  return *j;
}

std::string& job_name() {
  // not reset: the printer job of the process, begun and ended by each printout
  static auto* s = new std::string("Velmor");
  return *s;
}

// The PDF writer takes two buffers of 10 MB for every page and frees them
// again. By the allocator's own thresholds each came fresh from the kernel
// and was faulted in page by page: a quarter of a long report's time. From
// the first job on, the heap keeps up to 64 MB of such memory for the next
// page and the next job.
void keep_page_buffers() {
#ifdef __GLIBC__
  static const bool kept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return true;
  }();
  (void)kept;
#endif
}

// The page a job starts with, before the dialog.
void set_first_page(QPrinter& printer) {
  printer.setResolution(printer_dpi());
  printer.setDocName(latin1(job_name()));
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
}

// Shows the dialog (or takes the test's answer); on success the job is open.
int open_job(int handle, bool with_pages, int* first, int* last) {
  ensure_application();
  if (job().printer) close_printer();  // a job left open ends before the next
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  set_first_page(*printer);
  int from = 0, to = 0;
  bool discard = false;
  if (unattended()) {
    auto& q = registry().printer_answers;
    if (q.empty()) {
      note_problem("no answer for the printer dialog");
      return 0;
    }
    gui::PrinterAnswer a = q.front();
    q.pop_front();
    discard = a.discard;
    if (a.pdf.empty() && !discard) return 0;
    printer->setOutputFormat(QPrinter::PdfFormat);
    if (!discard)
      printer->setOutputFileName(QFile::decodeName(QByteArray(a.pdf.data(), static_cast<qsizetype>(a.pdf.size()))));
    from = a.first;
    to = a.last;
    if (a.margin_mm >= 0.0)
      printer->setPageMargins(QMarginsF(a.margin_mm, a.margin_mm, a.margin_mm, a.margin_mm), QPageLayout::Millimeter);
  } else {
    QPrintDialog dlg(printer.get());
    dlg.setWindowTitle("Print");
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, with_pages);
    if (with_pages) dlg.setMinMax(1, 32768);
    if (dlg.exec() != QDialog::Accepted) return 0;
    if (with_pages && printer->printRange() == QPrinter::PageRange) {
      from = printer->fromPage();
      to = printer->toPage();
    }
    printer->setResolution(printer_dpi());
  }
  // The page is the printable area inside the margins the dialog leaves,
  // for a PDF file too: what lies beyond them is lost when it is printed.
  printer->setFromTo(0, 0);
  std::unique_ptr<QPainter> painter;
  if (!discard) {
    keep_page_buffers();
    painter = std::make_unique<QPainter>();
    if (!painter->begin(printer.get())) {
      note_problem("the printer could not be started");
      return 0;
    }
  }
  if (first) *first = from;
  if (last) *last = to;
  PrinterJob& j = job();
  j.printer = std::move(printer);
  j.painter = std::move(painter);
  j.discard = discard;
  j.handle = handle;
  j.previous_object = registry().current_object;
  registry().current_object = handle;
  drawing_target_changed();
  return 1;
}

QRect page_pixels() {
  PrinterJob& j = job();
  if (!j.printer) {
    ensure_application();
    QPrinter offered(QPrinter::HighResolution);
    set_first_page(offered);
    return offered.pageLayout().paintRectPixels(printer_dpi());
  }
  return j.printer->pageLayout().paintRectPixels(printer_dpi());
}

}  // namespace

QPainter* printer_painter(int handle) {
  PrinterJob& j = job();
  return j.painter && j.handle == handle ? j.painter.get() : nullptr;
}

bool printer_discards(int handle) {
  PrinterJob& j = job();
  return j.printer && j.discard && j.handle == handle;
}

void set_print_job_name(std::string_view name) { job_name() = std::string(name); }

int open_printer(int handle) { return open_job(handle, false, nullptr, nullptr); }

int open_printer_with_pages(int handle, int& first, int& last) {
  first = last = 0;
  return open_job(handle, true, &first, &last);
}

int printer_page_width() { return page_pixels().width(); }
int printer_page_height() { return page_pixels().height(); }

void new_page() {
  PrinterJob& j = job();
  if (j.printer && j.painter) j.printer->newPage();
}

int abandon_printer() {
  PrinterJob& j = job();
  if (!j.printer) return 0;
  const bool had_painter = j.painter != nullptr;
  const QString file = j.printer->outputFileName();
  const bool aborted = j.discard || !had_painter || j.printer->abort();
  if (!aborted) {
    // The PDF writer cannot abort: the file it began is removed again.
    j.painter->end();
    if (!file.isEmpty()) QFile::remove(file);
  }
  registry().current_object = j.previous_object;
  j.painter.reset();
  drawing_target_changed();
  j.printer.reset();
  j.discard = false;
  return 1;
}

int close_printer() {
  PrinterJob& j = job();
  if (!j.painter && !j.discard) return 0;
  bool ok = j.discard || j.painter->end();
  registry().current_object = j.previous_object;
  j.painter.reset();
  drawing_target_changed();
  j.printer.reset();
  j.discard = false;
  return ok ? 1 : 0;
}

}  // namespace gui

namespace gui_test {

void answer_printer(std::string_view pdf_file, int first_page, int last_page, double margin_mm) {
  gui::PrinterAnswer a;
  a.pdf = std::string(pdf_file);
  a.first = first_page;
  a.last = last_page;
  a.margin_mm = margin_mm;
  gui::registry().printer_answers.push_back(a);
}

void set_printer_resolution(int dpi) { gui::printer_dpi() = dpi > 0 ? dpi : gui::PRINTER_DPI; }

void answer_printer_cancel() { gui::registry().printer_answers.push_back({}); }

void answer_printer_discard() {
  gui::PrinterAnswer a;
  a.discard = true;
  gui::registry().printer_answers.push_back(a);
}

}  // namespace gui_test
