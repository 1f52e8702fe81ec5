/*
 * Gives the log tests a host whose millisecond counter and local time the test sets by hand, and
 * which records every notice and posted message for later checks. MakeProgram connects a Program
 * to that host. Tele and SmallLogRecords build the inputs, and TempDir, ReadBytes and WriteBytes
 * handle the files on disk.
 */
#pragma once
// What the log tests share: a host with a clock the test moves, a program
// with the log texts, a temporary directory, and file helpers.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/app/program.h"
#include "core/foundation/host.h"
#include "core/foundation/record_defaults.h"
#include "core/foundation/telegram_record.h"

namespace vt8::logtest {

class TestHost : public Host {
public:
    // Time moves only when a test changes ms or when sleepMs adds to it, which it does without
    // waiting.
    uint32_t ms = 1000;
    SystemTime now{2024, 3, 5, 12, 10, 30, 15, 250};
    // Every notice call returns this value, so a test chooses how a question is answered.
    NoticeAnswer answer = NoticeAnswer::Yes;
    std::vector<std::string> notices;
    // Each post is kept as the message and its first parameter; the second parameter is dropped.
    std::vector<std::pair<HostMessage, intptr_t>> posts;

    uint32_t msCounter() override { return ms; }
    SystemTime localTime() override { return now; }
    void sleepMs(uint32_t m) override { ms += m; }
    void post(HostMessage m, intptr_t w, intptr_t) override { posts.emplace_back(m, w); }
    void processMessages() override {}
    uint32_t startOneShot(uint32_t, intptr_t) override { return 1; }
    void killOneShot(uint32_t) override {}
    NoticeAnswer notice(const std::string& text, NoticeSymbol, NoticeButtons) override {
        notices.push_back(text);
        return answer;
    }
};

inline std::unique_ptr<Program> MakeProgram(TestHost& host, int32_t maxlog = 1) {
    auto p = std::make_unique<Program>();
    p->host = &host;
    p->ap.maxlog = maxlog;
    // 1300 empty texts, with only the three log messages filled in at their indices; 1205 holds a
    // %s.
    p->av.TxtList.assign(1300, "");
    p->av.TxtList[1202] = "Log file write error";
    p->av.TxtList[1203] = "Log file cannot be read";
    p->av.TxtList[1205] = "Delete log %s?";
    return p;
}

// A telegram as the link engine hands it to the log.
inline T_Telegramm Tele(int lg, uint8_t ek = 1, uint8_t stat = 40, uint8_t fill = 0) {
    T_Telegramm te{};
    te.lg = static_cast<int16_t>(lg);
    te.ek = ek;
    te.stat = stat;
    te.da = 1;
    // Frame byte i is fill + i, wrapping in uint8_t; at most 270 bytes are filled, and a negative
    // lg fills none.
    for (int i = 0; i < lg && i < 270; ++i) te.b[i] = static_cast<uint8_t>(fill + i);
    return te;
}

// Header records for a log made outside a program: the defaults, with a
// ring of 32 pages.
struct SmallLogRecords {
    T_AllgPar ap;
    T_BetriebsPar bp;
    SmallLogRecords() {
        SetDefaults(ap);
        ap.maxlog = 1;
        SetDefaults(bp);
    }
};

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vt8logXXXXXX").string();
        // mkdtemp creates the directory and replaces the XXXXXX in the buffer in place.
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // The error_code overload keeps removal failures from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    // Any earlier content of the file is truncated before the bytes are written.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace vt8::logtest
