#pragma once
// Where the program and its per-user files are, following the XDG base
// directory rules.
#include <string>

#include "core/foundation/data_directory.h"

namespace vt8::platform {

// $HOME, or the password database's entry when HOME is unset; empty when neither is known.
std::string HomeDirectory();

// $XDG_DATA_HOME / $XDG_CONFIG_HOME when set to an absolute path, else
// ~/.local/share / ~/.config; empty when there is no home directory.
std::string DataHome();
std::string ConfigHome();

// The per-user data folder of the program, with trailing '/' (empty without a home).
std::string AppDataDirectory();

// The key file that remembers the data directory.
std::string ConfigFilePath();

// The running executable, from /proc/self/exe.
std::string ExecutablePath();

// The program directory for an executable, the first of these that holds a
// catalogue file: its own directory (a build tree), <prefix>/share/vantor8/
// with the prefix being the directory above the executable's, and
// <builtPrefix>/share/vantor8/ (the install prefix the program was built
// for). When none does, <prefix>/share/vantor8/. Trailing '/'.
std::string ProgramDirectoryFor(const std::string& exePath, const std::string& builtPrefix);
std::string ProgramDirectoryFor(const std::string& exePath);

// The install prefix for an executable: the directory above its own, with trailing '/'.
std::string InstallPrefixFor(const std::string& exePath);

// All of the above for the running program.
SystemFolders ThisProgramsFolders();

}  // namespace vt8::platform
