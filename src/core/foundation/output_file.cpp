/*
 * Classifies what stands at a user-named output path, then writes to it either through a temporary
 * file beside the target that is renamed over it, or directly into a character device or named
 * pipe. BeginOutput resets the OutputFile, stores FindTarget's resolved path and problem in it,
 * and opens the temporary file or the stream. WriteOutput appends bytes. Each begun output ends
 * with CommitOutput or DropOutput, which close the descriptor and remove a leftover temporary
 * file. ReplaceFile, ReplaceFileContents and CopyRegularFile run that sequence in one call.
 */
#include "core/foundation/output_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "core/foundation/regular_file.h"

namespace vt8 {

namespace {

enum class TargetKind { File, Stream, Refused };

struct Target {
    TargetKind kind = TargetKind::Refused;
    std::string path;
    std::string problem;
};

Target Refused(std::string problem) { return {TargetKind::Refused, {}, std::move(problem)}; }

// What stands at name and how it may be written.
Target FindTarget(const std::string& name, OutputUse use) {
    if (name.empty()) return Refused("no file name");
    struct stat st {};
    // lstat looks at the name itself, not at what a link names; ENOENT means a new file is created
    // under exactly this name, and any other error refuses with the system text.
    if (::lstat(name.c_str(), &st) != 0) {
        if (errno == ENOENT) return {TargetKind::File, name, {}};
        return Refused(std::strerror(errno));
    }
    std::string path = name;
    if (S_ISLNK(st.st_mode)) {
        // Creating a file through a link to nothing is how a planted link
        // redirects a write: only a link to something that exists is followed.
        if (::stat(name.c_str(), &st) != 0)
            return Refused(errno == ENOENT ? "is a symbolic link to a missing file" : std::strerror(errno));
        // A link to a regular file is resolved, so the temporary file and the rename land beside
        // the real file and the link stays; a link to a device or pipe keeps the link name.
        if (S_ISREG(st.st_mode)) {
            char real[PATH_MAX];
            if (!::realpath(name.c_str(), real)) return Refused(std::strerror(errno));
            path = real;
        }
    }
    if (S_ISREG(st.st_mode)) return {TargetKind::File, path, {}};
    // Block devices are refused even when streams are allowed; anything else that is not accepted
    // (a directory, a socket, or a stream under FileOnly) gets RegularFileProblem's reason.
    if (S_ISBLK(st.st_mode)) return Refused("is a block device; it is never written");
    if ((S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) && use == OutputUse::StreamAllowed)
        return {TargetKind::Stream, name, {}};
    return Refused(RegularFileProblem(name));
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename itself durable.
void SyncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool OpenTemporary(OutputFile& f) {
    // A fresh name beside the target (same file system, so the rename is
    // atomic); O_EXCL and O_NOFOLLOW keep us off anything already there.
    std::random_device random;
    // Up to 16 names path.tmp<pid>_<random> are tried; only EEXIST leads to another try, and after
    // 16 clashes errno is still EEXIST and becomes the problem.
    for (int attempt = 0; attempt < 16; ++attempt) {
        f.tmp = f.path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(random());
        f.fd = ::open(f.tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (f.fd >= 0) break;
        if (errno != EEXIST) break;
    }
    if (f.fd < 0) {
        f.problem = std::strerror(errno);
        f.tmp.clear();
        return false;
    }
    // The replacement keeps the old file's permissions and, where allowed, its owner.
    struct stat old {};
    if (::stat(f.path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(f.fd, old.st_mode & 07777);
        if (::fchown(f.fd, old.st_uid, old.st_gid) != 0) {
            // Only root may give a file away; anyone else keeps it.
        }
    }
    return true;
}

bool OpenStream(OutputFile& f) {
    f.fd = ::open(f.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (f.fd < 0) {
        f.problem = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // The type is checked again on the opened descriptor, since the name may have been replaced
    // after FindTarget looked at it.
    if (::fstat(f.fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        ::close(f.fd);
        f.fd = -1;
        f.problem = "changed while it was opened";
        return false;
    }
    return true;
}

// Loops because write may take fewer bytes than asked; EINTR retries, and a zero or other negative
// count fails. With size 0 it returns true without using fd.
bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        if (fd < 0) return false;
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string OutputFileProblem(const std::string& name, OutputUse use) { return FindTarget(name, use).problem; }

bool BeginOutput(const std::string& name, OutputFile& f, OutputUse use) {
    f = OutputFile{};
    const Target t = FindTarget(name, use);
    f.path = t.path;
    f.problem = t.problem;
    switch (t.kind) {
        case TargetKind::File: return OpenTemporary(f);
        case TargetKind::Stream: return OpenStream(f);
        case TargetKind::Refused: break;
    }
    return false;
}

bool WriteOutput(OutputFile& f, const void* data, size_t size) { return WriteAll(f.fd, data, size); }

bool CommitOutput(OutputFile& f) {
    if (f.fd < 0) return false;
    if (f.tmp.empty()) {
        const bool closed = ::close(f.fd) == 0;
        f.fd = -1;
        return closed;
    }
    // The data is synced before close and rename so the new contents are on disk before they
    // replace the old file; if either step fails, the temporary file is removed and the target is
    // untouched.
    const bool synced = ::fdatasync(f.fd) == 0;
    const bool closed = ::close(f.fd) == 0;
    f.fd = -1;
    if (!synced || !closed) {
        ::unlink(f.tmp.c_str());
        return false;
    }
    return RenameOver(f.tmp, f.path);
}

void DropOutput(OutputFile& f) {
    if (f.fd >= 0) ::close(f.fd);
    f.fd = -1;
    if (!f.tmp.empty()) ::unlink(f.tmp.c_str());
    f.tmp.clear();
}

// BeginOutput runs with the default FileOnly, so a device or pipe name is refused here; a false
// from write drops the temporary file.
bool ReplaceFile(const std::string& name, const std::function<bool(int fd)>& write) {
    OutputFile f;
    if (!BeginOutput(name, f)) return false;
    if (!write(f.fd)) {
        DropOutput(f);
        return false;
    }
    return CommitOutput(f);
}

bool ReplaceFileContents(const std::string& name, std::string_view bytes) {
    OutputFile f;
    if (!BeginOutput(name, f)) return false;
    if (!WriteOutput(f, bytes.data(), bytes.size())) {
        DropOutput(f);
        return false;
    }
    return CommitOutput(f);
}

bool CopyRegularFile(const std::string& from, const std::string& to) {
    const int in = OpenRegularFile(from);
    if (in < 0) return false;
    // Reads in 64 KiB chunks until end of file; a read error makes the callback false, so the
    // target stays as it was. The source is closed once ReplaceFile returns.
    const bool ok = ReplaceFile(to, [&](int out) {
        std::string buf(size_t{1} << 16, '\0');
        for (;;) {
            const ssize_t n = ::read(in, buf.data(), buf.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return true;
            if (!WriteAll(out, buf.data(), static_cast<size_t>(n))) return false;
        }
    });
    ::close(in);
    return ok;
}

// Under FileOnly a Stream target cannot occur, so every refusal gives an empty string and the
// reason in *problem when problem is given.
std::string ReplacedFile(const std::string& name, std::string* problem) {
    const Target t = FindTarget(name, OutputUse::FileOnly);
    if (problem) *problem = t.problem;
    return t.kind == TargetKind::File ? t.path : std::string();
}

bool RenameOver(const std::string& tmp, const std::string& path) {
    // Something else may have been put there since the name was looked at;
    // only a regular file (or nothing) gives way.
    struct stat st {};
    // lstat, not stat: a symbolic link now standing at path counts as occupied. ENOENT means the
    // name is free; any other lstat error counts as occupied.
    const bool free = ::lstat(path.c_str(), &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
    if (!free || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    SyncDirectory(DirectoryOf(path));
    return true;
}

}  // namespace vt8
