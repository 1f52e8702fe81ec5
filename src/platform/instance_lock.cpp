/*
 * Gives a process one of two instance slots by taking a nonblocking exclusive flock on
 * Vt8Morel1.lock or Vt8Morel2.lock in the lock folder. The descriptor that holds the lock lives in
 * the InstanceLock and moves with it. Release closes it, which frees the slot.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace vt8::platform {

namespace {

int OpenLockFile(const std::string& path) {
    // Never through a link: /tmp is shared with other users.
    const int flags = O_CLOEXEC | O_NOFOLLOW;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    // Someone else's file can still be locked when it can be read.
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | flags);
    return fd;
}

}  // namespace

std::string LockDirectory(std::string* problem) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset or empty variable gives /tmp and leaves problem untouched.
    if (!runtime || !*runtime) return "/tmp";
    struct stat st {};
    if (::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return runtime;
    if (problem) *problem = std::string("XDG_RUNTIME_DIR=") + runtime + ": no such folder; the locks are taken in /tmp";
    return "/tmp";
}

InstanceLock::InstanceLock(const std::string& dir) {
    for (int i = 1; i <= 2; ++i) {
        const int fd = OpenLockFile(dir + "/Vt8Morel" + std::to_string(i) + ".lock");
        if (fd < 0) continue;
        int rc;
        // Only EINTR is retried; EWOULDBLOCK means another process holds this slot, so the next
        // slot is tried.
        do rc = ::flock(fd, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
        if (rc == 0) {
            fd_ = fd;
            slot_ = i;
            return;
        }
        ::close(fd);
    }
}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), slot_(std::exchange(other.slot_, 0)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        slot_ = std::exchange(other.slot_, 0);
    }
    return *this;
}

void InstanceLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
    slot_ = 0;
}

}  // namespace vt8::platform
