// The main window's commands, menus, tool bars and their texts.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include "core/app/element_texts.h"
#include "core/app/log_commands.h"
#include "core/app/online_state.h"
#include "core/app/recent_files.h"
#include "core/app/send_commands.h"
#include "core/app/view_kind.h"
#include "core/display/view_status_grid.h"
#include "core/foundation/file_names.h"
#include "core/foundation/settings_file.h"
#include "core/foundation/shown_text.h"
#include "ui/common/file_filter.h"
#include "ui/common/qt_host.h"
#include "ui/common/qt_text.h"
#include "ui/mainwindow/main_window.h"
#include "ui/mainwindow/status_panels.h"
#include "ui/mainwindow/vector_icons.h"
#include "ui/mainwindow/view_widget.h"

namespace vt8::ui {

namespace {

// Send slots per kind; each slot n gets aSeTe, aSeLi, aPaTe and aPaLi actions, and the function
// key Fn in applyShortcuts.
constexpr int kSlots = 12;
// Catalogue texts of the window.
constexpr int kTextMenuButtons = 504;  // + menu 0..6
// File menu texts follow item positions, separators included, so miExit at position 11 takes 1361.
constexpr int kTextFileMenu = 1350;
constexpr int kTextModeMenu = 523;
constexpr int kTextSendMenu = 528;
constexpr int kTextViewMenu = 532;
constexpr int kTextParaMenu = 548;
constexpr int kTextLanguageMenu = 927;
constexpr int kTextFilterMenu = 683;
constexpr int kTextHelpMenu = 689;
constexpr int kTextFilterSwitch = 686;  // + active
constexpr int kTextLedHints = 1154;
constexpr int kTextOnlineHint = 1148;  // + online
constexpr int kTextViewHint = 1151;    // + online view
// A flag is added to these numbers: 673 while offline, 674 while online; the other texts marked
// with + work the same way.
constexpr int kTextOnOffline = 673;    // + online
constexpr int kTextViewKind = 1142;    // + online view
constexpr int kTextLogFilter = 1146;
constexpr int kTextOutputFilter = 1145;
constexpr int kTextOnOff = 1139;       // + on
constexpr int kTextLogPanel = 1194;
constexpr int kTextTextsPanel = 1192;
constexpr int kTextCaption = 499;
constexpr int kTextModeName = 514;  // + protocol mode
constexpr int kTextOpenLog = 1195;
constexpr int kTextSaveLog = 1196;
constexpr int kTextLoadSendDefs = 1218;
constexpr int kTextSaveSendDefs = 1219;
constexpr int kTextLoadTexts = 1365;

// The offline colour also marks an active log or output filter in the status panels.
const QColor kOnlineColour(0, 255, 0);
const QColor kOfflineColour(240, 202, 166);
const QColor kOnlineViewColour(192, 220, 192);

// The view commands in the order of the view menu, with their formats.
struct ViewCommand {
    const char* name;
    int format;  // 0: not a format
};
constexpr ViewCommand kViewCommands[] = {{"aZeit", 0}, {"afBit", 2},    {"afLog", 3},    {"afMW", 4},
                                         {"afHex", 5}, {"afByte", 6},   {"afCsv", 7},    {"afDez", 8},
                                         {"aAusgLog", 0}, {"aAusgOnl", 0}, {"aClear", 0}, {"aReset", 0}};

// Shows only the file's name without its folder, passed to ShownName with a limit of 60; an empty
// path gives an empty name.
QString FileName(const std::string& path) { return Q(ShownName(S(QFileInfo(Q(path)).fileName()), 60)); }

}  // namespace

void MainWindow::buildActions() {
    Program& p = p_;
    // File
    makeAction("miLogOp", [this] {
        // The dialog starts at the current log file. A chosen file is added to the recent list
        // before it is opened, and the File menu is rebuilt afterwards.
        runFileCommand(false, kTextOpenLog, p_.av.dtlog, [this](const std::string& f) {
            AddRecentFile(p_, f);
            OpenLogCommand(p_, f);
            p_.av.logopt = false;
            refreshRecentFiles();
        });
    });
    makeAction("miLogSav", [this] {
        runFileCommand(true, kTextSaveLog, p_.av.dtlog, [this](const std::string& f) {
            SaveLogCommand(p_, f);
            refreshRecentFiles();
        });
    });
    makeAction("aLogDel", [&p] { DeleteLogCommand(p); });
    makeAction("miLogDrucken", nullptr);
    makeAction("miSeTeLoad", [this] {
        runFileCommand(false, kTextLoadSendDefs, p_.av.dtSeTeLi, [this](const std::string& f) {
            // Only a successful load enters the recent list; the menu is rebuilt either way.
            if (LoadSendDefinitions(p_, f)) AddRecentFile(p_, f);
            refreshRecentFiles();
        });
    });
    makeAction("miSeTeSav", [this] {
        runFileCommand(true, kTextSaveSendDefs, p_.av.dtSeTeLi, [this](const std::string& f) {
            SaveSendDefinitions(p_, f);
            refreshRecentFiles();
            // The window caption shows the send definition file's name, so the view state is
            // refreshed after saving.
            refreshViewState();
        });
    });
    makeAction("aTextLoad", [this] {
        runFileCommand(false, kTextLoadTexts, p_.av.dtTxt, [this](const std::string& f) {
            // The name that would start a download to the line interface is
            // for its maker's test set-up only; here it is not loaded as texts.
            if (QFileInfo(Q(f)).fileName().toUpper() == "ZEDO.EXE") return;
            LoadElementTextsCommand(p_, f);
            refreshRecentFiles();
            // Panel 5 shows the texts file's name, hence the refresh of the view state.
            refreshViewState();
        });
    });
    makeAction("miTextClr", [this] {
        ClearElementTextsCommand(p_);
        refreshViewState();
    });
    makeAction("miExit", [this] { close(); });
    // Mode
    makeAction("aGoOnl", [&p] { ToggleOnline(p); })->setCheckable(true);
    makeAction("aGoOffl", [&p] { GoOfflineCommand(p); })->setCheckable(true);
    makeAction("miLinkT1", nullptr);
    makeAction("miLinkT2", nullptr);
    // Send
    for (int n = 1; n <= kSlots; ++n) {
        // n is captured by value, so each action works on its own slot.
        makeAction(QString("aSeTe%1").arg(n), [&p, n] { StartSendTelegram(p, n); });
        makeAction(QString("aSeLi%1").arg(n), [&p, n] { StartSendList(p, n); });
        makeAction(QString("aPaTe%1").arg(n), nullptr);
        makeAction(QString("aPaLi%1").arg(n), nullptr);
    }
    makeAction("miSeStop", [&p] { StopSending(p); });
    // View
    makeAction("aZeit", [&p] { ToggleTimeColumn(p); })->setCheckable(true);
    for (const ViewCommand& v : kViewCommands) {
        // Entries with format 0 are commands made separately below.
        if (!v.format) continue;
        const int format = v.format;
        makeAction(v.name, [&p, format] { SetOutputFormat(p, format); })->setCheckable(true);
    }
    makeAction("aAusgLog", [&p] { ToggleViewKind(p); })->setCheckable(true);
    makeAction("aAusgOnl", [&p] { ToOnlineView(p); })->setCheckable(true);
    makeAction("aClear", [&p] { ClearOnlineView(p); });
    // After the counters are reset, the whole grid is drawn again, not only its counters.
    makeAction("aReset", [this] {
        ResetCounters(p_);
        refreshGridCells(false);
    });
    // Parameters
    makeAction("miEmSe1", nullptr);
    makeAction("miEmSe2", nullptr);
    makeAction("miAllg", nullptr);
    makeAction("miOpt", nullptr);
    makeAction("miTelSize", nullptr);
    for (int language = 0; language < 2; ++language) {
        QAction* a = makeAction(language == 0 ? "miGer" : "miUsa", [this, language] {
            p_.einst.sprache = language;
            // The language is stored at once, but the reload is only posted to the host as a
            // message, not carried out inside the menu handler.
            host_.post(HostMessage::LanguageReload, 0, 0);
        });
        a->setCheckable(true);
    }
    // Filters and help
    makeAction("aAFilter", nullptr);
    makeAction("aAFiltAE", [&p] { ToggleOutputFilter(p); });
    makeAction("miLFilter", nullptr);
    makeAction("miHelp2", nullptr);
    makeAction("aHelpF1", nullptr);
    makeAction("miVersion", nullptr);
    // aHelpF1 is in no menu; adding it to the window lets F1 reach it.
    addAction(action("aHelpF1"));
    action("aLogDel")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    action("aHelpF1")->setShortcut(QKeySequence(Qt::Key_F1));
    // The keys 1 to 8 go to aZeit and the seven formats: 1 for aZeit, 2 for afBit, and so on up to
    // 8 for afDez.
    for (int i = 0; i < 8; ++i) action(kViewCommands[i].name)->setShortcut(QKeySequence(Qt::Key_1 + i));
}

// When chooseFile is set, it replaces the file dialog and gets the same save flag, text number and
// start path. Text numbers follow n: the caption is n; saving takes suffix n+1 and filter n+2,
// opening takes suffix n+2 and filter n+3. So opening a log (1195) and saving one (1196) both use
// suffix 1197 and filter 1198.
void MainWindow::runFileCommand(bool save, int n, const std::string& start,
                                const std::function<void(const std::string&)>& run) {
    QString file;
    if (chooseFile) {
        file = chooseFile(save, n, Q(start));
    } else {
        const TextList& t = p_.av.TxtList;
        QFileDialog d(this, QTxt(t, n), QFileInfo(Q(start)).absolutePath());
        d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        d.setDefaultSuffix(QTxt(t, save ? n + 1 : n + 2));
        d.setNameFilter(QtFileFilter(Txt(t, save ? n + 2 : n + 3)));
        // The current file is preselected; with an empty start, nothing is selected.
        if (!start.empty()) d.selectFile(Q(start));
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) file = d.selectedFiles().front();
    }
    // A cancelled dialog gives an empty name, and the command is not run.
    if (!file.isEmpty()) run(S(file));
}

