/*
 * Resolves per-user and program folders from the environment, the password database and the
 * running executable's location. HomeDirectory underlies the XDG data and config homes, which in
 * turn give the per-user data folder and the config file path. Each of these returns empty when no
 * home is known, and that empty string is passed on rather than turned into a root-relative path.
 * ThisProgramsFolders combines the /proc/self/exe path with the data folder into one SystemFolders
 * value.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vt8::platform {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string WithoutSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// The XDG rules ignore a relative path in these variables.
std::string XdgOr(const char* variable, const char* underHome) {
    const std::string value = Env(variable);
    // XDG_DATA_HOME=/srv/d/ gives /srv/d, while a relative value such as "rel/d" falls through to
    // the home directory.
    if (!value.empty() && value.front() == '/') return WithoutSlash(value);
    const std::string home = WithoutSlash(HomeDirectory());
    return home.empty() ? std::string() : home + underHome;
}

std::string WithSlash(std::string dir) {
    // Empty stays empty, so a failed lookup never turns into "/".
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

std::string HomeDirectory() {
    std::string home = Env("HOME");
    if (home.empty()) {
        // Only consulted when HOME is unset or empty; a missing entry or pw_dir leaves the result
        // empty.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    return home;
}

std::string DataHome() { return XdgOr("XDG_DATA_HOME", "/.local/share"); }

std::string ConfigHome() { return XdgOr("XDG_CONFIG_HOME", "/.config"); }

std::string AppDataDirectory() {
    const std::string base = DataHome();
    return base.empty() ? std::string() : base + "/Morelsoft/DemoVantor8/";
}

std::string ConfigFilePath() {
    const std::string base = ConfigHome();
    return base.empty() ? std::string() : base + "/Morelsoft/DemoVantor8.conf";
}

std::string ExecutablePath() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Empty when the link cannot be read.
    return ec ? std::string() : exe.string();
}

std::string ProgramDirectoryFor(const std::string& exePath) {
    return ProgramDirectoryFor(exePath, VANTOR8_INSTALL_PREFIX);
}

std::string ProgramDirectoryFor(const std::string& exePath, const std::string& builtPrefix) {
    auto holdsCatalogue = [](const fs::path& dir) {
        std::error_code ec;
        // An error from exists counts as absent, so an unreadable directory is skipped instead of
        // throwing.
        return fs::exists(dir / "Vt8Text.ger", ec) || fs::exists(dir / "Vt8Text.usa", ec);
    };
    const fs::path dir = fs::path(exePath).parent_path();
    if (holdsCatalogue(dir)) return WithSlash(dir.string());
    // For /usr/bin/vt8 the prefix is /usr/, so this is /usr/share/vantor8/.
    const std::string beside = InstallPrefixFor(exePath) + "share/vantor8/";
    if (holdsCatalogue(beside)) return beside;
    // A program copied or linked out of its prefix still finds the data of
    // the prefix it was built for.
    if (!builtPrefix.empty()) {
        const std::string built = WithSlash(builtPrefix) + "share/vantor8/";
        if (holdsCatalogue(built)) return built;
    }
    return beside;
}

std::string InstallPrefixFor(const std::string& exePath) {
    // An empty exePath gives empty parents, and WithSlash keeps the result empty.
    return WithSlash(fs::path(exePath).parent_path().parent_path().string());
}

SystemFolders ThisProgramsFolders() {
    const std::string exe = ExecutablePath();
    return SystemFolders{ProgramDirectoryFor(exe), AppDataDirectory(), InstallPrefixFor(exe)};
}

}  // namespace vt8::platform
