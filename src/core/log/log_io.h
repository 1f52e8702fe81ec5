#pragma once
// Plain POSIX file calls for the log and filter files: positioned reads and
// writes that finish or fail as a whole, the one place that forces data to
// the disk, and the lock of a log being written. Whole files are replaced
// through core/foundation/output_file.h.
#include <cstddef>
#include <cstdint>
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

}  // namespace vt8