void MainWindow::buildMenus() {
    // Each menu is kept in menus_ under its object name; the tool bar, applyTexts and
    // refreshVisibility look it up by that name.
    auto menu = [this](const char* name) {
        auto* m = new QMenu(this);
        m->setObjectName(name);
        menus_[name] = m;
        return m;
    };
    auto add = [this](QMenu* m, const char* name) { m->addAction(action(name)); };
    QMenu* file = menu("miFile");
    for (const char* n : {"miLogOp", "miLogSav", "aLogDel", "miLogDrucken"}) add(file, n);
    file->addSeparator();
    for (const char* n : {"miSeTeLoad", "miSeTeSav"}) add(file, n);
    file->addSeparator();
    for (const char* n : {"aTextLoad", "miTextClr"}) add(file, n);
    file->addSeparator();
    add(file, "miExit");
    QMenu* mode = menu("miMode");
    for (const char* n : {"aGoOnl", "aGoOffl"}) add(mode, n);
    mode->addSeparator();
    for (const char* n : {"miLinkT1", "miLinkT2"}) add(mode, n);
    QMenu* send = menu("miSend");
    QMenu* sendTe = menu("miSeTe");
    QMenu* sendLi = menu("miSeLi");
    send->addMenu(sendTe);
    send->addMenu(sendLi);
    send->addSeparator();
    add(send, "miSeStop");
    // miSeStop is enabled each time the Send menu opens, and only while sending is active.
    connect(send, &QMenu::aboutToShow, this, [this] { action("miSeStop")->setEnabled(SendingActive(p_)); });
    QMenu* view = menu("miView");
    popup_ = menu("pmMain");
    // The View menu and the context menu share the same actions, so their checks and texts stay in
    // step.
    for (const ViewCommand& v : kViewCommands) {
        add(view, v.name);
        add(popup_, v.name);
        if (std::string(v.name) == "afDez") {
            view->addSeparator();
            popup_->addSeparator();
        }
    }
    // aClear and aReset are enabled only in the online view, checked each time either menu opens.
    auto onlineOnly = [this] {
        action("aClear")->setEnabled(p_.einst.ausgonl);
        action("aReset")->setEnabled(p_.einst.ausgonl);
    };
    connect(view, &QMenu::aboutToShow, this, onlineOnly);
    connect(popup_, &QMenu::aboutToShow, this, onlineOnly);
    QMenu* para = menu("miPara");
    QMenu* editTe = menu("miPaTe");
    QMenu* editLi = menu("miPaLi");
    para->addMenu(editTe);
    para->addMenu(editLi);
    para->addSeparator();
    for (const char* n : {"miEmSe1", "miEmSe2"}) add(para, n);
    para->addSeparator();
    for (const char* n : {"miAllg", "miOpt", "miTelSize"}) add(para, n);
    para->addSeparator();
    QMenu* language = menu("miSpr");
    para->addMenu(language);
    // The group makes the two language items exclusive.
    auto* languages = new QActionGroup(this);
    for (const char* n : {"miGer", "miUsa"}) {
        add(language, n);
        languages->addAction(action(n));
    }
    for (int n = 1; n <= kSlots; ++n) {
        sendTe->addAction(action(QString("aSeTe%1").arg(n)));
        sendLi->addAction(action(QString("aSeLi%1").arg(n)));
        editTe->addAction(action(QString("aPaTe%1").arg(n)));
        editLi->addAction(action(QString("aPaLi%1").arg(n)));
    }
    QMenu* filter = menu("miFilt");
    for (const char* n : {"aAFilter", "aAFiltAE", "miLFilter"}) add(filter, n);
    QMenu* help = menu("miHelp");
    for (const char* n : {"miHelp2", "miVersion"}) add(help, n);
    // Every action reaches its shortcut through the window, menus closed or not.
    for (auto& [name, a] : actions_) addAction(a);
}

