#pragma once
// The key file that remembers the data directory between runs, and the
// settings storage built on it.
#include <optional>
#include <string>
#include <string_view>

#include "core/foundation/data_directory.h"

namespace vt8::platform {

class ConfigStore : public SettingsStorage {
public:
    // `path` is the key file, normally ConfigFilePath().
    explicit ConfigStore(std::string path);

    // The value DataDirectory; none when the file or the value is missing or empty.
    std::optional<std::string> ReadDataDirectory() override;
    // Sets DataDirectory, keeping every other line of the file; creates the
    // file and its folders when missing.
    bool WriteDataDirectory(const std::string& dataDir) override;
    bool ReplaceFile(const std::string& path, std::string_view bytes) override;

private:
    std::string path_;
};

}  // namespace vt8::platform
