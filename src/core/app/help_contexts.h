#pragma once
// The help contexts: each window opens the help at the section of its own
// number. The help files carry one section per number listed here.
#include <array>

namespace vt8 {

constexpr int kHelpContents = 110;          // the contents, from the help menu
constexpr int kHelpMainWindow = 140;        // F1 in the main window
constexpr int kHelpPrint = 1100;            // print and export
constexpr int kHelpSendTelegram = 5100;     // send telegram editor
constexpr int kHelpSendList = 5200;         // send list editor
constexpr int kHelpChannel = 5400;          // emulator and port parameters
constexpr int kHelpParameters = 5500;       // general parameters, station parameters
constexpr int kHelpColours = 5550;          // colours and font size
constexpr int kHelpProgDevice = 5600;       // programming device
constexpr int kHelpTerminal = 5650;         // system terminal
constexpr int kHelpOptions = 5700;          // options
constexpr int kHelpOutputFilter = 6100;     // output filter
constexpr int kHelpLogFilter = 6300;        // log filter

constexpr std::array<int, 13> kAllHelpContexts = {
    kHelpContents,      kHelpMainWindow, kHelpPrint,     kHelpSendTelegram, kHelpSendList,
    kHelpChannel,       kHelpParameters, kHelpColours,   kHelpProgDevice,   kHelpTerminal,
    kHelpOptions,       kHelpOutputFilter, kHelpLogFilter,
};

}  // namespace vt8
