/*
 * Drives a VirtualCable from the Qt loop. Socket notifiers on the two masters trigger service,
 * which polls without waiting, lets the cable read and deliver, and arms a short single-shot retry
 * while bytes still wait. cable_ is built with default options, so it is unpaced.
 */
#include "ui/app/demo_cable.h"

#include <poll.h>

#include <vector>

namespace vt8::ui {

namespace {
constexpr int kRetryMs = 5;
}

bool DemoCable::open(std::string& error) {
    if (!cable_.open(error)) return false;
    std::vector<pollfd> fds;
    cable_.addFds(fds);
    // The first two entries addFds returns are the masters of end 0 and end 1, in that order.
    for (int end = 0; end < 2 && end < static_cast<int>(fds.size()); ++end) {
        readers_[end] = new QSocketNotifier(fds[static_cast<size_t>(end)].fd, QSocketNotifier::Read, this);
        connect(readers_[end], &QSocketNotifier::activated, this, &DemoCable::service);
    }
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &DemoCable::service);
    return true;
}

void DemoCable::service() {
    std::vector<pollfd> fds;
    cable_.addFds(fds);
    // A zero timeout only collects the revents; nothing blocks here.
    if (::poll(fds.data(), fds.size(), 0) > 0)
        for (const pollfd& fd : fds) cable_.ready(fd);
    cable_.pump();
    fds.clear();
    cable_.addFds(fds);
    bool waiting = false;
    for (const pollfd& fd : fds) waiting |= (fd.events & POLLOUT) != 0;
    // Because the cable is unpaced, POLLOUT stands for any non-empty queue. The retry fires after
    // kRetryMs and is not restarted while already pending.
    if (waiting && !retry_.isActive()) retry_.start(kRetryMs);
}

}  // namespace vt8::ui
