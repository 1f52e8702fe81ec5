#pragma once
// Where the program's files live: finding the data directory at start-up,
// moving the default files there at the first start, and writing the
// settings at the end of the run.
#include <optional>
#include <string>
#include <string_view>

#include "core/foundation/settings_record.h"
#include "core/foundation/app_records.h"
#include "core/foundation/catalogue.h"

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

// The settings part of start-up: `einst` becomes the built-in settings in the
// default language, then the data directory is found and the settings read
// (av.DataDir, and av.dtlog when the data folder was set up). Option 10 is
// switched off and av.dtfwp takes the stored programming-device file.
void StartSettings(T_AllgVar& av, T_Einst& einst, const SystemFolders& folders, SettingsStorage& storage,
                   int defaultLanguage, int dayOfMonth);

// Remembers av.DataDir and writes the settings file of instance av.pnr, with
// the current send definition and programming-device files. Nothing is
// written while the catalogue holds 100 texts or fewer, since the file names
// come from it. Returns whether the settings file was written.
bool WriteSettings(const T_AllgVar& av, T_Einst& einst, SettingsStorage& storage);

// End of the run: writes the settings, unless this run got no instance slot
// (it showed no window and changed nothing).
bool FinishSettings(const T_AllgVar& av, T_Einst& einst, SettingsStorage& storage);

}  // namespace vt8
