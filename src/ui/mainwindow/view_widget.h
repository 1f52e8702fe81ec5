#pragma once
// The text area of the main window: paints the lines the engine's online and
// log views keep (ViewArea), in their colours, with the status grid above
// them in the online view. Keys and the wheel go to the main window.
#include <QFont>
#include <QWidget>

#include "core/display/view_area.h"

namespace vt8::ui {

class ViewWidget : public QWidget {
    Q_OBJECT
public:
    ViewWidget(ViewArea& area, QWidget* parent = nullptr);
    void setViewFont(const QFont& f);
    const QFont& viewFont() const { return font_; }
    // Line height of the view font.
    int lineHeight() const;

signals:
    void keyPressed(QKeyEvent* e);
    void wheelTurned(int steps);  // positive: down
    void resized();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    ViewArea& area_;
    QFont font_;
    QFont bold_;
    int wheelRest_ = 0;
};

}  // namespace vt8::ui
