#pragma once
// The main window's status bar: six panels drawn by the program, each a text
// on its own background; the mouse over its left 70 % shows the full log file
// name, over the rest the full element text file name.
#include <QColor>
#include <QString>
#include <QWidget>
#include <array>

namespace vt8::ui {

struct StatusPanel {
    QString text;
    QColor background;  // invalid: the normal button face
};

class StatusPanels : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanels = 6;
    explicit StatusPanels(QWidget* parent = nullptr);

    void setPanel(int i, const StatusPanel& panel);
    const StatusPanel& panel(int i) const { return panels_[static_cast<size_t>(i)]; }
    // The hints: full log file name, full element text file name.
    void setFileNames(const QString& log, const QString& texts);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    std::array<StatusPanel, kPanels> panels_;
    QString logName_;
    QString textName_;
};

}  // namespace vt8::ui
