/*
 * Keeps Program::recent as the file menu's list: files enter at the front, the list moves to and
 * from the settings, and a chosen entry is opened by its extension through the log, send
 * definition or element text commands.
 */
#include "core/app/recent_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/app/command_line.h"
#include "core/app/element_texts.h"
#include "core/app/log_commands.h"
#include "core/app/program_files.h"
#include "core/app/send_commands.h"
#include "core/foundation/settings_file.h"

namespace vt8 {

namespace {

bool Exists(const std::string& file) {
    std::error_code ec;
    // With an error code nothing is thrown, and any failure counts as a missing file.
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

void AddRecentFile(Program& p, const std::string& file) {
    if (file.empty()) return;
    // Erasing first moves a file that is already listed to the top instead of listing it twice.
    std::erase(p.recent, file);
    p.recent.insert(p.recent.begin(), file);
    if (p.recent.size() > kMaxRecentFiles) p.recent.resize(kMaxRecentFiles);
}

void RecentFilesFromSettings(Program& p) {
    p.recent.clear();
    for (const std::string& file : StoredRecentFiles(p.einst))
        if (Exists(file) && p.recent.size() < kMaxRecentFiles) p.recent.push_back(file);
}

void RecentFilesToSettings(Program& p) { StoreRecentFiles(p.einst, p.recent); }

bool OpenRecentFile(Program& p, size_t index) {
    if (index >= p.recent.size()) return false;
    if (p.host) p.host->processMessages();
    // A copy, since AddRecentFile erases and reinserts entries of this same list.
    const std::string file = p.recent[index];
    if (!Exists(file)) {
        WarnMissingFile(p, file);
        p.recent.erase(p.recent.begin() + static_cast<std::ptrdiff_t>(index));
        return false;
    }
    AddRecentFile(p, file);
    const TextList& txt = p.av.TxtList;
    if (HasExtension(txt, file, kTextLogExt)) return OpenLogCommand(p, file);
    if (HasExtension(txt, file, kTextSendDefExt)) return LoadSendDefinitions(p, file);
    if (HasExtension(txt, file, kTextElementTextExt)) return LoadElementTextsCommand(p, file);
    return false;
}

}  // namespace vt8
