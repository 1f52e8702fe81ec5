#pragma once
// A private folder for a run that must leave nothing behind (the demo, a
// live capture): made under the system's temporary folder (or another),
// removed with everything in it when the run ends.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace vt8::cli {

class TemporaryFolder {
public:
    // Makes the folder in `base`; path() is empty when that failed.
    explicit TemporaryFolder(const char* stem, const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        std::string folder = (base / (std::string(stem) + "-XXXXXX")).string();
        if (::mkdtemp(folder.data())) path_ = folder;
    }
    ~TemporaryFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace vt8::cli
