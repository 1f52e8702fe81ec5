/*
 * Implements PrintTarget on a QPrinter and a QPainter. begin opens the painter and reports the
 * page geometry in device pixels, drawLine and newPage lay out the text, and end or abort close
 * the job. For PDF output the printer writes to a temporary name beside the target; end renames it
 * over the target and abort deletes it.
 */
#include "ui/log/print_target.h"

#include <QFontMetrics>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>
#include <unistd.h>

#include "core/foundation/output_file.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

QtPrintTarget::QtPrintTarget(const QString& printerName, const std::string& pdfPath, const QFont& font)
    : font_(font) {
    if (printerName.isEmpty()) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        // Written beside its name and renamed when complete, so that a
        // cancelled job leaves the previous file as it was; a name that is
        // not a regular file (a device, a directory) is never replaced.
        pdfPath_ = ReplacedFile(pdfPath);
        // For example, /data/Log8.pdf is written as /data/Log8.pdf.tmp1234 by process 1234. An
        // empty pdfPath_ leaves tmpPath_ empty, and begin then refuses to start.
        if (!pdfPath_.empty()) tmpPath_ = pdfPath_ + ".tmp" + std::to_string(::getpid());
        printer_->setOutputFileName(Q(tmpPath_));
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(printerName), QPrinter::HighResolution);
    }
    // Full-page mode puts the origin at the paper's corner, so the margins set in begin are the
    // only ones.
    printer_->setFullPage(true);
}

// If the target is destroyed while still painting, the job is aborted, which also removes the
// temporary file.
QtPrintTarget::~QtPrintTarget() {
    if (painter_.isActive()) abort();
}

bool QtPrintTarget::begin(Page& page) {
    if (printer_->outputFormat() == QPrinter::PdfFormat && tmpPath_.empty()) return false;
    if (!painter_.begin(printer_.get())) return false;
    painter_.setFont(font_);
    const QFontMetrics m(painter_.font(), printer_.get());
    const int dpiX = printer_->logicalDpiX();
    const int dpiY = printer_->logicalDpiY();
    page.lineHeight = m.height();
    // Half an inch at top and bottom and a third of an inch on the left; at 1200 dpi that is 600
    // pixels above and below and 400 to the left.
    page.top = dpiY / 2;
    page.bottomLimit = printer_->height() - dpiY / 2;
    left_ = dpiX / 3;
    ascent_ = m.ascent();
    return true;
}

void QtPrintTarget::newPage() { printer_->newPage(); }

void QtPrintTarget::drawLine(int32_t y, const std::string& text) {
    // y is the top of the line, while drawText places text on its baseline, hence the added
    // ascent.
    painter_.drawText(left_, y + ascent_, Q(text));
}

void QtPrintTarget::end() {
    painter_.end();
    if (!tmpPath_.empty()) RenameOver(tmpPath_, pdfPath_);
}

void QtPrintTarget::abort() {
    printer_->abort();
    if (painter_.isActive()) painter_.end();
    if (!tmpPath_.empty()) std::remove(tmpPath_.c_str());
}

}  // namespace vt8::ui
