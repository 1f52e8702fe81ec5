#pragma once
// The program's own files as they are named now: the default log file (with
// the daily-log option the day of the month goes into its name) and the
// default send definition file of this instance.
#include <string>

#include "core/app/program.h"

namespace vt8 {

std::string DefaultLogName(Program& p);
std::string DefaultSendDefName(const Program& p);

// The warning that a file named by the user does not exist (catalogue text 820).
void WarnMissingFile(Program& p, const std::string& file);

}  // namespace vt8
