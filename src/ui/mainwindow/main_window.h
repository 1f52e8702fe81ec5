#pragma once
// The main window: the tool bar of drop-down menus, the LED and button tool
// bars, the status grid, the view with its scroll bar and the status panels.
// It drives the engine's tick, announces the ports' received data, and runs
// the commands; what each command does lives in the engine.
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>

#include "core/app/program.h"
#include "core/display/view_area.h"
#include "core/log/log_reader.h"

class QAction;
class QMenu;
class QScrollBar;
class QSocketNotifier;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace vt8::ui {

class FindBar;
class QtHost;
class StatusPanels;
class ViewWidget;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Program& p, QtHost& host);
    ~MainWindow() override;

    // A command of a menu item or action by its name (`miAllg`, `aAFilter`...):
    // items without one stay hidden. Dialogs of other parts of the window
    // register here.
    void setCommand(const QString& name, std::function<void()> command);
    QAction* action(const QString& name) const;

    // All window texts from the catalogue (start-up and language switch).
    void applyTexts();
    // The function-key shortcuts the options switch on.
    void applyShortcuts();
    // The font of the view at the colour block's size; lays the view out again.
    void applyViewFont();
    // After the general parameters changed the protocol mode: the status
    // grid's layout, the caption and the view.
    void applyProtocolMode();
    // Placement from the settings (maximised when stored so).
    void applyPlacement();
    // Starts the tick; the engine runs from here on.
    void start();

    ViewWidget* view() const { return view_; }
    QTableWidget* statusGrid() const { return grid_; }
    QScrollBar* scrollBar() const { return scroll_; }
    StatusPanels* panels() const { return panels_; }
    const ViewArea& area() const { return area_; }
    // The top-left corner of a message dialog, in screen coordinates.
    QPoint noticePlace() const;
    // The lines the view shows, as text (Copy puts them on the clipboard).
    QString shownText() const;
    // One tick of the engine, as the timer runs it.
    void tick();
    // The log view with that entry as its first one.
    void showLogEntry(const ReaderPos& at);
    FindBar* findBar() const { return find_; }

    // Asks for a file with the file dialog set up from catalogue text n
    // (title n, extension and filter after it); empty when cancelled.
    // Tests replace it.
    std::function<QString(bool save, int n, const QString& start)> chooseFile;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBars();
    void buildCentre();
    void installHooks();
    void buildFind();
    void openFind();
    void applyFindTexts();
    void applyFindShortcuts();
    void showRebuilt(int32_t at);
    QAction* makeAction(const QString& name, std::function<void()> run);
    void refreshViewState();
    void refreshActionCaptions();
    void refreshRecentFiles();
    void refreshGridLayout();
    void refreshGridCells(bool countersOnly);
    void fitGridColumns();
    void refreshVisibility();
    void rebuild(int code, int pos);
    void layoutView();
    void reloadLanguage();
    void syncPorts();
    void onViewKey(QKeyEvent* e);
    void onScrollAction(int action);
    void updateViewActionsEnabled();
    void lightLeds();
    void runFileCommand(bool save, int n, const std::string& start,
                        const std::function<void(const std::string&)>& run);

    Program& p_;
    QtHost& host_;
    ViewArea area_;
    uint32_t paintedChanges_ = 0;
    QTimer tickTimer_;
    QSocketNotifier* notifiers_[2] = {nullptr, nullptr};
    int notifierFds_[2] = {-1, -1};

    std::map<QString, QAction*> actions_;
    std::map<QString, std::function<void()>> commands_;
    std::map<QString, QMenu*> menus_;
    QToolBar* menuBar_ = nullptr;
    QToolBar* ledBar_ = nullptr;
    QToolBar* buttonBar_ = nullptr;
    QToolButton* leds_[4] = {};
    bool ledLit_[4] = {};
    QToolButton* onlineButton_ = nullptr;
    QToolButton* viewButton_ = nullptr;
    QTableWidget* grid_ = nullptr;
    ViewWidget* view_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    StatusPanels* panels_ = nullptr;
    FindBar* find_ = nullptr;
    QMenu* popup_ = nullptr;
    std::vector<QAction*> recentActions_;
};

}  // namespace vt8::ui
