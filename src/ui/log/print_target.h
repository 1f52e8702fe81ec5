#pragma once
// The printer the log is printed on: a printer of the system, or a PDF file
// that takes its name only once the job is complete.
#include <QFont>
#include <QPainter>
#include <QString>
#include <memory>
#include <string>

#include "core/log/log_export.h"

class QPrinter;

namespace vt8::ui {

class QtPrintTarget : public PrintTarget {
public:
    // An empty printer name prints to the PDF file `pdfPath`.
    QtPrintTarget(const QString& printerName, const std::string& pdfPath, const QFont& font);
    ~QtPrintTarget() override;

    bool begin(Page& page) override;
    void newPage() override;
    void drawLine(int32_t y, const std::string& text) override;
    void end() override;
    void abort() override;

private:
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    QFont font_;
    std::string pdfPath_;
    std::string tmpPath_;
    int left_ = 0;
    int ascent_ = 0;
};

}  // namespace vt8::ui
