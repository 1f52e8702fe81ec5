#pragma once
// Formatting a batch of log entries for an export on both cores: the entries
// are cut in two, a second thread formats the later half with a copy of the
// records the formatter reads, and the two texts are joined in the order of
// the entries, exactly as one thread would have written them.
#include <array>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/foundation/app_records.h"
#include "core/foundation/telegram_record.h"

namespace vt8 {

struct Program;

// The second thread of an export and the copies of what the telegram
// formatter reads from the program (catalogue, settings, general and channel
// parameters, element texts). It lives as long as the export: a thread
// started per batch costs more than its half of the batch saves.
class FormatHelper {
public:
    explicit FormatHelper(const Program& p);
    ~FormatHelper();
    FormatHelper(const FormatHelper&) = delete;
    FormatHelper& operator=(const FormatHelper&) = delete;

    Program& program() { return *q_; }
    // Runs work on the helper thread; wait() returns when it has ended, true
    // when it had to wait for it.
    void start(std::function<void()> work);
    bool wait();

    // The part of a batch the helper formats, in 64ths. The main thread also
    // reads the entries and writes the text, so an even cut would leave the
    // helper idle; the cut follows whichever thread ended first.
    int share = 32;

private:
    void loop();

    std::unique_ptr<Program> q_;
    std::mutex m_;
    std::condition_variable cv_;
    std::function<void()> work_;
    bool busy_ = false;
    bool quit_ = false;
    std::thread thread_;
};

// A helper when this machine has a second core, else null.
std::unique_ptr<FormatHelper> MakeFormatHelper(const Program& p);

// Appends the text of entry i to out, formatting with q and ta (q is p or
// the helper's copy; ta belongs to the calling thread).
using EntryText = std::function<void(Program& q, T_TeleAusgabe& ta, size_t i, std::string& out)>;

// The text of a batch, in two parts: the entries before cut, formatted by
// the calling thread, then those the helper formatted. Joining them would
// copy the helper's text once more. Kept from batch to batch so that its
// buffers are reused.
struct BatchText {
    std::string first;         // the texts of the entries before cut
    std::string later;         // the texts of the entries from cut on
    size_t cut = 0;
    std::vector<size_t> ends;  // where the text of each entry ends in its part
};

// The texts of entries from..to-1 of the batch: one or two pieces of its
// parts, one after the other.
std::array<std::string_view, 2> BatchRangeText(const BatchText& b, size_t from, size_t to);

// Replaces out with the texts of the entries. The time difference
// of the formatter (p.ta.dtalt) goes on from entry to entry as in one run,
// and is left as the last entry leaves it. helper may be null: then one
// thread does all. first, when given, runs before the helper's part on the
// helper's thread (writing out the previous batch meanwhile, say); meanwhile,
// when given, runs on the calling thread after its part, while the helper
// may still be busy (reading the next batch, say).
void FormatBatch(Program& p, FormatHelper* helper, const std::vector<T_Telegramm>& entries,
                 const EntryText& text, BatchText& out, const std::function<void()>& first = {},
                 const std::function<void()>& meanwhile = {});

}  // namespace vt8
