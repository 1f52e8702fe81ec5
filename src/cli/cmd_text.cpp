// `text`: prints catalogue texts by number, for translators and scripts.
#include <cstdio>
#include <cstdlib>

#include "cli/commands.h"
#include "cli/engine_start.h"
#include "cli/options.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/conversions.h"

namespace vt8::cli {

namespace {

void Usage(FILE* out) {
    std::fprintf(out,
                 "Usage: vantor8-cli text [--lang ger|usa] NUMBER...\n"
                 "\n"
                 "Prints catalogue text NUMBER of the chosen language, one per line.\n"
                 "\n"
                 "  --lang ger|usa  language of the catalogue (default: ger)\n"
                 "  -h, --help      show this help\n");
}

}  // namespace

// The language is taken as "--lang X" or "--lang=X" and as ger/usa or 0/1; a "--lang" with no word
// after it gives an empty name and the unknown-language message. Every number is checked before
// the engine is started, so a bad word fails without loading the catalogue.
int RunText(const Args& args) {
    int language = 0;
    std::vector<int> numbers;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            Usage(stdout);
            return kExitOk;
        }
        if (a == "--lang" || a.rfind("--lang=", 0) == 0) {
            std::string v = a == "--lang" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(7);
            if (v == "ger" || v == "0") {
                language = 0;
            } else if (v == "usa" || v == "1") {
                language = 1;
            } else {
                return Fail("text", "unknown language '" + v + "' (ger or usa)", kExitUsage);
            }
            continue;
        }
        const std::optional<int32_t> n = ParseInt(a);
        if (!n || *n < 0) {
            return Fail("text", "'" + a + "' is not a text number", kExitUsage);
        }
        numbers.push_back(*n);
    }
    if (numbers.empty()) {
        Usage(stderr);
        return kExitUsage;
    }
    CliHost host;
    auto p = StartEngine(host, language);
    if (!p) return kExitNoCatalogue;
    // The numbers are printed in the order given, duplicates included, each text on its own line.
    for (int n : numbers) std::printf("%s\n", Txt(p->av.TxtList, n).c_str());
    return kExitOk;
}

}  // namespace vt8::cli
