#pragma once
// The help manual: which file belongs to the loaded catalogue, and what a
// section of it holds. A section starts at <a name="ctxNNNN"></a> and runs to
// the next such anchor.
#include <optional>
#include <string>

#include "core/foundation/catalogue.h"

namespace vt8 {

// The help file of a catalogue: the program directory + text 1163 (empty
// when the catalogue names none).
std::string HelpFileName(const TextList& texts, const std::string& progDir);

// The anchor name of a help context, e.g. "ctx5400".
std::string HelpAnchor(int context);

// The file's text; nothing when it cannot be read or is implausibly large.
std::optional<std::string> ReadHelpFile(const std::string& path);

struct HelpSection {
    std::string heading;  // the first heading of the section as plain text
    std::string text;     // the whole section as plain text
};

// The section of `context` in the help text; nothing when it has no anchor.
std::optional<HelpSection> FindHelpSection(const std::string& html, int context);

// HTML as plain text: tags dropped, blanks folded, the usual entities decoded.
std::string HtmlToPlainText(const std::string& html);

}  // namespace vt8
