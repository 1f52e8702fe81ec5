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
struct ProgJob;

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

// Runs menu command `tag` to its end with its log frame: caption first, then
// the operation, then its outcome, the empty line and the image description.
void RunProgCommand(Program& p, ProgDevice& d, int tag, const ProgDialogs& dialogs);

// What a command asks the user before it starts.
enum class ProgInput { None, Range, OpenFile, SaveFile };
ProgInput ProgCommandInput(int tag);

// Menu command `tag` in step form. Start opens the log frame and does at once
// what needs no station (files, the dump); the station's exchanges are left
// in the job for StepProgJob, which closes the frame (Finish) when it ends.
// `answer` is the range or file the user chose, null when they cancelled.
void StartProgCommand(Program& p, ProgDevice& d, ProgJob& j, int tag, const std::string* answer);
void FinishProgCommand(Program& p, ProgDevice& d, ProgJob& j);

// Save, write and show need an image.
bool ProgCommandEnabled(const ProgDevice& d, int tag);

// The menu item's caption (catalogue text 957 + its index) and the same
// without its accelerator mark.
std::string ProgMenuCaption(const TextList& texts, int tag);
std::string WithoutAccelerator(const std::string& caption);

std::string ImageDescription(const TextList& texts, const FwpImage& image);

// The file operations and the dump (what the commands run between their log lines).
// Reads a whole FWP file into the image; false (message shown, error flag
// set) when it is refused.
bool LoadFwpFile(Program& p, ProgDevice& d, const std::string& path);
bool SaveFwpFile(Program& p, ProgDevice& d, const std::string& path);
void CompareCommand(Program& p, ProgDevice& d, const std::string& path);
void ShowImageCommand(Program& p, ProgDevice& d);

}  // namespace vt8
