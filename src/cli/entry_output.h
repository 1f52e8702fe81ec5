#pragma once
// Printing log entries as the views show them: the formatter's lines in the
// chosen output format, or one JSON object per entry for scripts.
#include <cstdio>
#include <string>
#include <vector>

#include "core/app/program.h"

namespace vt8::cli {

struct OutputChoice {
    int format = 0;       // 2..8; 0 = the format of the settings
    int timeColumn = -1;  // 1 on, 0 off, -1 as the settings say
    bool json = false;
};

// Puts the choice into the program's settings for this run.
void ApplyOutputChoice(Program& p, const OutputChoice& choice);

// Reads an output filter file; 0, or the exit code after a one-line message.
int LoadOutputFilter(const char* command, const std::string& file, T_Filter& filter);
// The filter, switched on, as the output filter of this run.
void UseOutputFilter(T_Filter& outputFilter, const T_Filter& filter);

// The formatter's lines of one entry.
std::vector<std::string> EntryLines(Program& p, T_TeleAusgabe& ta, const T_Telegramm& te, int32_t oldestNr);

// One entry as a single-line JSON object: its number (and its number as
// shown), time, direction, kind, status with its text, header fields, the
// frame bytes in hexadecimal and the formatted lines.
std::string EntryJson(const Program& p, const T_Telegramm& te, int32_t oldestNr,
                      const std::vector<std::string>& lines);

// The same, appended to out with its lines as the formatter gives them.
void AppendEntryJson(std::string& out, Program& p, T_TeleAusgabe& ta, const T_Telegramm& te, int32_t oldestNr);

// A string as a JSON string literal (quotes included); bytes that are not
// valid UTF-8 become U+FFFD.
std::string JsonString(const std::string& text);
void AppendJsonString(std::string& out, const std::string& text);

// The time stamp as "YYYY-MM-DD hh:mm:ss.mmm", empty when it is no valid stamp.
std::string TimeStampText(TDateTime dt);

// Prints an entry to out as the choice says: its lines (with an empty line
// after them, as the views separate entries, except in the export format)
// or its JSON line.
class EntryPrinter {
public:
    EntryPrinter(Program& p, const OutputChoice& choice, FILE* out) : p_(p), json_(choice.json), out_(out) {}
    void print(const T_Telegramm& te, int32_t oldestNr);

private:
    Program& p_;
    bool json_;
    FILE* out_;
    T_TeleAusgabe ta_;
};

}  // namespace vt8::cli
