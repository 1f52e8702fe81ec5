#pragma once
// Small helpers for the settings tests: a temporary directory, environment
// variables set for one test only, file contents and a catalogue that holds
// the texts the file names are made of.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vt8::testing {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vt8-settings-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // With a trailing '/', as the program keeps its directories.
    std::string dir() const { return path_ + "/"; }
    std::string operator/(const std::string& name) const { return dir() + name; }

private:
    std::string path_;
};

// Sets (or with nullopt unsets) a variable and restores it when the test ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A catalogue of 1400 texts in which the file-name texts are set.
inline std::vector<std::string> FileNameTexts() {
    std::vector<std::string> t(1400);
    t[1131] = "Vt8Einst";
    t[1132] = ".ein";
    t[1199] = "Vt8Log";
    t[1200] = ".lg8";
    t[1222] = "Vt8SeTe";
    t[1223] = ".st8";
    t[1371] = "Vt8Elem.txt";
    return t;
}

}  // namespace vt8::testing
