/*
 * Notes, before a start, which paths already exist, so that undo deletes only what the failed
 * start made. watchFolder and watchFile must run before the files are made, and undo runs after
 * the start fails. Paths are compared in absolute, lexically normal form, so two spellings of one
 * file match.
 */
#include "cli/start_files.h"

#include <filesystem>

namespace vt8::cli {

namespace fs = std::filesystem;

namespace {

// If the path cannot be made absolute, it is used as given. The result can still end in a slash.
std::string Normal(const std::string& path) {
    std::error_code ec;
    const fs::path a = fs::absolute(path, ec);
    return (ec ? fs::path(path) : a).lexically_normal().string();
}

std::string Parent(const std::string& normal) {
    std::string dir = fs::path(normal).parent_path().string();
    return dir.empty() ? "/" : dir;
}

}  // namespace

void StartFiles::watchFolder(const std::string& dir) {
    std::string d = Normal(dir);
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    watchedDirs_.insert(d);
    std::error_code ec;
    // Walks up until a path exists and notes each missing one on the way, deepest first, so undo
    // removes children before parents. It stops at the root, whose parent is itself.
    for (fs::path at = d; !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
        newDirs_.push_back(at.string());
        if (at == at.parent_path()) break;
    }
    for (fs::directory_iterator it(d, ec), end; !ec && it != end; it.increment(ec))
        existed_.insert(it->path().lexically_normal().string());
}

void StartFiles::watchFile(const std::string& file) {
    const std::string f = Normal(file);
    watchedDirs_.insert(f);  // the file itself counts as watched
    std::error_code ec;
    if (fs::exists(f, ec)) existed_.insert(f);
}

void StartFiles::undo(const std::vector<std::string>& made) const {
    std::error_code ec;
    for (const std::string& m : made) {
        if (m.empty()) continue;
        const std::string f = Normal(m);
        const bool watched = watchedDirs_.count(f) || watchedDirs_.count(Parent(f));
        // A made file outside every watched path, or one that existed before, is kept.
        if (watched && !existed_.count(f) && fs::is_regular_file(f, ec)) fs::remove(f, ec);
    }
    for (const std::string& d : newDirs_) fs::remove(d, ec);  // only when empty
}

}  // namespace vt8::cli
