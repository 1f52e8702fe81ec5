#include "cli/window_words.h"

namespace vt8::cli {

namespace {

constexpr int kTextNoPort = 1137;  // "... choose one under Parameters > Emulator and port."

}  // namespace

void UseCommandLineWords(CliHost& host, const TextList& txt) {
    host.ownWords[Txt(txt, kTextNoPort)] =
        "No channel has a port: name the device (vantor8-cli monitor /dev/ttyUSB0) or choose one with "
        "--com1 N|DEVICE or --com2 N|DEVICE; 'vantor8-cli ports' lists the ports.";
}

}  // namespace vt8::cli
