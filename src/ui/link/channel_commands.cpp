/*
 * Commands that edit or test one channel from the main window. EmulatorPortCommand picks the
 * direct or interface dialog for the protocol and lets it edit a copy of the channel's parameters.
 * On OK it starts the switch and leaves a named single-shot timer under the main window, or under
 * the application, which finishes the switch after the pause. A later command on the same channel
 * ends that pending switch first. LinkTestCommand reuses an open link-test window or creates one.
 */
#include "ui/link/channel_commands.h"

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "core/app/channel_parameters.h"
#include "core/app/view_kind.h"
#include "platform/port_map.h"
#include "ui/link/direct_port_dialog.h"
#include "ui/link/interface_port_dialog.h"
#include "ui/link/link_test_window.h"

namespace vt8::ui {

namespace {

// The timer's object name marks the pending switch of one channel, so findChild can find it again.
QString SwitchName(int channel) { return QStringLiteral("vt8ChannelSwitch%1").arg(channel); }

void FinishSwitch(Program& p, int channel) {
    FinishChannelSwitch(p, channel);
    RefreshViewState(p);
    RequestRebuild(p, kRebuildPlain);
}

// A switch still waiting for its pause ends now, before the channel is
// looked at again.
void FinishPendingSwitch(QObject* owner, Program& p, int channel) {
    auto* pending = owner->findChild<QTimer*>(SwitchName(channel), Qt::FindDirectChildrenOnly);
    if (!pending) return;
    pending->stop();
    delete pending;
    FinishSwitch(p, channel);
}

}  // namespace

bool EmulatorPortCommand(QWidget* mainWindow, Program& p, int channel) {
    std::vector<std::string> problems;
    // The map is held by a shared_ptr inside the lambda, so device lookups stay valid for as long
    // as any copy of the PortDevice lives.
    const auto map = std::make_shared<platform::PortMap>(
        platform::loadPortMap(p.av.DataDir, std::getenv(platform::kPortsEnvironmentVariable), problems));
    return EmulatorPortCommand(mainWindow, p, channel, [map](int32_t n) { return map->device(n); });
}

bool EmulatorPortCommand(QWidget* mainWindow, Program& p, int channel, const PortDevice& device) {
    T_PComVar c = p.Channel(channel);
    const ChannelDialogKind kind = ChannelDialogFor(p.ap.prot);
    // With no channel, or a protocol without a dialog, the command returns false as if cancelled,
    // and nothing changes.
    if (!c || kind == ChannelDialogKind::None) return false;
    QObject* owner = mainWindow ? static_cast<QObject*>(mainWindow) : qApp;
    FinishPendingSwitch(owner, p, channel);
    RefreshPortsForDialog(p);

    std::unique_ptr<ChannelDialogBase> dialog;
    if (kind == ChannelDialogKind::Direct) {
        const bool selectable = LineBitsSelectable(p);
        // Without the option the line runs with 8 data bits, 1 stop bit,
        // whatever the dialog's outcome.
        if (!selectable) ForceLineBits(c->bp);
        dialog = std::make_unique<DirectPortDialog>(mainWindow, p, channel, c->bp, device, selectable);
    } else {
        dialog = std::make_unique<InterfacePortDialog>(mainWindow, p, channel, c->bp, device);
    }
    if (dialog->exec() != QDialog::Accepted) return false;

    const uint32_t pause = BeginChannelSwitch(p, channel, dialog->result());
    auto* timer = new QTimer(owner);
    timer->setObjectName(SwitchName(channel));
    timer->setSingleShot(true);
    // The lambda holds p by reference, so the Program must outlive the timer. Clearing the name at
    // once means a later command on this channel does not find this fired timer before deleteLater
    // removes it.
    QObject::connect(timer, &QTimer::timeout, owner, [timer, &p, channel] {
        timer->deleteLater();
        timer->setObjectName(QString());
        FinishSwitch(p, channel);
    });
    timer->start(static_cast<int>(pause));
    return true;
}

namespace {

// The open link-test window, if any; one that is closing does not count.
LinkTestWindow* OpenLinkTest(QWidget* mainWindow) {
    const QList<LinkTestWindow*> all = mainWindow ? mainWindow->findChildren<LinkTestWindow*>()
                                                  : QList<LinkTestWindow*>();
    // Children of the main window are searched first; a window that is closing is skipped so that
    // a fresh one can be made.
    for (LinkTestWindow* w : all)
        if (!w->isClosing()) return w;
    // Without a main window the link-test window has no parent, so the top-level widgets are
    // searched instead.
    if (!mainWindow) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<LinkTestWindow*>(top);
            if (w && !w->isClosing()) return w;
        }
    }
    return nullptr;
}

}  // namespace

void LinkTestCommand(QWidget* mainWindow, Program& p, int channel) {
    LinkTestWindow* window = OpenLinkTest(mainWindow);
    if (!window) {
        // The channel is looked up only for a new window; an open window keeps its own channel
        // even when another channel is asked for.
        T_PComVar c = p.Channel(channel);
        if (!c) return;
        window = new LinkTestWindow(mainWindow, p.av.TxtList, *c, channel);
    }
    window->show();
    window->raise();
}

}  // namespace vt8::ui