// Seven tool buttons take the place of a menu bar. Each pops up its menu at once and is named
// tbtn_ plus the menu name, the name applyTexts and refreshVisibility search for.
void MainWindow::buildToolBars() {
    menuBar_ = addToolBar(QString());
    menuBar_->setObjectName("tbrMenu");
    menuBar_->setMovable(false);
    for (const char* name : {"miFile", "miMode", "miSend", "miView", "miPara", "miFilt", "miHelp"}) {
        auto* b = new QToolButton(menuBar_);
        b->setObjectName(QString("tbtn_") + name);
        b->setMenu(menus_[name]);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        menuBar_->addWidget(b);
    }
    ledBar_ = addToolBar(QString());
    ledBar_->setObjectName("tbrLed");
    ledBar_->setMovable(false);
    const char* ledNames[4] = {"tbtnR1", "tbtnT1", "tbtnR2", "tbtnT2"};
    // The order is R1, T1, R2, T2: even indices get the receive icon, odd ones the transmit icon,
    // and a separator splits the two pairs.
    for (int i = 0; i < 4; ++i) {
        if (i == 2) ledBar_->addSeparator();
        leds_[i] = new QToolButton(ledBar_);
        leds_[i]->setObjectName(ledNames[i]);
        leds_[i]->setIcon(LedIcon(i % 2 == 0 ? LedKind::Receive : LedKind::Transmit, false));
        leds_[i]->setAutoRaise(true);
        ledBar_->addWidget(leds_[i]);
    }
    buttonBar_ = addToolBar(QString());
    buttonBar_->setObjectName("tbrBtn");
    buttonBar_->setMovable(false);
    onlineButton_ = new QToolButton(buttonBar_);
    onlineButton_->setObjectName("tbtnOnl");
    // The button triggers aGoOnl; refreshViewState sets its check, icon and tooltip.
    onlineButton_->setDefaultAction(action("aGoOnl"));
    onlineButton_->setCheckable(true);
    onlineButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    buttonBar_->addWidget(onlineButton_);
    buttonBar_->addSeparator();
    viewButton_ = new QToolButton(buttonBar_);
    viewButton_->setObjectName("tbtnTel");
    viewButton_->setDefaultAction(action("aAusgLog"));
    viewButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    buttonBar_->addWidget(viewButton_);
}

