/*
 * Opens, reads and explains user-named files, accepting only regular files. OpenRegularFile is the
 * check that ReadRegularFile goes through, and RegularFileProblem turns a stat result into the
 * text shown when a name is refused.
 */
#include "core/foundation/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vt8 {

int OpenRegularFile(const std::string& path) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // Any file that is not regular is closed and reported as EINVAL, so callers see one errno for
    // a wrong type.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    size_t got = 0;
    bool failed = false;
    // One byte more than allowed tells a file that is too long.
    while (got <= maxBytes) {
        // Each pass grows the buffer by at most 64 KiB, never past maxBytes + 1. With maxBytes 100
        // the buffer is 101 bytes, and a 101st byte read makes got > maxBytes, which is refused.
        bytes.resize(std::min(maxBytes + 1, got + (size_t{1} << 16)));
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (failed || got > maxBytes) return std::nullopt;
    bytes.resize(got);
    return bytes;
}

std::string RegularFileProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return "no such file";
        if (errno == ELOOP) return "a loop of symbolic links";
        return std::strerror(errno);
    }
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "is a directory, not a file";
    if (S_ISFIFO(st.st_mode)) return "is a named pipe, not a file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a file";
    if (S_ISSOCK(st.st_mode)) return "is a socket, not a file";
    return "not a regular file";
}

}  // namespace vt8
