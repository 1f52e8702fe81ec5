#pragma once
// Writing the files a user names. A regular file (or a new one) is written
// under a temporary name beside it and takes its place only once complete,
// so that a failed write never spoils it. Nothing but a regular file is ever
// replaced: a symbolic link is followed to the file it names (the link stays),
// a device, named pipe or terminal is written into directly where the caller
// allows it (a command's output) and refused elsewhere, and a directory, a
// block device, a socket or a link to nothing is refused.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vt8 {

enum class OutputUse {
    FileOnly,       // only a regular file may take the output
    StreamAllowed,  // a character device or a named pipe is written directly
};

// Why nothing may be written at name ("is a directory, not a file", ...);
// empty when it may.
std::string OutputFileProblem(const std::string& name, OutputUse use = OutputUse::FileOnly);

// One file being written.
struct OutputFile {
    std::string path;     // the file that takes the content
    std::string tmp;      // the temporary file; empty when written directly
    int fd = -1;
    std::string problem;  // why BeginOutput refused the name
};

// Opens the output for name: a temporary file beside the file it replaces,
// or the device or pipe itself when use allows. False when refused or when
// the file cannot be made.
bool BeginOutput(const std::string& name, OutputFile& f, OutputUse use = OutputUse::FileOnly);
// Appends the bytes; false when not all of them were written.
bool WriteOutput(OutputFile& f, const void* data, size_t size);
// Forces a temporary file to the disk and renames it over its target; closes
// the output in every case. On failure the temporary file is removed.
bool CommitOutput(OutputFile& f);
// Closes the output and removes a temporary file.
void DropOutput(OutputFile& f);

// The whole write in one: `write` fills the temporary file through its
// descriptor (written from offset 0); false leaves the old file untouched.
// Regular files only.
bool ReplaceFile(const std::string& name, const std::function<bool(int fd)>& write);
bool ReplaceFileContents(const std::string& name, std::string_view bytes);
// Replaces `to` with a copy of the regular file `from`.
bool CopyRegularFile(const std::string& from, const std::string& to);

// For a writer that makes its own temporary file: the regular file that
// writing name replaces (name itself, or the file its symbolic link names),
// empty when refused (problem then says why).
std::string ReplacedFile(const std::string& name, std::string* problem = nullptr);
// Renames tmp over path, unless something other than a regular file has come
// to stand at path meanwhile; removes tmp on failure.
bool RenameOver(const std::string& tmp, const std::string& path);

}  // namespace vt8