void MainWindow::applyTexts() {
    const TextList& t = p_.av.TxtList;
    const char* menuNames[] = {"miFile", "miMode", "miSend", "miView", "miPara", "miFilt", "miHelp"};
    // Each button and its menu title share text kTextMenuButtons + i, from 504 for miFile to 510
    // for miHelp.
    for (int i = 0; i < 7; ++i) {
        auto* b = menuBar_->findChild<QToolButton*>(QString("tbtn_") + menuNames[i]);
        b->setText(QTxt(t, kTextMenuButtons + i));
        menus_[menuNames[i]]->setTitle(QTxt(t, kTextMenuButtons + i));
    }
    auto set = [&](const char* name, int n) { action(name)->setText(QTxt(t, n)); };
    // nullptr marks a separator, so the positions stay aligned with kTextFileMenu + i.
    const char* fileItems[] = {"miLogOp", "miLogSav", "aLogDel", "miLogDrucken", nullptr, "miSeTeLoad",
                               "miSeTeSav", nullptr, "aTextLoad", "miTextClr", nullptr, "miExit"};
    for (int i = 0; i < 12; ++i)
        if (fileItems[i]) set(fileItems[i], kTextFileMenu + i);
    set("aGoOnl", kTextModeMenu);
    set("aGoOffl", kTextModeMenu + 1);
    set("miLinkT1", kTextModeMenu + 3);
    set("miLinkT2", kTextModeMenu + 4);
    menus_["miSeTe"]->setTitle(QTxt(t, kTextSendMenu));
    menus_["miSeLi"]->setTitle(QTxt(t, kTextSendMenu + 1));
    set("miSeStop", kTextSendMenu + 3);
    for (int i = 0; i < 12; ++i) set(kViewCommands[i].name, kTextViewMenu + i);
    menus_["miPaTe"]->setTitle(QTxt(t, kTextParaMenu));
    menus_["miPaLi"]->setTitle(QTxt(t, kTextParaMenu + 1));
    set("miEmSe1", kTextParaMenu + 3);
    set("miEmSe2", kTextParaMenu + 4);
    set("miAllg", kTextParaMenu + 6);
    set("miOpt", kTextParaMenu + 7);
    set("miTelSize", kTextParaMenu + 8);
    menus_["miSpr"]->setTitle(QTxt(t, kTextParaMenu + 10));
    set("miGer", kTextLanguageMenu);
    set("miUsa", kTextLanguageMenu + 1);
    action(p_.einst.sprache == 0 ? "miGer" : "miUsa")->setChecked(true);
    set("aAFilter", kTextFilterMenu);
    set("miLFilter", kTextFilterMenu + 2);
    set("miHelp2", kTextHelpMenu);
    set("miVersion", kTextHelpMenu + 1);
    for (int i = 0; i < 4; ++i) leds_[i]->setToolTip(QTxt(t, kTextLedHints + i));
    // The grid is rebuilt after the texts because its headings come from the text list; the recent
    // files, captions, view state and visibility follow.
    refreshGridLayout();
    RecentFilesFromSettings(p_);
    refreshRecentFiles();
    refreshActionCaptions();
    refreshViewState();
    refreshVisibility();
}

