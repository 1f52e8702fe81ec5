#pragma once
// Options kept in a file, for a recorder that runs as a service: one setting
// a line, named as the long option without its dashes.
//
//   # the line on the FTDI adapter
//   baud = 9600
//   parity = even
//   daily = on
//
// A '#' at the start of a line, or after a blank, starts a comment. Each
// setting becomes the word --name=value (--name alone without '='), so that
// the command's own option rules check it.
#include <string>
#include <vector>

namespace vt8::cli {

struct ConfigSetting {
    int line = 0;      // 1-based, for messages
    std::string word;  // --name=value or --name
};

// The settings of a regular file of at most 64 KB; false with the reason in
// error (a line that is no setting names its number).
bool ReadConfigFile(const std::string& file, std::vector<ConfigSetting>& settings, std::string& error);

}  // namespace vt8::cli
