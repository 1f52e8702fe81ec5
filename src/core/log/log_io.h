#pragma once
// Plain POSIX file calls for the log and filter files: positioned reads and
// writes that finish or fail as a whole, the one place that forces data to
// the disk, and replacing a file without ever leaving a half-written one.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

namespace vt8 {

// Reads up to size bytes at ofs; returns the bytes read (short at the end of
// the file), or -1 on an error.
ssize_t ReadAt(int fd, void* buf, size_t size, off_t ofs);
// True when all size bytes were read.
bool ReadAllAt(int fd, void* buf, size_t size, off_t ofs);
// True when all size bytes were written.
bool WriteAllAt(int fd, const void* buf, size_t size, off_t ofs);

// Forces what was written to fd onto the disk.
bool SyncToDisk(int fd);

// The file's size, -1 when it cannot be learnt.
int64_t FileSizeOf(int fd);

// Takes the lock that marks a file as being written (flock, released when fd
// is closed); false when another open file holds it.
bool LockForWriting(int fd);
// Whether another program holds that lock on the file at path.
bool LockedByAnother(const std::string& path);

// Closes fd when open and sets it to -1.
void CloseFile(int& fd);

// Writes a new file through `write` into a temporary file beside path, forces
// it to the disk and renames it over path. On any failure the temporary file
// is removed and whatever stood at path before is untouched.
bool ReplaceFile(const std::string& path, const std::function<bool(int fd)>& write);

// The same in pieces, for a file written over many steps: Begin opens the
// temporary file (false when it cannot be made), Commit forces it to the
// disk and renames it over the target, Drop removes it. Commit and Drop
// always close it; a failed Commit removes it too.
struct Replacement {
    std::string path;
    std::string tmp;
    int fd = -1;
};
bool BeginReplacement(const std::string& path, Replacement& r);
bool CommitReplacement(Replacement& r);
void DropReplacement(Replacement& r);

}  // namespace vt8
