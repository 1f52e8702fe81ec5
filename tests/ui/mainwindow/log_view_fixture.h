#pragma once
// The desktop program on a log written for the test: entries one second
// apart from 08:00:00 (entry n at 08:00:(n-1)), opened from the file menu
// and shown in the log view.
#include <QRegularExpression>
#include <string>
#include <vector>

#include "core/app/view_kind.h"
#include "core/app/view_rebuild.h"
#include "core/foundation/tdatetime.h"
#include "core/log/log_file.h"
#include "core/log/log_store.h"
#include "ui/mainwindow/desktop_fixture.h"

namespace vt8::test {

class LogViewDesktopTest : public DesktopTest {
protected:
    struct LogPlan {
        int count = 100;
        int32_t maxlog = 1;       // ring size in units of 1024000 bytes
        bool alternate = false;   // E1 and S1 in turn (entries 2, 4, ... S1)
        int secondDayFrom = -1;   // entries from this index on are stamped a day later
    };

    static TDateTime Stamp(int i, int day) {
        return MakeDateTime(2024, 3, day, 0) + (8 * 3600.0 + i) / 86400.0;
    }

    // Writes the log and opens it in the running program's log view.
    void OpenTestLog(const LogPlan& plan) {
        const std::string name = data / "test.lg8";
        T_AllgPar ap = P().ap;
        ap.maxlog = plan.maxlog;
        LogStore s;
        ASSERT_TRUE(CreateLogFile(s, name, ap, P().com1.bp, P().com2.bp));
        for (int i = 0; i < plan.count; ++i) {
            T_Telegramm te{};
            te.ta = 0;
            te.stat = 40;
            te.ek = plan.alternate && i % 2 == 1 ? 2 : 1;
            te.lg = 10;
            for (int b = 0; b < 10; ++b) te.b[b] = static_cast<uint8_t>(0x41 + b);
            te.dt = Stamp(i, plan.secondDayFrom >= 0 && i >= plan.secondDayFrom ? 6 : 5);
            ASSERT_TRUE(StoreEntry(s, te));
        }
        ASSERT_TRUE(FlushLogFile(s, ap, P().com1.bp, P().com2.bp));
        W().chooseFile = [name](bool, int, const QString&) { return QString::fromStdString(name); };
        W().action("miLogOp")->trigger();
        ASSERT_EQ(P().av.dtlog, name);
        ASSERT_FALSE(P().einst.ausgonl);
        ASSERT_TRUE(WaitFor([&] { return !ShownNumbers().empty(); }));
    }

    // The numbers of the entries the view shows, top to bottom.
    std::vector<int> ShownNumbers() {
        static const QRegularExpression heading(R"(^\s*([\d.,]+)\s+\d\d:\d\d:\d\d,\d\d\d)");
        std::vector<int> numbers;
        for (const QString& line : W().shownText().split('\n')) {
            const QRegularExpressionMatch m = heading.match(line);
            if (m.hasMatch()) numbers.push_back(m.captured(1).remove('.').remove(',').toInt());
        }
        return numbers;
    }
    int Top() {
        const std::vector<int> n = ShownNumbers();
        return n.empty() ? 0 : n.front();
    }
};

}  // namespace vt8::test
