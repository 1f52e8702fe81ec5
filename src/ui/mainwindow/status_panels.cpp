/*
 * Draws the status bar's six panels side by side, each from a fixed width scaled up with the font,
 * and stretches the last panel to the widget's right edge. setPanel stores one panel and repaints.
 * setFileNames only stores the two tool tip texts, and mouseMoveEvent picks between them by the
 * pointer's horizontal position.
 */
#include "ui/mainwindow/status_panels.h"

#include <QMouseEvent>
#include <QPainter>

namespace vt8::ui {

namespace {
// Panel widths at 96 dpi; they grow with the font on larger screens.
constexpr int kWidths[StatusPanels::kPanels] = {60, 136, 112, 140, 140, 200};
constexpr int kTextLeft = 4;
constexpr int kTextTop = 2;
}  // namespace

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatusPanels::setPanel(int i, const StatusPanel& panel) {
    // An index outside 0..kPanels-1 is ignored without a repaint.
    if (i < 0 || i >= kPanels) return;
    panels_[static_cast<size_t>(i)] = panel;
    update();
}

void StatusPanels::setFileNames(const QString& log, const QString& texts) {
    logName_ = log;
    textName_ = texts;
}

QSize StatusPanels::sizeHint() const { return {600, fontMetrics().height() + 2 * kTextTop + 4}; }

void StatusPanels::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Scale is the average character width over 7, never below 1; with a 14 px average width it is
    // 2, so the first panel is 120 px wide.
    const qreal scale = std::max<qreal>(1.0, fontMetrics().averageCharWidth() / 7.0);
    int x = 0;
    for (int i = 0; i < kPanels; ++i) {
        const StatusPanel& s = panels_[static_cast<size_t>(i)];
        // The last panel takes its scaled width or all the width left, whichever is larger, so it
        // fills the bar; on a narrow widget it runs past the right edge.
        const int w = i == kPanels - 1 ? std::max(static_cast<int>(kWidths[i] * scale), width() - x)
                                       : static_cast<int>(kWidths[i] * scale);
        // Two pixels at each panel's right are left unpainted as a separator.
        const QRect r(x, 0, w - 2, height());
        const QColor bg = s.background.isValid() ? s.background : palette().color(QPalette::Button);
        p.fillRect(r, bg);
        // A fixed background gets dark text; the button face takes the palette's.
        p.setPen(s.background.isValid() ? QColor(Qt::black) : palette().color(QPalette::ButtonText));
        p.drawText(r.adjusted(kTextLeft, kTextTop, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, s.text);
        x += w;
    }
}

void StatusPanels::mouseMoveEvent(QMouseEvent* e) {
    // The tool tip is reset on every move: left of 70 % of the width it is the log name, from
    // there on the element text name.
    setToolTip(e->position().x() < width() * 0.7 ? logName_ : textName_);
    QWidget::mouseMoveEvent(e);
}

}  // namespace vt8::ui
