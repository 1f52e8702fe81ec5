/*
 * Builds the main window's widgets and joins them to the engine held in Program. The constructor
 * creates the actions, menus, tool bars, centre and find bar, then fills the p_.window hooks and
 * the QtHost callbacks so that each side can call the other. A 54 ms timer runs ProgramTick. After
 * every entry into the engine (tick, command, host message, sender timer or received data),
 * syncPorts matches the socket notifiers to the ports' descriptors again. Each view rebuild lays
 * the view out, calls RebuildView, then moves the scroll bar and records area_.changes so that
 * later refreshes repaint only on new changes.
 */
#include "ui/mainwindow/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "core/app/close_sequence.h"
#include "core/app/language.h"
#include "core/app/recent_files.h"
#include "core/app/host_dispatch.h"
#include "core/app/program_tick.h"
#include "core/app/view_kind.h"
#include "core/display/colour_table.h"
#include "core/display/element_texts.h"
#include "core/app/view_online.h"
#include "core/app/view_rebuild.h"
#include "core/display/view_status_grid.h"
#include "core/link/port_events.h"
#include "core/foundation/port_io.h"
#include "ui/help/help_window.h"
#include "core/link/send_engine.h"
#include "ui/common/qt_host.h"
#include "ui/common/qt_text.h"
#include "ui/mainwindow/status_panels.h"
#include "ui/mainwindow/vector_icons.h"
#include "ui/display/table_colour.h"
#include "ui/mainwindow/view_widget.h"

namespace vt8::ui {

namespace {

// Interval of the engine tick in milliseconds; the timer is set up here but runs only once start()
// is called.
constexpr int kTickMs = 54;
constexpr int kMinWidth = 500;
constexpr int kMinHeight = 304;
// Gap in pixels between the status grid's lower edge and the top of a notice, used by noticePlace.
constexpr int kNoticeBelowGrid = 30;

// LEDs in the order R1, T1, R2, T2.
QIcon LedIconFor(int i, bool lit) { return LedIcon(i % 2 == 0 ? LedKind::Receive : LedKind::Transmit, lit); }

}  // namespace

// The build steps run before the hooks and texts, because the hooks and texts reach view_, grid_
// and the actions those steps create; applyViewFont needs view_ to exist.
MainWindow::MainWindow(Program& p, QtHost& host) : p_(p), host_(host) {
    setMinimumSize(kMinWidth, kMinHeight);
    buildActions();
    buildMenus();
    buildToolBars();
    buildCentre();
    buildFind();
    installHooks();
    host_.dialogParent = this;
    host_.noticePlace = [this] { return noticePlace(); };
    // A host message or sender timer may open or close a port inside the engine, so syncPorts
    // follows each one.
    host_.onMessage = [this](HostMessage m, intptr_t w, intptr_t l) {
        DispatchHostMessage(p_, m, w, l);
        syncPorts();
    };
    host_.onTimer = [this](uint32_t id, intptr_t tag) {
        OnSenderTimer(p_, id, tag);
        syncPorts();
    };
    // While a question waits for its answer nothing enters the engine.
    connect(&host_, &QtHost::pauseChanged, this, [this](bool paused) {
        // A channel without an open port has a null slot, which is skipped.
        for (QSocketNotifier* n : notifiers_)
            if (n) n->setEnabled(!paused);
    });
    tickTimer_.setInterval(kTickMs);
    connect(&tickTimer_, &QTimer::timeout, this, &MainWindow::tick);
    // A focus change can bring a modal dialog up or take it down, so the digit actions are enabled
    // or disabled again on each one.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateViewActionsEnabled(); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        // Coming back to the active state asks the engine for a plain rebuild of the view.
        if (s == Qt::ApplicationActive) RequestRebuild(p_, kRebuildPlain);
    });
    applyViewFont();
    applyTexts();
    applyFindTexts();
    applyShortcuts();
}

// The timer stops and each callback held by the host or the engine is cleared, since they capture
// this and would otherwise call into a destroyed window.
MainWindow::~MainWindow() {
    tickTimer_.stop();
    host_.onMessage = nullptr;
    host_.onTimer = nullptr;
    host_.noticePlace = nullptr;
    host_.dialogParent = nullptr;
    p_.window = WindowHooks{};
}

// Replaces any earlier command of that name; an action of that name becomes visible before
// refreshVisibility runs.
void MainWindow::setCommand(const QString& name, std::function<void()> command) {
    commands_[name] = std::move(command);
    if (QAction* a = action(name)) a->setVisible(true);
    refreshVisibility();
}

