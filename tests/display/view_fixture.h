#pragma once
// What the view and export tests share: a program with the formatter's and
// the views' texts and a log file in a temporary directory, entries stored
// with chosen times, and the entry numbers a view shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "../log/log_fixtures.h"
#include "core/display/view_area.h"
#include "core/log/log_file.h"
#include "core/log/log_reader.h"
#include "core/log/log_store.h"
#include "display_fixture.h"

namespace vt8::viewtest {

inline TextList ViewTexts() {
    TextList t = testing::DisplayTexts();
    t[178] = "Dir   T St  Tel Da  ATfk SyLg Data";
    t[407] = "  without time";
    t[408] = "  with time";
    t[409] = "  format Bit";
    t[413] = "  format Byte series";
    t[414] = "  format Export";
    t[415] = "  format Byte series bits";
    t[421] = "Log view";
    t[422] = "Online view";
    t[425] = "  entry ";
    t[427] = " of ";
    t[428] = "Date: ";
    t[429] = "Page";
    t[1170] = "*** End of output ***";
    t[1171] = "*** Output cancelled ***";
    t[1173] = "No;Dir;Date;Time;ms;Kind;Status;";
    t[1191] = "*** End of log ***";
    t[1200] = ".lg8";
    t[1203] = "Log file cannot be read";
    t[1212] = "  unfiltered";
    t[1213] = "  filtered";
    t[1315] = "The current log file cannot be the output target.";
    t[1318] = "Please enter a file name.";
    return t;
}

// A time on 5 March 2024 plus some seconds.
inline TDateTime Sec(int seconds, int day = 5) {
    return MakeDateTime(2024, 3, day, 8 * 3600000 + seconds * 1000);
}

class ViewFixture : public ::testing::Test {
protected:
    logtest::TestHost host;
    logtest::TempDir dir;
    std::string name = dir / "View.lg8";
    std::unique_ptr<Program> p = testing::DisplayProgram(2);
    ViewArea v;

    // A log of 32 pages (778 short entries each), the log view, time column
    // on, format 2, gap half a line.
    void SetUp() override {
        p->host = &host;
        p->av.TxtList = ViewTexts();
        p->av.DataDir = dir.path().string() + "/";
        p->ap.maxlog = 1;
        p->einst.zeit = true;
        p->einst.ausgonl = false;
        p->einst.farb.leerzl = 50;
        ASSERT_EQ(OpenLog(*p, name, false), LogOpenStatus::Created);
    }

    // Stores count entries of kind 0 with 10 frame bytes (one heading and
    // one dump line each), one second apart; directions E1 and S1 in turn
    // when alternate is set.
    void Add(int count, bool alternate = false, int day = 5) {
        for (int i = 0; i < count; ++i) {
            T_Telegramm te{};
            te.ta = 0;
            te.stat = 40;
            te.ek = alternate && (p->log.st.lastNr % 2) == 1 ? 2 : 1;
            te.lg = 10;
            for (int b = 0; b < 10; ++b) te.b[b] = static_cast<uint8_t>(0x41 + b);
            te.dt = Sec(i, day);
            ASSERT_TRUE(StoreEntry(p->log, te));
        }
    }

    // Shows only entries of direction S1.
    void FilterS1() {
        p->ap.aflt.ekmsk = 2;
        p->ap.aflt.okein = p->ap.aflt.errein = true;
        p->ap.aflt.damsk = 15;
        p->ap.aflt.aktiv = true;
    }
};

// The entry numbers of the heading lines a view shows, top to bottom.
inline std::vector<int> ShownNumbers(const ViewArea& v) {
    std::vector<int> numbers;
    for (const ViewLine& l : v.lines) {
        std::string word;
        size_t i = l.text.find_first_not_of(' ');
        for (; i < l.text.size() && l.text[i] != ' '; ++i) word += l.text[i];
        bool digits = !word.empty();
        std::string plain;
        for (char c : word) {
            if (c == ',') continue;
            if (!std::isdigit(static_cast<unsigned char>(c))) digits = false;
            plain += c;
        }
        if (digits && l.text.size() >= 17) numbers.push_back(std::stoi(plain));
    }
    return numbers;
}

inline std::string PadTo80(std::string s) {
    s.resize(std::max<size_t>(s.size(), 80), ' ');
    return s;
}

inline std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
}

}  // namespace vt8::viewtest
