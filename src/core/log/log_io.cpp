/*
 * Wraps the POSIX calls the log files need. ReadAt and WriteAllAt repeat pread and pwrite until
 * the whole range is done, retrying on EINTR, so callers get one result for the whole range. Data
 * is forced to the disk with fdatasync, and the file size comes from fstat. LockedByAnother opens
 * its own descriptor and tries the exclusive lock without waiting; closing that descriptor drops
 * the lock again at once.
 */
#include "core/log/log_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt8 {

ssize_t ReadAt(int fd, void* buf, size_t size, off_t ofs) {
    if (fd < 0) return -1;
    auto* p = static_cast<uint8_t*>(buf);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, p + done, size - done, ofs + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        // A read of 0 bytes is the end of the file: the count so far is returned, short, rather
        // than -1.
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool ReadAllAt(int fd, void* buf, size_t size, off_t ofs) {
    return ReadAt(fd, buf, size, ofs) == static_cast<ssize_t>(size);
}

bool WriteAllAt(int fd, const void* buf, size_t size, off_t ofs) {
    if (fd < 0) return false;
    const auto* p = static_cast<const uint8_t*>(buf);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, p + done, size - done, ofs + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes would repeat forever, so it ends the call as a failure.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool SyncToDisk(int fd) { return fd >= 0 && ::fdatasync(fd) == 0; }

int64_t FileSizeOf(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return -1;
    return st.st_size;
}

bool LockForWriting(int fd) {
    for (;;) {
        // With LOCK_NB the call fails at once, instead of waiting, while another open file holds
        // the lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EINTR) return false;
    }
}

bool LockedByAnother(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    // Any failure of the lock counts as locked; a file that cannot be opened counts as not locked.
    const bool locked = !LockForWriting(fd);
    CloseFile(fd);
    return locked;
}

void CloseFile(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace vt8
