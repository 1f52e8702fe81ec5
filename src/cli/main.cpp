// vantor8-cli: the engine without a window, for terminals and unattended boxes.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/version.h"

namespace {

void printUsage(FILE* out) {
    std::fprintf(out,
                 "Usage: vantor8-cli [--help] [--version] <command> [options]\n"
                 "\n"
                 "Commissioning and test tool for 8-FW telecontrol links, without a window.\n"
                 "\n"
                 "Options:\n"
                 "  -h, --help     show this help and exit\n"
                 "  -V, --version  show the version and exit\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    const std::string arg = argv[1];
    if (arg == "--help" || arg == "-h" || arg == "help") {
        printUsage(stdout);
        return 0;
    }
    if (arg == "--version" || arg == "-V") {
        std::printf("vantor8-cli %s\n", vt8::kVersion);
        return 0;
    }
    std::fprintf(stderr, "vantor8-cli: unknown command or option '%s' (try --help)\n", arg.c_str());
    return 2;
}
