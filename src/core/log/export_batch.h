#pragma once
// Formatting a batch of log entries for an export on both cores: the entries
// are cut in two, a second thread formats the later half with a copy of the
// records the formatter reads, and the two texts are joined in the order of
// the entries, exactly as one thread would have written them.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/app_records.h"
#include "core/foundation/telegram_record.h"

namespace vt8 {

struct Program;

// A program that holds copies of what the telegram formatter reads from p
// (catalogue, settings, general and channel parameters, element texts), for
// a thread of its own.
std::unique_ptr<Program> FormattingCopy(const Program& p);

// Appends the text of entry i to out, formatting with q and ta (q is p or
// the copy; ta belongs to the calling thread).
using EntryText = std::function<void(Program& q, T_TeleAusgabe& ta, size_t i, std::string& out)>;

// The text of a batch; kept from batch to batch so that its buffers are
// reused.
struct BatchText {
    std::string text;          // the entries' texts, one after the other
    std::vector<size_t> ends;  // where the text of each entry ends in text
    std::string later;         // the second thread's half before it joins text
};

// Replaces out with the texts of the entries, in order. The time difference
// of the formatter (p.ta.dtalt) goes on from entry to entry as in one run,
// and is left as the last entry leaves it. helper may be null: then one
// thread does all.
void FormatBatch(Program& p, Program* helper, const std::vector<T_Telegramm>& entries,
                 const EntryText& text, BatchText& out);

}  // namespace vt8