QAction* MainWindow::action(const QString& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

// The triggered slot looks the command up by name when it fires, so setCommand can supply or
// replace it later. A missing or empty command does nothing. After a command runs, syncPorts
// catches ports it opened or closed.
QAction* MainWindow::makeAction(const QString& name, std::function<void()> run) {
    auto* a = new QAction(this);
    a->setObjectName(name);
    actions_[name] = a;
    if (run) commands_[name] = std::move(run);
    connect(a, &QAction::triggered, this, [this, name] {
        auto it = commands_.find(name);
        if (it == commands_.end() || !it->second) return;
        it->second();
        syncPorts();
    });
    return a;
}

// refreshView runs the online view tick and repaints only when area_.changes differs from the
// count last painted, so ticks that change nothing cause no paint.
void MainWindow::installHooks() {
    p_.window.viewState = [this] { refreshViewState(); };
    p_.window.actionCaptions = [this] { refreshActionCaptions(); };
    p_.window.refreshView = [this] {
        OnlineViewTick(p_, area_);
        if (area_.changes != paintedChanges_) {
            paintedChanges_ = area_.changes;
            view_->update();
        }
    };
    p_.window.loadElementTexts = [this](const std::string& file) { return LoadElementTexts(p_, file); };
    p_.window.clearElementTexts = [this] { ClearElementTexts(p_.txt); };
    p_.window.rebuildView = [this](int code) { rebuild(code, kNoThumb); };
    p_.window.reloadLanguage = [this] { reloadLanguage(); };
}

void MainWindow::buildCentre() {
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    grid_ = new QTableWidget(centre);
    grid_->setObjectName("tbSt");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(grid_, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    view_ = new ViewWidget(area_, centre);
    view_->setObjectName("view");
    scroll_ = new QScrollBar(Qt::Vertical, centre);
    scroll_->setObjectName("scbrLog");
    scroll_->setRange(0, kScrollRange);
    // The scroll bar starts at the end of its range.
    scroll_->setValue(kScrollRange);
    scroll_->setPageStep(50);
    row->addWidget(view_, 1);
    row->addWidget(scroll_);
    column->addLayout(row, 1);
    panels_ = new StatusPanels(centre);
    panels_->setObjectName("stbrMain");
    column->addWidget(panels_);
    setCentralWidget(centre);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        popup_->popup(view_->mapToGlobal(at));
    });
    connect(view_, &ViewWidget::keyPressed, this, &MainWindow::onViewKey);
    connect(view_, &ViewWidget::wheelTurned, this, [this](int steps) {
        // In the online view the wheel does nothing. Otherwise each step rebuilds by one line; for
        // example, steps of -3 give three kViewLineUp rebuilds.
        if (p_.einst.ausgonl) return;
        for (int i = 0; i < std::abs(steps); ++i) rebuild(steps > 0 ? kViewLineDown : kViewLineUp, kNoThumb);
    });
    connect(view_, &ViewWidget::resized, this, [this] {
        // Layout comes first so that the rebuild sees the new height.
        layoutView();
        RequestRebuild(p_, kRebuildPlain);
    });
    connect(scroll_, &QScrollBar::actionTriggered, this, &MainWindow::onScrollAction);
}

void MainWindow::applyViewFont() {
    // Liberation Mono is kept only when the font Qt resolves for it is fixed pitch; otherwise the
    // system's fixed font is used.
    QFont f("Liberation Mono");
    if (!QFontInfo(f).fixedPitch()) f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(ViewFontSize(p_.einst.farb));
    view_->setViewFont(f);
    layoutView();
}

void MainWindow::layoutView() {
    LayoutView(p_.einst, area_, view_->lineHeight(), 0, 0, view_->height());
}

// Every rebuild lays the view out first, so a changed height or font is counted. RebuildView
// returns the position for the scroll bar.
void MainWindow::rebuild(int code, int pos) {
    layoutView();
    showRebuilt(RebuildView(p_, area_, code, pos));
}

void MainWindow::showRebuilt(int32_t at) {
    // In the online view the scroll bar stays where it is. The blocker keeps this programmatic
    // move from reaching the scroll bar's slots.
    if (!p_.einst.ausgonl) {
        const QSignalBlocker quiet(scroll_);
        scroll_->setValue(at);
    }
    // Recording the count marks this state as painted, so the refreshView hook does not repaint it
    // again.
    paintedChanges_ = area_.changes;
    view_->update();
}

// The layout comes first so that the first tick sees the real view size. syncPorts picks up ports
// the engine opened before the timer started.
void MainWindow::start() {
    layoutView();
    tickTimer_.start();
    syncPorts();
}

void MainWindow::tick() {
    // While the engine is paused the whole tick is skipped, LEDs and grid included.
    if (host_.enginePaused()) return;
    ProgramTick(p_);
    syncPorts();
    lightLeds();
    // The grid counters are refreshed on each tick only in the online view.
    if (p_.einst.ausgonl) refreshGridCells(true);
}

