#pragma once
// Where the program's files live: finding the data directory at start-up,
// moving the default files there at the first start, and writing the
// settings at the end of the run.
#include <optional>
#include <string>
#include <string_view>

#include "core/foundation/settings_record.h"
#include "core/foundation/standin_text.h"

namespace vt8 {

// What the settings need from the system: the remembered data directory
// between runs and a way to replace a file as a whole.
class SettingsStorage {
public:
    virtual ~SettingsStorage() = default;
    // The remembered data directory, if any was stored.
    virtual std::optional<std::string> ReadDataDirectory() = 0;
    virtual bool WriteDataDirectory(const std::string& dataDir) = 0;
    // Replaces the file's content; when this fails the old file is unchanged.
    virtual bool ReplaceFile(const std::string& path, std::string_view bytes) = 0;
};

// Folders the system gives the program, each with a trailing '/'.
struct SystemFolders {
    std::string progDir;       // the program's own files (catalogues, demo files)
    std::string appDataDir;    // the per-user data folder of this program
    std::string installDir;    // the install prefix; an installer's settings there never redirect
};

struct DataDirectoryResult {
    std::string dataDir;  // with trailing '/'
    std::string dtlog;    // the new default log file when the data folder was set up, else empty
    bool settingsRead = false;
};

// Start-up: finds the data directory and reads the settings into `einst`,
// which holds the built-in settings on entry. Uses the remembered directory
// when it exists; otherwise the program directory's settings, which may name
// a directory placed by an installer; otherwise sets up the per-user data
// folder and copies the program directory's default log and send definition
// files there (never over files already there).
DataDirectoryResult FindDataDirectory(const TextList& txt, const SystemFolders& folders,
                                      SettingsStorage& storage, int pnr, int dayOfMonth,
                                      T_Einst& einst);

// Copies a file when the names differ and the source exists. The target is
// only replaced once the whole copy is made; with `replace` false an existing
// target is kept. Returns true when the target now holds the copy.
bool CopyDataFile(const std::string& from, const std::string& to, bool replace);

// End of the run: remembers the data directory and writes the settings file.
// Returns whether the settings file was written.
bool WriteSettings(const TextList& txt, SettingsStorage& storage, const std::string& dataDir, int pnr,
                   const std::string& dtSeTeLi, const std::string& dtfwp, T_Einst& einst);

}  // namespace vt8
