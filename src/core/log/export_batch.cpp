#include "core/log/export_batch.h"

#include <thread>

#include "core/app/program.h"
#include "core/display/telegram_formatter.h"

namespace vt8 {

namespace {

// Below this a second thread costs more than it saves.
constexpr size_t kSplitAt = 256;

void FormatRange(Program& q, size_t from, size_t to, const EntryText& text, std::string& out,
                 std::vector<size_t>& ends) {
    T_TeleAusgabe ta;
    for (size_t i = from; i < to; ++i) {
        text(q, ta, i, out);
        ends[i] = out.size();
    }
}

}  // namespace

std::unique_ptr<Program> FormattingCopy(const Program& p) {
    auto q = std::make_unique<Program>();
    q->av = p.av;
    q->ap = p.ap;
    q->einst = p.einst;
    q->txt = p.txt;
    q->com1 = p.com1;
    q->com2 = p.com2;
    q->ta = p.ta;
    return q;
}

void FormatBatch(Program& p, Program* helper, const std::vector<T_Telegramm>& entries,
                 const EntryText& text, BatchText& out) {
    const size_t n = entries.size();
    out.text.clear();
    out.ends.assign(n, 0);
    if (!helper || n < kSplitAt) {
        FormatRange(p, 0, n, text, out.text, out.ends);
        return;
    }
    const size_t half = n / 2;
    // The later half starts from the time difference the earlier half ends
    // with: the time stamp of its last entry that shows a heading line.
    TDateTime dtalt = p.ta.dtalt;
    for (size_t i = 0; i < half; ++i)
        if (HasHeadingLine(p, entries[i])) dtalt = entries[i].dt;
    helper->ta.dtalt = dtalt;
    out.later.clear();
    std::thread worker([&] { FormatRange(*helper, half, n, text, out.later, out.ends); });
    FormatRange(p, 0, half, text, out.text, out.ends);
    worker.join();
    const size_t shift = out.text.size();
    out.text += out.later;
    for (size_t i = half; i < n; ++i) out.ends[i] += shift;
    p.ta.dtalt = helper->ta.dtalt;
}

}  // namespace vt8
