#pragma once
// The two instance slots: at most two copies of the program run at a time,
// each with its own settings, log and send definition files. A slot is an
// exclusive lock on a file, which the kernel also gives up when the process ends.
#include <string>

namespace vt8::platform {

// $XDG_RUNTIME_DIR when set, else /tmp; also /tmp when the variable names no
// folder, and then problem (when given) says so.
std::string LockDirectory(std::string* problem = nullptr);

class InstanceLock {
public:
    // Takes slot 1, else slot 2, in `dir`; slot() is 0 when both are taken.
    // A slot whose lock file cannot be opened is passed over.
    explicit InstanceLock(const std::string& dir = LockDirectory());
    ~InstanceLock();
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    int slot() const { return slot_; }

private:
    void Release();
    int fd_ = -1;
    int slot_ = 0;
};

}  // namespace vt8::platform
