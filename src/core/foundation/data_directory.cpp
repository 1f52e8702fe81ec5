/*
 * Decides at start-up where the program's data files live, and writes the settings at the end of
 * the run. FindDataDirectory tries three places in turn: the directory the storage remembered, a
 * directory an installer named in the program directory's settings file, and the per-user data
 * folder. It creates the per-user folder when needed and copies the default log and send
 * definition files into it. StartSettings loads the built-in settings into einst before the read.
 * WriteSettings and FinishSettings later name the settings file from av.DataDir and the catalogue.
 */
#include "core/foundation/data_directory.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/foundation/file_names.h"
#include "core/foundation/output_file.h"
#include "core/foundation/settings_file.h"
#include "core/foundation/text_encoding.h"

namespace vt8 {

namespace fs = std::filesystem;

namespace {

// Without a catalogue the file names would be bare directories.
constexpr size_t kMinTextsForWrite = 101;

// Appends '/' so that file names can be joined straight onto the directory; an empty string stays
// empty rather than turning into the root.
std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Relative paths are refused, so a chosen directory never depends on the working directory; a
// failed filesystem query counts as no directory.
bool IsDirectory(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && fs::path(dir).is_absolute() && fs::is_directory(dir, ec);
}

// lexically_normal folds '.' and '..' without touching the disk, and the empty part a trailing
// slash leaves is dropped, so '/usr/' and '/usr' give the same components.
std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    for (const fs::path& part : fs::path(path).lexically_normal())
        if (!part.empty()) parts.push_back(part.string());
    return parts;
}

// Whole path components are compared: /usr/local is inside /usr, /usrx is not.
bool IsInside(const std::string& dir, const std::string& folder) {
    // An empty folder has no components and contains nothing, so an unset installDir never rejects
    // a directory.
    const std::vector<std::string> f = Components(folder);
    const std::vector<std::string> d = Components(dir);
    return !f.empty() && d.size() >= f.size() && std::equal(f.begin(), f.end(), d.begin());
}

// The directory of the settings file an installer placed, when it is usable.
std::string InstallerDirectory(const T_Einst& einst, const std::string& installDir) {
    // instpfad is a fixed-size short string; the directory part keeps its trailing slash, so
    // '/opt/x/settings' gives '/opt/x/'.
    const std::string path = ShortStringToUtf8(einst.instpfad, sizeof einst.instpfad);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    const std::string dir = path.substr(0, slash + 1);
    // A directory under the install prefix is rejected, so settings shipped inside the package
    // never make the data directory point there.
    if (!IsDirectory(dir) || IsInside(dir, installDir)) return {};
    return dir;
}

}  // namespace

DataDirectoryResult FindDataDirectory(const TextList& txt, const SystemFolders& folders,
                                      SettingsStorage& storage, int pnr, int dayOfMonth,
                                      T_Einst& einst) {
    DataDirectoryResult r;
    const std::optional<std::string> remembered = storage.ReadDataDirectory();
    // A remembered directory that no longer exists falls through to the program directory, as if
    // nothing had been stored.
    if (remembered && IsDirectory(*remembered)) {
        r.dataDir = WithSlash(*remembered);
        r.settingsRead = ReadSettingsFile(SettingsFileName(txt, r.dataDir, pnr), einst);
        return r;
    }

    // The program directory remains the result when neither an installer directory nor the
    // per-user folder can be used.
    r.dataDir = folders.progDir;
    r.settingsRead = ReadSettingsFile(SettingsFileName(txt, folders.progDir, pnr), einst);
    if (r.settingsRead) {
        const std::string dir = InstallerDirectory(einst, folders.installDir);
        if (!dir.empty()) {
            r.dataDir = dir;
            return r;
        }
    }

    // The old default names are built from the program directory with the same daily option and
    // day, so each source matches the name it gets in the new folder.
    const bool daily = einst.opt[kOptDailyLog];
    const std::string oldLog = DefaultLogFileName(txt, folders.progDir, pnr, daily, dayOfMonth);
    const std::string oldSendDefs = DefaultSendDefFileName(txt, folders.progDir, pnr);
    std::error_code ec;
    // Errors from create_directories are ignored here; the IsDirectory check that follows decides.
    if (!folders.appDataDir.empty()) fs::create_directories(folders.appDataDir, ec);
    if (!IsDirectory(folders.appDataDir)) return r;

    r.dataDir = WithSlash(folders.appDataDir);
    r.dtlog = DefaultLogFileName(txt, r.dataDir, pnr, daily, dayOfMonth);
    // A user's own files already there win over the program directory's.
    CopyDataFile(oldLog, r.dtlog, false);
    CopyDataFile(oldSendDefs, DefaultSendDefFileName(txt, r.dataDir, pnr), false);
    return r;
}

bool CopyDataFile(const std::string& from, const std::string& to, bool replace) {
    std::error_code ec;
    // Equal names would copy a file onto itself; a missing or non-regular source gives false.
    if (from == to || !fs::is_regular_file(from, ec)) return false;
    // symlink_status sees a link itself, so with replace false a target that is a link, even a
    // broken one, is kept.
    if (!replace && fs::exists(fs::symlink_status(to, ec))) return false;
    return CopyRegularFile(from, to);
}

void StartSettings(T_AllgVar& av, T_Einst& einst, const SystemFolders& folders, SettingsStorage& storage,
                   int defaultLanguage, int dayOfMonth) {
    einst = BuiltInSettings(defaultLanguage);
    const DataDirectoryResult r = FindDataDirectory(av.TxtList, folders, storage, av.pnr, dayOfMonth, einst);
    av.DataDir = r.dataDir;
    if (!r.dtlog.empty()) av.dtlog = r.dtlog;
    // This option is cleared after the read, whatever value the settings file stored.
    einst.opt[kOptOffAtStart] = false;
    av.dtfwp = ShortStringToUtf8(einst.lastfwp, sizeof einst.lastfwp);
}

bool WriteSettings(const T_AllgVar& av, T_Einst& einst, SettingsStorage& storage) {
    if (av.TxtList.size() < kMinTextsForWrite) return false;
    // The directory is remembered even when the file write below fails.
    storage.WriteDataDirectory(av.DataDir);
    PrepareSettingsForWrite(einst, av.dtSeTeLi, av.dtfwp);
    return storage.ReplaceFile(SettingsFileName(av.TxtList, av.DataDir, av.pnr), SettingsImage(einst));
}

bool FinishSettings(const T_AllgVar& av, T_Einst& einst, SettingsStorage& storage) {
    return av.first && WriteSettings(av, einst, storage);
}

}  // namespace vt8
