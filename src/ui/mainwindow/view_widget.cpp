/*
 * Paints a ViewArea it holds by reference and does not own: first the whole widget in the area's
 * background, then each line at its stored y with the pair's background behind just the text's
 * width. Key presses are passed on as a signal without handling, wheel movement is summed into
 * whole notches, and resizes are announced after the base class has handled them.
 */
#include "ui/mainwindow/view_widget.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include "ui/common/qt_text.h"
#include "ui/display/table_colour.h"

namespace vt8::ui {

namespace {
constexpr int kTextLeft = 10;

// A fixed colour chosen for a light window (pure blue, purple) vanishes on a
// dark theme's background: it is lightened there until it reads.
QColor Readable(QColor fg, const QColor& bg) {
    // Luma with the Rec. 709 weights, used to compare brightness of text and background.
    const auto luma = [](const QColor& c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); };
    // Only on a dark background (lightness below 0.5): the text is lightened by 150 % up to four
    // times while it is less than 0.35 brighter than the background.
    for (int i = 0; i < 4 && bg.lightnessF() < 0.5 && luma(fg) - luma(bg) < 0.35; ++i) fg = fg.lighter(150);
    if (bg.lightnessF() < 0.5 && luma(fg) - luma(bg) < 0.35)
        fg = QColor::fromHslF(std::max<float>(0, fg.hslHueF()), fg.hslSaturationF(), 0.8f);
    return fg;
}
constexpr int kWheelStep = 120;
}  // namespace

ViewWidget::ViewWidget(ViewArea& area, QWidget* parent) : QWidget(parent), area_(area) {
    setFocusPolicy(Qt::StrongFocus);
    // The paint event fills the whole rectangle itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ViewWidget::setViewFont(const QFont& f) {
    font_ = f;
    bold_ = f;
    bold_.setBold(true);
    // Heading lines use a bold font one point larger than the view font.
    bold_.setPointSize(f.pointSize() + 1);
    update();
}

int ViewWidget::lineHeight() const { return QFontMetrics(font_, this).height(); }

void ViewWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), PairBackground(area_.background, pal));
    const QFontMetrics plain(font_, this);
    const QFontMetrics heading(bold_, this);
    for (const ViewLine& line : area_.lines) {
        const QString text = Q(line.text);
        p.setFont(line.bold ? bold_ : font_);
        const QFontMetrics& fm = line.bold ? heading : plain;
        // The width comes from the line's own font, but the height always from the plain font, so
        // bold lines keep the same line spacing.
        const QRect box(kTextLeft, line.y, fm.horizontalAdvance(text), plain.height());
        // Lines are drawn opaque: their background is the pair's.
        const QColor bg = PairBackground(line.cl, pal);
        p.fillRect(box, bg);
        p.setPen(Readable(PairForeground(line.cl, pal), bg));
        // The baseline is the line's top plus the ascent of the font it is drawn in.
        p.drawText(QPoint(kTextLeft, line.y + fm.ascent()), text);
    }
}

void ViewWidget::keyPressEvent(QKeyEvent* e) { emit keyPressed(e); }

void ViewWidget::wheelEvent(QWheelEvent* e) {
    wheelRest_ += e->angleDelta().y();
    // Deltas are summed and whole notches of 120 taken out; touchpad deltas 40, 40, 50 give one
    // step on the third event and keep a rest of 10. Division truncates toward zero, so the rest
    // keeps its sign.
    const int steps = wheelRest_ / kWheelStep;
    wheelRest_ -= steps * kWheelStep;
    // The sign is turned round: turning the wheel away (positive delta) sends negative steps,
    // which scroll up.
    if (steps) emit wheelTurned(-steps);
    e->accept();
}

void ViewWidget::resizeEvent(QResizeEvent* e) {
    // The base class runs first, so the new size is in place when listeners react.
    QWidget::resizeEvent(e);
    emit resized();
}

}  // namespace vt8::ui
