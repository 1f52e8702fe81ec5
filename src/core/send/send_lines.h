#pragma once
// The text forms of send definitions: the header line, the row line and the
// payload line, every field ended by the list separator av.tz; the telegram
// file (header, row, payload) and the list file (header, then rows 1 up to
// the last row that is not empty). Row lines are also the clipboard rows of
// the list editor, and an export line of the log is read as a row too.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/app_records.h"
#include "core/send/send_file_io.h"
#include "core/send/send_records.h"

namespace vt8 {

// Upper limits a header line is read with. They follow the editors, so
// that every value an editor stores comes back from its file.
constexpr int kHeaderMaxMin = 257;
constexpr int kHeaderMaxWzt = 1000000;
constexpr int kHeaderMaxAnzO = 1000000;

// ---- lines ---------------------------------------------------------------

// Name, anst, min, anstTNr, anstDa, anstByte, anzT, send, anzO, wzt,
// obj.typ, stNr, tge, tfk, ueb, obj.da, obj.sys, obj.tnr, obj.lg. The name
// is the only text field: a separator or line break in it is written as a
// blank so that the line stays readable.
std::string HeaderLine(const T_AllgVar& av, const T_SeDef& d);
// Applies a header line; false (and nothing changes) when the line has
// fewer than 12 separators or any value is missing or out of range.
bool ReadHeaderLine(const T_AllgVar& av, std::string_view line, T_SeDef& d);

// akt, typ, da, sys, tnr, lg, B1..B9.
std::string RowLine(const T_AllgVar& av, const T_SeObj& o);
// The object a row line, or an export line of the log (17 or more
// separators), stands for; nothing for any other line. ueb17 is
// T_AllgPar.ueb17, used to classify an export line's telegram.
std::optional<T_SeObj> ReadRowLine(const T_AllgVar& av, int32_t ueb17, std::string_view line);

// anz, then the payload bytes the telegram's type uses.
std::string PayloadLine(const T_AllgVar& av, const T_SeTe& te);
// Applies a payload line to a telegram of type `typ`: false, and nothing
// changes, when its count is missing or too large for the type; otherwise
// anz is set and the bytes that follow fill daten until the first field that
// is not a byte.
bool ReadPayloadLine(const T_AllgVar& av, std::string_view line, T_SeTe& te);

// ---- files ---------------------------------------------------------------

std::vector<std::string> TelegramFileLines(const T_AllgVar& av, const T_SeTe& te);
std::vector<std::string> ListFileLines(const T_AllgVar& av, const T_SeLi& li);

// Take the lines of a file into a definition. A telegram needs at least 3
// lines and a list 2; with fewer nothing changes and the result is false.
// Lines that do not parse leave their part as it was; a list's rows are all
// replaced by the rows read (the empty object where none was).
bool ReadTelegramLines(const T_AllgVar& av, int32_t ueb17, const std::vector<std::string>& lines, T_SeTe& te);
bool ReadListLines(const T_AllgVar& av, int32_t ueb17, const std::vector<std::string>& lines, T_SeLi& li);

// Files of the two kinds: written as a whole or not at all; read true when
// the file could be read and had enough lines.
bool WriteTelegramFile(const T_AllgVar& av, const std::string& path, const T_SeTe& te,
                       FileReplacer replace = ReplaceFileContents);
bool WriteListFile(const T_AllgVar& av, const std::string& path, const T_SeLi& li,
                   FileReplacer replace = ReplaceFileContents);
bool ReadTelegramFile(const T_AllgVar& av, int32_t ueb17, const std::string& path, T_SeTe& te);
bool ReadListFile(const T_AllgVar& av, int32_t ueb17, const std::string& path, T_SeLi& li);

}  // namespace vt8