void MainWindow::refreshVisibility() {
    // A command whose dialog is not part of the program shows no item.
    for (auto& [name, a] : actions_) {
        auto it = commands_.find(name);
        a->setVisible(it != commands_.end() && it->second);
    }
    // A submenu shows only while at least one of its items does.
    for (const char* sub : {"miPaTe", "miPaLi"}) {
        bool any = false;
        for (QAction* a : menus_[sub]->actions()) any |= a->isVisible();
        menus_[sub]->menuAction()->setVisible(any);
    }
    menus_["miSpr"]->menuAction()->setVisible(true);
    bool help = action("miHelp2")->isVisible() || action("miVersion")->isVisible();
    menuBar_->findChild<QToolButton*>("tbtn_miHelp")->setVisible(help);
    // The help button was the seventh widget added to this tool bar, so its tool bar action is at
    // index 6; hiding that action takes it off the bar.
    menuBar_->actions().at(6)->setVisible(help);
}

void MainWindow::applyShortcuts() {
    const bool* opt = p_.einst.opt;
    auto key = [&](const QString& name, bool on, QKeySequence k) {
        // A false flag clears the shortcut; a name with no action is skipped.
        if (QAction* a = action(name)) a->setShortcut(on ? k : QKeySequence());
    };
    key("aGoOnl", opt[0], Qt::Key_F8);
    key("aGoOffl", opt[0], Qt::Key_F8);
    key("aAusgLog", opt[1], Qt::Key_F9);
    key("aAusgOnl", opt[1], Qt::Key_F9);
    key("aAFiltAE", opt[2], Qt::Key_F11);
    // No shortcut for the output filter while a send editor is open.
    key("aAFilter", opt[3] && p_.av.ParaSeTeLi == 0, Qt::Key_F12);
    // Slot n uses Fn: Shift edits telegram n, Alt sends it, Shift+Ctrl edits list n and Ctrl sends
    // it. Slot 3 thus gets Shift+F3, Alt+F3, Shift+Ctrl+F3 and Ctrl+F3.
    for (int n = 1; n <= kSlots; ++n) {
        const int f = Qt::Key_F1 + n - 1;
        key(QString("aPaTe%1").arg(n), opt[4], QKeySequence(Qt::SHIFT | f));
        key(QString("aSeTe%1").arg(n), opt[5], QKeySequence(Qt::ALT | f));
        key(QString("aPaLi%1").arg(n), opt[6], QKeySequence(Qt::SHIFT | Qt::CTRL | f));
        key(QString("aSeLi%1").arg(n), opt[7], QKeySequence(Qt::CTRL | f));
    }
    // F8 toggles; the offline item shows the key as well but one action takes it.
    if (opt[0]) action("aGoOffl")->setShortcut(QKeySequence());
    // F9 likewise stays only on aAusgLog, whose handler toggles the view kind.
    if (opt[1]) action("aAusgOnl")->setShortcut(QKeySequence());
    // The find keys are set last, so Shift+F3 goes to Find previous only when opt[4] leaves it
    // free.
    applyFindShortcuts();
}

