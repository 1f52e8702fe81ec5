#pragma once
// Reading the files a user names. Only a regular file is read: a named pipe
// or a device could keep the program waiting for ever, and a directory reads
// as nothing.
#include <cstddef>
#include <optional>
#include <string>

namespace vt8 {

// Opens path for reading when it is a regular file (checked on the opened
// file, so nothing can be swapped in between); -1 otherwise.
int OpenRegularFile(const std::string& path);

// The whole regular file when it holds at most maxBytes bytes.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes);

// Why path is not a regular file to read ("no such file", "is a directory",
// "is a named pipe", ...); empty when it is one.
std::string RegularFileProblem(const std::string& path);

}  // namespace vt8
