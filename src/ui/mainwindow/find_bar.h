#pragma once
// The find bar below the log view: a text or a regular expression, searched
// forward (Next, F3) or back (Previous, Shift+F3) from the entry at the top
// of the view. A search of a large log runs in short steps from the main
// loop with a progress bar and Cancel; the entry found goes to the top of
// the view.
#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/app/program.h"
#include "core/app/log_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace vt8::ui {

class FindBar : public QWidget {
    Q_OBJECT
public:
    FindBar(Program& p, QWidget* parent = nullptr);

    // Shows the bar with its text field focused and selected.
    void open();
    // Searches from the entry at the top of the log view.
    void find(bool backward);
    void cancel();
    bool running() const { return timer_.isActive(); }
    void applyTexts();

    // Puts an entry at the top of the log view; the window sets it.
    std::function<void(const ReaderPos&)> showEntry;
    // Gives the focus back to the view when the bar closes.
    std::function<void()> closed;

    QLineEdit* field() const { return field_; }
    QCheckBox* regexBox() const { return regex_; }
    QCheckBox* caseBox() const { return case_; }
    QProgressBar* progress() const { return progress_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* status() const { return status_; }
    const LogSearch& search() const { return search_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void step();
    void finish();
    void setStatus(int textNumber);

    Program& p_;
    LogSearch search_;
    QTimer timer_;
    QLabel* label_ = nullptr;
    QLineEdit* field_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QCheckBox* regex_ = nullptr;
    QCheckBox* case_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* status_ = nullptr;
    QToolButton* close_ = nullptr;
    int statusText_ = 0;
    int batch_ = 0;  // entries a step looks at
};

}  // namespace vt8::ui
