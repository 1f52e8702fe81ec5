#pragma once
// The commands of the programming device's window, without the window: what
// each menu item does, what it logs, and the image description shown below.
// Where a command asks the user (address range, file, station parameters),
// it asks through ProgDialogs, which the window or the command line fills.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/foundation/catalogue.h"

namespace vt8 {

struct Program;
struct ProgDevice;
struct FwpImage;

// Menu item tags.
enum ProgCommand : int {
    kProgStationParams = 1,
    kProgReadStation = 2,
    kProgWriteStation = 3,
    kProgReadFile = 4,
    kProgSaveFile = 5,
    kProgCompare = 6,
    kProgShow = 7,
};

struct ProgDialogs {
    // Edits the address range text; false when cancelled.
    std::function<bool(std::string& range)> askRange;
    // Chooses an FWP file to open or to save as, starting from the name
    // given; false when cancelled.
    std::function<bool(std::string& path)> openFile;
    std::function<bool(std::string& path)> saveFile;
    // The station parameter dialog on the 16-byte block; true on OK.
    std::function<bool(std::array<uint8_t, 16>& block)> editStationParams;
};

// Opening the window: an empty ring and image, a cleared log, the image
// description, the address range "E800-EFFF".
void OpenProgDevice(Program& p, ProgDevice& d);

// Runs menu command `tag` with its log frame: caption first, then the
// operation, then its outcome, the empty line and the image description.
void RunProgCommand(Program& p, ProgDevice& d, int tag, const ProgDialogs& dialogs);

// Save, write and show need an image.
bool ProgCommandEnabled(const ProgDevice& d, int tag);

// The menu item's caption (catalogue text 957 + its index) and the same
// without its accelerator mark.
std::string ProgMenuCaption(const TextList& texts, int tag);
std::string WithoutAccelerator(const std::string& caption);

std::string ImageDescription(const TextList& texts, const FwpImage& image);

// The operations themselves (what RunProgCommand runs between its log lines).
void StationParamsCommand(Program& p, ProgDevice& d, const ProgDialogs& dialogs);
void ReadRangeCommand(Program& p, ProgDevice& d, const std::string& range);
void WriteStationCommand(Program& p, ProgDevice& d);
// Reads a whole FWP file into the image; false (message shown, error flag
// set) when it is refused.
bool LoadFwpFile(Program& p, ProgDevice& d, const std::string& path);
bool SaveFwpFile(Program& p, ProgDevice& d, const std::string& path);
void CompareCommand(Program& p, ProgDevice& d, const std::string& path);
void ShowImageCommand(Program& p, ProgDevice& d);

}  // namespace vt8
