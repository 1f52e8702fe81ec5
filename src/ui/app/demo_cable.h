#pragma once
// The demo's virtual cable on the Qt main loop: its two pseudo-terminals'
// far ends are read when they have data and what was read is passed on.
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <string>

#include "platform/virtual_cable.h"

namespace vt8::ui {

class DemoCable : public QObject {
    Q_OBJECT
public:
    // False with the reason in `error` when the pseudo-terminals cannot be made.
    bool open(std::string& error);
    const std::string& path(int end) const { return cable_.path(end); }

private:
    void service();
    platform::VirtualCable cable_;
    QSocketNotifier* readers_[2] = {nullptr, nullptr};
    QTimer retry_;  // bytes still queued (the far end was full): try again soon
};

}  // namespace vt8::ui