void MainWindow::refreshActionCaptions() {
    for (int n = 1; n <= kSlots; ++n) {
        // SendActionCaption takes the list flag, the slot and the edit flag, in that order, for
        // the four kinds of action.
        action(QString("aSeTe%1").arg(n))->setText(Q(SendActionCaption(p_, false, n, false)));
        action(QString("aSeLi%1").arg(n))->setText(Q(SendActionCaption(p_, true, n, false)));
        action(QString("aPaTe%1").arg(n))->setText(Q(SendActionCaption(p_, false, n, true)));
        action(QString("aPaLi%1").arg(n))->setText(Q(SendActionCaption(p_, true, n, true)));
    }
}

void MainWindow::refreshRecentFiles() {
    QMenu* file = menus_["miFile"];
    // The previous entries and their separator are removed first; deleteLater defers their
    // deletion to the event loop.
    for (QAction* a : recentActions_) {
        file->removeAction(a);
        a->deleteLater();
    }
    recentActions_.clear();
    if (!p_.recent.empty()) recentActions_.push_back(file->addSeparator());
    for (size_t i = 0; i < p_.recent.size(); ++i) {
        // The labels read &1, &2 and so on, so the digit selects the entry in the open menu.
        QAction* a = file->addAction(QString("&%1 %2").arg(i + 1).arg(Q(p_.recent[i])));
        // i is the list index at build time; the menu is rebuilt after each open, so the indices
        // match the list again.
        connect(a, &QAction::triggered, this, [this, i] {
            // Runs after the menu has closed, from the main loop.
            QMetaObject::invokeMethod(this, [this, i] {
                OpenRecentFile(p_, i);
                refreshRecentFiles();
                refreshViewState();
            }, Qt::QueuedConnection);
        });
        recentActions_.push_back(a);
    }
}

