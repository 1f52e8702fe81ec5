#pragma once
// The words the program was started with: switches ("-test", "/t2"), files
// recognised by their extension, and the words of catalogue texts 673 and
// 674 that force the start offline or online.
#include <optional>
#include <string>
#include <vector>

#include "core/foundation/catalogue.h"

namespace vt8 {

struct CommandLine {
    bool test = false;  // extra logging and relaxed checks
    bool t2 = false;    // duration display of the online view
    std::string logFile;      // the last existing log file named
    std::string sendDefFile;  // the last existing send definition file named
    std::string textFile;     // the last existing element text file named
    std::optional<bool> online;         // forced by the words of texts 673 / 674
    std::vector<std::string> missing;   // named files with a known extension that do not exist
};

// Catalogue texts of the extensions that tell what a file is.
constexpr int kTextLogExt = 1200;
constexpr int kTextSendDefExt = 1223;
constexpr int kTextElementTextExt = 1370;

// Whether the file's extension (".lg8") equals catalogue text n, case ignored.
bool HasExtension(const TextList& txt, const std::string& file, int text);

// Files are taken as absolute paths, so that the names remembered in the
// settings still hold when the program is started from another folder.
CommandLine ParseCommandLine(const TextList& txt, const std::vector<std::string>& words);

}  // namespace vt8
