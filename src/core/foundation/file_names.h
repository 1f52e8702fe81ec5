#pragma once
// Names of the program's own files. Each instance has its own settings, log
// and send definition files; their names are made of catalogue texts.
#include <string>

#include "core/foundation/catalogue.h"

namespace vt8 {

// Empty for instance 1, the instance number otherwise.
std::string InstanceSuffix(int pnr);

std::string SettingsFileName(const TextList& txt, const std::string& dataDir, int pnr);

// With the daily-log option the day of the month (1..31) goes into the name
// as two digits, so that each day of the month has its own log file.
std::string DefaultLogFileName(const TextList& txt, const std::string& dataDir, int pnr, bool daily,
                               int dayOfMonth);

std::string DefaultSendDefFileName(const TextList& txt, const std::string& dataDir, int pnr);

// The data directory's element text file, or the program directory's when the
// data directory has none.
std::string DefaultElementTextFileName(const TextList& txt, const std::string& dataDir,
                                       const std::string& progDir);

}  // namespace vt8
