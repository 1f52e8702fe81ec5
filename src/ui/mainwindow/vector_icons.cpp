/*
 * Builds QIcons whose pictures are drawn by lambdas at paint time through a private QIconEngine
 * subclass. Each public function captures its colours and flags by value into a painter function,
 * and Painted wraps that in an engine the returned QIcon takes over. The engine's paint turns on
 * antialiasing and dims disabled icons. Its pixmap paints into a transparent pixmap of the asked
 * size, and clone copies the painter function, so copies of an icon draw on their own.
 */
#include "ui/mainwindow/vector_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace vt8::ui {

namespace {

// Paints its picture into the rectangle asked for; Qt asks again for each
// size and device pixel ratio, so nothing is scaled from a bitmap.
class PaintedIcon : public QIconEngine {
public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;
    explicit PaintedIcon(Painter paint) : paint_(std::move(paint)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Save and restore keep the render hint and opacity from leaking into the caller's
        // painter.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Only Disabled differs, at 40 % opacity; Active and Selected draw like Normal, and the
        // state is ignored.
        if (mode == QIcon::Disabled) painter->setOpacity(0.4);
        paint_(*painter, QRectF(rect));
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        // A new QPixmap's content is undefined, so it is cleared to transparent to keep the area
        // around the shape see-through.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    // The copy shares nothing with this engine but a copy of the painter function.
    QIconEngine* clone() const override { return new PaintedIcon(paint_); }

private:
    Painter paint_;
};

QIcon Painted(PaintedIcon::Painter paint) { return QIcon(new PaintedIcon(std::move(paint))); }

}  // namespace

QIcon LedIcon(LedKind kind, bool lit) {
    const QColor on = kind == LedKind::Receive ? QColor(0, 220, 0) : QColor(255, 40, 40);
    const QColor off = kind == LedKind::Receive ? QColor(0, 70, 0) : QColor(90, 0, 0);
    return Painted([=](QPainter& p, const QRectF& r) {
        // The LED's diameter is 70 % of the shorter side, centred; a 20×16 rectangle gives an 11.2
        // px circle.
        const qreal d = std::min(r.width(), r.height()) * 0.7;
        const QRectF led(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
        // The gradient's centre is moved 15 % of the diameter up and left, with a radius of 60 %,
        // which gives the lens a highlight.
        QRadialGradient g(led.center() - QPointF(d * 0.15, d * 0.15), d * 0.6);
        g.setColorAt(0, lit ? on.lighter(160) : off.lighter(130));
        g.setColorAt(1, lit ? on : off);
        p.setBrush(g);
        // The outline is d/14 wide but never thinner than 1 px.
        p.setPen(QPen(QColor(40, 40, 40), std::max<qreal>(1.0, d / 14)));
        p.drawEllipse(led);
    });
}

QIcon OnlineIcon(bool online) {
    return Painted([=](QPainter& p, const QRectF& r) {
        const qreal s = std::min(r.width(), r.height());
        const QPointF c = r.center();
        const QColor colour = online ? QColor(0, 160, 0) : QColor(170, 110, 60);
        p.setPen(QPen(colour, s / 10, Qt::SolidLine, Qt::RoundCap));
        // Offline, each half moves out by 12 % of the size; at s = 20 the gap is 2.4 px per side,
        // so the blocks stand 1.6 + 4.8 = 6.4 px apart instead of 1.6.
        const qreal gap = online ? 0 : s * 0.12;
        // Two halves of a plug that meet when online.
        p.drawLine(QPointF(r.left() + s * 0.1, c.y()), QPointF(c.x() - s * 0.18 - gap, c.y()));
        p.drawLine(QPointF(c.x() + s * 0.18 + gap, c.y()), QPointF(r.right() - s * 0.1, c.y()));
        p.setBrush(colour);
        // The two blocks span c−0.2s..c−0.04s and c+0.04s..c+0.2s, each 0.4s tall, and the wires
        // end inside them at c∓0.18s.
        p.drawRoundedRect(QRectF(c.x() - s * 0.2 - gap, c.y() - s * 0.2, s * 0.16, s * 0.4), s * 0.04, s * 0.04);
        p.drawRoundedRect(QRectF(c.x() + s * 0.04 + gap, c.y() - s * 0.2, s * 0.16, s * 0.4), s * 0.04, s * 0.04);
    });
}

QIcon ViewIcon(bool onlineView) {
    return Painted([=](QPainter& p, const QRectF& r) {
        const qreal s = std::min(r.width(), r.height());
        const QRectF page(r.center().x() - s * 0.38, r.center().y() - s * 0.42, s * 0.76, s * 0.84);
        p.setPen(QPen(QColor(90, 90, 90), s / 16));
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(page);
        p.setPen(QPen(onlineView ? QColor(0, 110, 200) : QColor(60, 60, 60), s / 14));
        // Lines sit at 18, 34, 50, 66 and 82 % of the page height; the online view leaves out the
        // first two to make room for the heading band.
        const int first = onlineView ? 2 : 0;
        for (int i = first; i < 5; ++i) {
            const qreal y = page.top() + page.height() * (0.18 + i * 0.16);
            p.drawLine(QPointF(page.left() + s * 0.1, y), QPointF(page.right() - s * 0.1, y));
        }
        if (onlineView) {
            p.setBrush(QColor(0, 110, 200, 90));
            p.setPen(Qt::NoPen);
            // A translucent blue band 0.2s high across the top of the page stands for the heading.
            p.drawRect(QRectF(page.left() + s * 0.06, page.top() + s * 0.06, page.width() - s * 0.12, s * 0.2));
        }
    });
}

}  // namespace vt8::ui
