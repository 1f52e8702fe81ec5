#pragma once
// A start that fails before going online must leave no file behind: the log
// the start-up opened, a log named with --log, the data directory made for
// it. What existed before the start is noted here and the rest is removed
// again when the start fails.
#include <set>
#include <string>
#include <vector>

namespace vt8::cli {

class StartFiles {
public:
    // Notes the folder's entries and which of its folders do not exist yet.
    void watchFolder(const std::string& dir);
    // Notes whether a file exists.
    void watchFile(const std::string& file);
    // Removes the files in `made` that did not exist when watched (those
    // in a watched folder or watched themselves), then the watched folders
    // that were made and are empty now.
    void undo(const std::vector<std::string>& made) const;

private:
    std::set<std::string> existed_;      // normalised paths that were there
    std::set<std::string> watchedDirs_;  // folders whose entries were noted
    std::vector<std::string> newDirs_;   // folders that were missing, deepest first
};

}  // namespace vt8::cli
