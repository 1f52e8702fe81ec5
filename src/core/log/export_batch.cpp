#include "core/log/export_batch.h"

#include <algorithm>

#include "core/app/program.h"
#include "core/display/telegram_formatter.h"

namespace vt8 {

namespace {

// Below this a second thread costs more than it saves.
constexpr size_t kSplitAt = 256;

// The two threads append to strings of their own on their own stacks: a
// string's length lives in its object, and two of them side by side would
// pass one cache line between the cores on every append.
void FormatRange(Program& q, size_t from, size_t to, const EntryText& text, std::string& out,
                 size_t* ends) {
    std::string local;
    local.swap(out);
    T_TeleAusgabe ta;
    for (size_t i = from; i < to; ++i) {
        text(q, ta, i, local);
        ends[i] = local.size();
    }
    out.swap(local);
}

}  // namespace

FormatHelper::FormatHelper(const Program& p) : q_(std::make_unique<Program>()) {
    q_->av = p.av;
    q_->ap = p.ap;
    q_->einst = p.einst;
    q_->txt = p.txt;
    q_->com1 = p.com1;
    q_->com2 = p.com2;
    q_->ta = p.ta;
    thread_ = std::thread([this] { loop(); });
}

FormatHelper::~FormatHelper() {
    {
        std::lock_guard lock(m_);
        quit_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void FormatHelper::start(std::function<void()> work) {
    {
        std::lock_guard lock(m_);
        work_ = std::move(work);
        busy_ = true;
    }
    cv_.notify_all();
}

bool FormatHelper::wait() {
    std::unique_lock lock(m_);
    const bool waited = busy_;
    cv_.wait(lock, [this] { return !busy_; });
    return waited;
}

void FormatHelper::loop() {
    std::unique_lock lock(m_);
    for (;;) {
        cv_.wait(lock, [this] { return busy_ || quit_; });
        if (quit_) return;
        lock.unlock();
        work_();
        lock.lock();
        busy_ = false;
        cv_.notify_all();
    }
}

std::unique_ptr<FormatHelper> MakeFormatHelper(const Program& p) {
    if (std::thread::hardware_concurrency() < 2) return nullptr;
    return std::make_unique<FormatHelper>(p);
}

std::array<std::string_view, 2> BatchRangeText(const BatchText& b, size_t from, size_t to) {
    const auto piece = [&](const std::string& part, size_t a, size_t z) {
        if (a >= z) return std::string_view();
        const size_t start = a == 0 || a == b.cut ? 0 : b.ends[a - 1];
        return std::string_view(part).substr(start, b.ends[z - 1] - start);
    };
    return {piece(b.first, from, std::min(to, b.cut)), piece(b.later, std::max(from, b.cut), to)};
}

void FormatBatch(Program& p, FormatHelper* helper, const std::vector<T_Telegramm>& entries,
                 const EntryText& text, BatchText& out, const std::function<void()>& first,
                 const std::function<void()>& meanwhile) {
    const size_t n = entries.size();
    out.first.clear();
    out.later.clear();
    out.ends.assign(n, 0);
    if (!helper || n < kSplitAt) {
        if (first) first();
        out.cut = n;
        FormatRange(p, 0, n, text, out.first, out.ends.data());
        if (meanwhile) meanwhile();
        return;
    }
    out.cut = n - n * static_cast<size_t>(helper->share) / 64;
    // The later part starts from the time difference the earlier part ends
    // with: the time stamp of its last entry that shows a heading line.
    TDateTime dtalt = p.ta.dtalt;
    for (size_t i = 0; i < out.cut; ++i)
        if (HasHeadingLine(p.einst, entries[i])) dtalt = entries[i].dt;
    Program& q = helper->program();
    q.ta.dtalt = dtalt;
    helper->start([&] {
        if (first) first();
        FormatRange(q, out.cut, n, text, out.later, out.ends.data());
    });
    FormatRange(p, 0, out.cut, text, out.first, out.ends.data());
    if (meanwhile) meanwhile();
    helper->share = std::clamp(helper->share + (helper->wait() ? -1 : 1), 4, 60);
    p.ta.dtalt = q.ta.dtalt;
}

}  // namespace vt8