// Copies the program's state to the checks, the two buttons, the status panels and the caption.
void MainWindow::refreshViewState() {
    const TextList& t = p_.av.TxtList;
    // A send editor opening or closing comes here: the output filter's key follows it.
    const bool filterKey = p_.einst.opt[3] && p_.av.ParaSeTeLi == 0;
    action("aAFilter")->setShortcut(filterKey ? QKeySequence(Qt::Key_F12) : QKeySequence());
    const T_Einst& s = p_.einst;
    const bool online = s.online;
    const bool onlineView = s.ausgonl;
    action("aZeit")->setChecked(s.zeit);
    for (const ViewCommand& v : kViewCommands)
        if (v.format) action(v.name)->setChecked(s.format == v.format);
    action("aAusgOnl")->setChecked(onlineView);
    action("aAusgLog")->setChecked(!onlineView);
    viewButton_->setChecked(onlineView);
    // Texts and colours are chosen by adding a flag: the view button's tooltip is 1151 in the log
    // view and 1152 in the online view.
    viewButton_->setToolTip(QTxt(t, kTextViewHint + onlineView));
    viewButton_->setIcon(ViewIcon(onlineView));
    onlineButton_->setChecked(online);
    onlineButton_->setToolTip(QTxt(t, kTextOnlineHint + online));
    onlineButton_->setIcon(OnlineIcon(online));
    action("aGoOnl")->setChecked(online);
    action("aGoOffl")->setChecked(!online);
    const T_Filter& out = p_.ap.aflt;
    // Switching the output filter needs a filter that defines something; its text is 686 while the
    // filter is off and 687 while it is on.
    action("aAFiltAE")->setEnabled(out.def != 0);
    action("aAFiltAE")->setText(QTxt(t, kTextFilterSwitch + (out.aktiv ? 1 : 0)));
    panels_->setPanel(0, {QTxt(t, kTextOnOffline + online), online ? kOnlineColour : kOfflineColour});
    panels_->setPanel(1, {QTxt(t, kTextViewKind + onlineView), onlineView ? kOnlineViewColour : QColor()});
    const bool logFilter = p_.ap.lflt.aktiv;
    panels_->setPanel(2, {QTxt(t, kTextLogFilter) + QTxt(t, kTextOnOff + logFilter),
                          logFilter ? kOfflineColour : QColor()});
    panels_->setPanel(3, {QTxt(t, kTextOutputFilter) + QTxt(t, kTextOnOff + (out.aktiv ? 1 : 0)),
                          out.aktiv ? kOfflineColour : QColor()});
    panels_->setPanel(4, {QTxt(t, kTextLogPanel) + FileName(p_.av.dtlog), QColor()});
    panels_->setPanel(5, {QTxt(t, kTextTextsPanel) + FileName(p_.av.dtTxt), QColor()});
    panels_->setFileNames(Q(p_.av.dtlog), Q(p_.av.dtTxt));
    QString caption;
    // Program number 1 shows no prefix; number 2 puts 2 before the caption text.
    if (p_.av.pnr != 1) caption = QString::number(p_.av.pnr);
    caption += QTxt(t, kTextCaption) + QTxt(t, kTextModeName + p_.ap.prot) + FileName(p_.av.dtSeTeLi);
    setWindowTitle(caption);
    // The view kind: the grid and the heading above the telegrams online,
    // the scroll bar in the log view.
    if (grid_->isHidden() == onlineView) {
        grid_->setVisible(onlineView);
        if (onlineView) refreshGridCells(false);
        layoutView();
    }
    scroll_->setVisible(!onlineView);
    // Focus goes to the log view only when the window is active, so another window keeps its
    // focus.
    if (!onlineView && !view_->hasFocus() && isActiveWindow()) view_->setFocus();
}