void MainWindow::lightLeds() {
    const T_LedVar* leds[4] = {&p_.com1.LedR, &p_.com1.LedT, &p_.com2.LedR, &p_.com2.LedT};
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of tbtn says whether the LED is lit. ledLit_ holds the state last shown, so an
        // icon changes only when that bit flips.
        const bool lit = (leds[i]->tbtn & 1) != 0;
        if (lit == ledLit_[i]) continue;
        ledLit_[i] = lit;
        leds_[i]->setIcon(LedIconFor(i, lit));
    }
}

// Received data is announced by the port's descriptor; the engine opens and
// closes ports itself, so the notifiers follow it after every engine call.
void MainWindow::syncPorts() {
    T_ComVar* channels[2] = {&p_.com1, &p_.com2};
    for (int i = 0; i < 2; ++i) {
        T_ComVar& c = *channels[i];
        // A missing or closed port counts as descriptor -1.
        const int fd = c.pCp && c.pCp->isOpen() ? c.pCp->fd() : -1;
        if (fd == notifierFds_[i]) continue;
        // The old notifier is deleted before a new one is made, so a channel never has two
        // notifiers.
        delete notifiers_[i];
        notifiers_[i] = nullptr;
        notifierFds_[i] = fd;
        if (fd < 0) continue;
        notifiers_[i] = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        // A notifier made while the engine is paused starts disabled, matching the pauseChanged
        // handler.
        notifiers_[i]->setEnabled(!host_.enginePaused());
        // c refers to p_.com1 or p_.com2. The slot checks the pause again, because notifiers can
        // be made while paused, and calls syncPorts because the engine may close the port while
        // reading.
        connect(notifiers_[i], &QSocketNotifier::activated, this, [this, &c] {
            if (host_.enginePaused()) return;
            OnReceivedData(p_, c);
            syncPorts();
        });
    }
}

// The cells show the view's fixed font, wider than the grid's own: a column
// takes at least the width of its widest text, so that none is cut.
void MainWindow::fitGridColumns() {
    // The grid is fixed to the sum of its column widths plus 4, since both scroll bars are off;
    // for example, columns of 60 and 80 give 144.
    constexpr int kCellPadding = 10;
    int width = 4;
    for (int c = 0; c < grid_->columnCount(); ++c) {
        // w starts at the current width, so a column only grows here.
        int w = grid_->columnWidth(c);
        for (int r = 0; r < grid_->rowCount(); ++r) {
            const QTableWidgetItem* item = grid_->item(r, c);
            if (!item) continue;
            // An item's own font is used when one is set; otherwise the grid's font.
            const QFont f = item->data(Qt::FontRole).isValid() ? item->font() : grid_->font();
            w = std::max(w, QFontMetrics(f).horizontalAdvance(item->text()) + kCellPadding);
        }
        grid_->setColumnWidth(c, w);
        width += w;
    }
    grid_->setFixedWidth(width);
}

QPoint MainWindow::noticePlace() const {
    // 30 pixels below the status grid, whether or not it is shown.
    const QPoint gridTop = centralWidget()->mapToGlobal(QPoint(0, 0));
    // x is the frame's left edge plus a fifth of its width; for example, a frame at 100 that is
    // 900 wide gives 280.
    return {frameGeometry().left() + frameGeometry().width() / 5,
            gridTop.y() + grid_->height() + kNoticeBelowGrid};
}

QString MainWindow::shownText() const {
    std::vector<const ViewLine*> lines;
    for (const ViewLine& l : area_.lines) lines.push_back(&l);
    // The stable sort orders lines by y and keeps lines of equal y in their area_ order. Each line
    // ends in a newline, and no lines give an empty string.
    std::stable_sort(lines.begin(), lines.end(), [](const ViewLine* a, const ViewLine* b) { return a->y < b->y; });
    QString text;
    for (const ViewLine* l : lines) text += Q(l->text) + "\n";
    return text;
}

void MainWindow::onViewKey(QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Copy is checked before the view kind, so it works in every view.
    if (e->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(shownText());
        return;
    }
    const bool viewSwitchKeys = p_.einst.opt[1];
    if (p_.einst.ausgonl) {
        // In the online view, Up or Down toggles the view kind only when those keys are switched
        // on; every other key is ignored.
        if (viewSwitchKeys && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) ToggleViewKind(p_);
        return;
    }
    if (viewSwitchKeys && e->key() == Qt::Key_Escape) {
        ToOnlineView(p_);
        return;
    }
    // Shift and Ctrl pick among variants in ScrollCode; keys not listed return without a rebuild.
    int code = -1;
    switch (e->key()) {
        case Qt::Key_Up: code = ScrollCode(ScrollAction::LineUp, shift, ctrl); break;
        case Qt::Key_Down: code = ScrollCode(ScrollAction::LineDown, shift, ctrl); break;
        case Qt::Key_PageUp: code = ScrollCode(ScrollAction::PageUp, shift, ctrl); break;
        case Qt::Key_PageDown: code = ScrollCode(ScrollAction::PageDown, shift, ctrl); break;
        case Qt::Key_Home: code = ScrollCode(ScrollAction::Top, shift, ctrl); break;
        case Qt::Key_End: code = ScrollCode(ScrollAction::Bottom, shift, ctrl); break;
        default: return;
    }
    rebuild(code, kNoThumb);
}

