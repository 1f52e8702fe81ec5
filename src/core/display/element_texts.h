#pragma once
// The element text table: a plant's own names for its telegram addresses,
// with optional colours and type, read from an element text file.
//
// A file line holds, separated by the list separator: Tfk flag (0..1), data
// kind (0..3), telegram number n or range n-m (0..1023), colour f or f-b
// (0..19, empty or 0 = none), the text, the type code (empty = none). Empty
// lines, lines without a separator and lines that begin with it are skipped.
//
// German field names: TxtVar the text table's state, ElTab element table,
// a its entries, anz valid entries, li last index of a failed lookup; in an
// entry s0 the text, cl the colour pair, typ the type number, f1 filler.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/catalogue.h"

namespace vt8 {

struct Program;

struct T_Element {
    uint32_t id = 0;  // bits 0..15 telegram number, 16..23 data kind, 24..31 Tfk flag
    // The element text, shared by the entries of one line's range: a long
    // text over 1024 numbers is held once.
    std::shared_ptr<const std::string> s0;
    uint16_t cl = 0;  // low byte foreground, high byte background index; 0 = keep
    uint8_t typ = 0;  // type number, 0 = none
    uint8_t f1 = 0;
};

using T_ElTab = std::vector<T_Element>;

struct T_TxtVar {
    T_ElTab a;        // sorted by id after loading
    int32_t anz = 0;  // valid entries
    int32_t li = -1;  // after a failed lookup: last entry with a smaller key
};

constexpr int kElementErrorText = 1372;      // format: file name, number of faulty lines
constexpr int kElementErrorLineText = 1373;  // before every tenth line number
constexpr int kElementListedLines = 201;     // faulty line numbers listed at most
constexpr int kElementTableFullText = 1562;  // format: lines not taken, file name, first such line
// A file can name at most 2 x 4 x 1024 distinct keys; entries beyond this many
// (16 a key) come from a damaged file: the table is full, and their lines are
// not taken.
constexpr size_t kMaxElements = 1u << 17;
// All texts of a table together, so that a huge file cannot take the memory;
// the lines beyond are not taken either.
constexpr size_t kMaxElementTextBytes = 16u << 20;
// A larger file cannot be read.
constexpr size_t kMaxElementFileBytes = 64u << 20;

// The key of a telegram address.
uint32_t ElementKey(int tfk, int da, int telNr);

struct ElementParseResult {
    int faulty = 0;        // faulty lines, all counted
    std::string lineList;  // the numbers of the first 201 of them, for the report
    int notTaken = 0;      // sound lines that found the table full
    int firstNotTaken = 0;  // the line number of the first of them
};

// Fills txt from the decoded text of a file (UTF-8), replacing what it held,
// and sorts it. tz is the list separator.
ElementParseResult ParseElementTexts(const TextList& texts, char tz, std::string_view text,
                                     T_TxtVar& txt);

// The error report after loading: text 1372 with the file name and the count,
// then the list of line numbers; and text 1562 when the table was full.
std::string ElementErrorReport(const TextList& texts, const std::string& fileName,
                               const ElementParseResult& result);

// Reads the file into p.txt and sets p.av.dtTxt. False, with the table kept,
// when the name is empty or the file cannot be read. Faulty lines are skipped
// and reported once through the host.
bool LoadElementTexts(Program& p, const std::string& fileName);

void ClearElementTexts(T_TxtVar& txt);

// Index of an entry with this key, or -1 (then txt.li tells where it would be).
int FindElement(T_TxtVar& txt, uint32_t key);

// Entry contents by index; an invalid index gives "", 0, 0.
const std::string& ElementText(const T_TxtVar& txt, int index);
uint16_t ElementColour(const T_TxtVar& txt, int index);
uint8_t ElementType(const T_TxtVar& txt, int index);

}  // namespace vt8