void MainWindow::applyProtocolMode() {
    refreshGridLayout();
    refreshViewState();
}

void MainWindow::refreshGridLayout() {
    const StatusGridLayout l = StatusGridLayoutFor(p_.av.TxtList, p_.ap);
    // clear drops every item, so the headings are set again below and refreshGridCells fills in
    // the values.
    grid_->clear();
    grid_->setRowCount(l.rows);
    grid_->setColumnCount(kStatusGridColumns);
    // Column widths are given for a 96 dpi screen with an 8 point font.
    const qreal scale = std::max<qreal>(1.0, grid_->fontMetrics().averageCharWidth() / 6.0);
    int width = 4;
    for (int c = 0; c < kStatusGridColumns; ++c) {
        const int w = static_cast<int>(l.widths[static_cast<size_t>(c)] * scale);
        grid_->setColumnWidth(c, w);
        width += w;
    }
    const int rowHeight = grid_->fontMetrics().height() + 4;
    for (int r = 0; r < l.rows; ++r) grid_->setRowHeight(r, rowHeight);
    // One extra pixel per row and one more at the end: 5 rows at a font height of 13 give a row
    // height of 17 and a grid height of 5*18+1 = 91.
    grid_->setFixedSize(width, l.rows * (rowHeight + 1) + 1);
    for (const StatusGridCell& c : l.headings) grid_->setItem(c.row, c.col, new QTableWidgetItem(Q(c.text)));
    refreshGridCells(false);
    fitGridColumns();
}

void MainWindow::refreshGridCells(bool countersOnly) {
    std::vector<StatusGridCell> cells;
    // With countersOnly, only the counter cells of ek 1 to 4 are produced, not the whole grid.
    if (countersOnly) {
        for (int ek = 1; ek <= 4; ++ek)
            for (StatusGridCell& c : StatusGridCounterCells(p_.ap, p_.einst, p_.zaehler, ek))
                cells.push_back(std::move(c));
    } else {
        cells = StatusGridCells(p_);
    }
    const QFont fixed = view_->viewFont();
    for (const StatusGridCell& c : cells) {
        // Cells that fall outside the current layout are skipped.
        if (c.row >= grid_->rowCount() || c.col >= grid_->columnCount()) continue;
        const QString text = Q(c.text);
        QTableWidgetItem* item = grid_->item(c.row, c.col);
        // Unchanged text is not set again, so frequent counter updates touch only the cells that
        // changed.
        if (item && item->text() == text) continue;
        if (!item) {
            item = new QTableWidgetItem;
            // New value cells use the view's fixed font; headings made in refreshGridLayout keep
            // the table's font.
            item->setFont(fixed);
            grid_->setItem(c.row, c.col, item);
        }
        item->setText(text);
    }
}

}  // namespace vt8::ui
