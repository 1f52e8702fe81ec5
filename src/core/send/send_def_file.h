#pragma once
// The send definition file: all twelve send telegrams and lists with the
// general parameters, both channels' operating parameters and the element
// text file name, as one 122880-byte image. Older files of 98916 bytes end
// before the name.
#include <string>
#include <string_view>

#include "core/app/program.h"
#include "core/send/send_file_io.h"

namespace vt8 {

constexpr int kTextSendDefReadError = 1216;
constexpr int kTextSendDefWriteError = 1217;

// The outcome of reading or writing the file: text is 0 on success, else the
// catalogue text of the error, and message the notice to show (that text
// followed by the file name).
struct SendFileResult {
    bool ok = false;
    int text = 0;
    std::string message;
};

// The file image of the current records. Filters are stored switched off and
// no editor window is named.
std::string SendDefImage(const Program& p);

// Takes a file image into the records. A wrong size or a missing file tag
// changes nothing and gives false. Parts of a valid image are taken only
// when their length fields are right: the general parameters (but never
// maxlog), each channel's parameters, the telegram block, then the list
// block, then the element text file name when dtTxt is empty. Afterwards
// all definitions are stopped and counted.
bool ApplySendDefImage(Program& p, std::string_view image);

// Reads the file. A file that cannot be opened is no error when it is the
// default file (the built-in definitions stay, stopped and counted). On
// success dtSeTeLi is the file and setelisav is off; the caller then
// recomputes the channels' derived settings and normalises the filters.
SendFileResult ReadSendDefFile(Program& p, const std::string& path, const std::string& defaultPath);

// Writes the image; on success setelisav is off. A failure leaves the old file.
SendFileResult WriteSendDefFile(Program& p, const std::string& path,
                                FileReplacer replace = ReplaceFileContents);

}  // namespace vt8
