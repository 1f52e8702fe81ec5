#pragma once
// The messages the engine posts to its host, in the order posted. Any thread
// may post; the host's main loop takes them out and hands each back to the
// engine. Both hosts keep their queue here.
#include <cstdint>
#include <deque>
#include <mutex>

#include "core/foundation/host.h"

namespace vt8 {

struct PostedMessage {
    HostMessage message;
    intptr_t wParam;
    intptr_t lParam;
};

class MessageQueue {
public:
    // Queues a message; true when the queue was empty, so that a host whose
    // loop sleeps knows to wake it.
    bool push(const PostedMessage& m) {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(m);
        return queue_.size() == 1;
    }

    // Hands the messages to `run` one by one, those posted meanwhile too.
    template <class Run>
    void drain(Run run) {
        for (;;) {
            PostedMessage m;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (queue_.empty()) return;
                m = queue_.front();
                queue_.pop_front();
            }
            run(m);
        }
    }

    bool empty() {
        std::lock_guard<std::mutex> lock(mutex_);
        return queue_.empty();
    }

private:
    std::mutex mutex_;
    std::deque<PostedMessage> queue_;
};

}  // namespace vt8