void MainWindow::onScrollAction(int a) {
    // The action carries no modifiers, so they are read from the application at the time of the
    // action.
    const Qt::KeyboardModifiers m = QApplication::keyboardModifiers();
    const bool shift = m & Qt::ShiftModifier;
    const bool ctrl = m & Qt::ControlModifier;
    int code = -1;
    switch (a) {
        case QAbstractSlider::SliderSingleStepSub: code = ScrollCode(ScrollAction::LineUp, shift, ctrl); break;
        case QAbstractSlider::SliderSingleStepAdd: code = ScrollCode(ScrollAction::LineDown, shift, ctrl); break;
        case QAbstractSlider::SliderPageStepSub: code = ScrollCode(ScrollAction::PageUp, shift, ctrl); break;
        case QAbstractSlider::SliderPageStepAdd: code = ScrollCode(ScrollAction::PageDown, shift, ctrl); break;
        case QAbstractSlider::SliderToMinimum: code = ScrollCode(ScrollAction::Top, shift, ctrl); break;
        case QAbstractSlider::SliderToMaximum: code = ScrollCode(ScrollAction::Bottom, shift, ctrl); break;
        // A drag passes the thumb position straight to the rebuild, with the redraw code.
        case QAbstractSlider::SliderMove:
            rebuild(kViewRedraw, scroll_->sliderPosition());
            return;
        default: return;
    }
    // The slider moves where the rebuild says, not where Qt would step it.
    scroll_->setSliderPosition(scroll_->value());
    rebuild(code, kNoThumb);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // When CloseProgram returns false, the close is ignored and the window is left as it is.
    if (!CloseProgram(p_)) {
        e->ignore();
        return;
    }
    tickTimer_.stop();
    T_Einst& s = p_.einst;
    // The normal placement is kept while maximised, so that the window comes
    // back there when it is no longer maximised.
    s.wstate = 1;
    // wstate 3 marks maximised and 1 normal; applyPlacement reads the same values.
    if (isMaximized()) {
        s.wstate = 3;
    } else {
        const QRect g = geometry();
        s.wtop = g.top();
        s.wleft = g.left();
        s.wheight = g.height();
        s.wwidth = g.width();
    }
    // After CloseProgram, syncPorts removes notifiers of ports it closed.
    syncPorts();
    e->accept();
}

void MainWindow::applyPlacement() {
    const T_Einst& s = p_.einst;
    // The stored rectangle is used only with a nonzero state and positive sizes; otherwise 900 by
    // 640. Maximising follows setGeometry, so the window returns to that rectangle when it is no
    // longer maximised.
    if (s.wstate != 0 && s.wwidth > 0 && s.wheight > 0) setGeometry(s.wleft, s.wtop, s.wwidth, s.wheight);
    else resize(900, 640);
    if (s.wstate == 3) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Both checks run after the base class has handled the event.
    if (e->type() == QEvent::ActivationChange) updateViewActionsEnabled();
    if (e->type() == QEvent::PaletteChange) view_->update();
}

// The digit keys act only while the main window is the active window.
void MainWindow::updateViewActionsEnabled() {
    // Active means the window is active and no modal widget is up; with a modal dialog open, all
    // ten named actions are disabled. Names without an action are skipped.
    const bool active = isActiveWindow() && !QApplication::activeModalWidget();
    for (const char* name : {"aZeit", "afBit", "afLog", "afMW", "afHex", "afByte", "afCsv", "afDez", "aAusgLog",
                             "aAusgOnl"})
        if (QAction* a = action(name)) a->setEnabled(active);
}

void MainWindow::reloadLanguage() {
    // The menu's language item set the number; a catalogue that fails keeps what it had.
    if (!LoadLanguage(p_, p_.einst.sprache)) return;
    RecentFilesToSettings(p_);
    applyTexts();
    applyFindTexts();
    refreshActionCaptions();
    ShowViewKind(p_);
    // An open help window follows, at the section it shows.
    if (HelpWindow* help = CurrentHelpWindow(); help && help->isVisible()) help->open(p_.av, help->context());
}

}  // namespace vt8::ui
