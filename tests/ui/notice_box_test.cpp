// A notice as its message box shows it: a name from outside may carry control
// bytes and be longer than any screen is wide.
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "core/foundation/catalogue.h"
#include "ui_fixture.h"

namespace vt8::test {
namespace {

TEST_F(UiTest, ANoticeShowsControlBytesEscapedAndALongNameShortened) {
    host.answer = nullptr;  // a real box
    const std::string name = "/tmp/" + std::string(255, 'n') + "\x1b[2J\x07.lg8";
    host.notice(Txt(p->av.TxtList, 1203) + "\n" + name, NoticeSymbol::Error, NoticeButtons::Ok);
    QMessageBox* box = nullptr;
    for (int i = 0; i < 500 && !box; ++i) {
        QTest::qWait(10);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
    }
    ASSERT_NE(box, nullptr);
    const std::string text = box->text().toStdString();
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x07'), std::string::npos);
    EXPECT_NE(text.find("\\x1B[2J\\x07.lg8"), std::string::npos) << text;
    EXPECT_EQ(text.rfind(Txt(p->av.TxtList, 1203) + "\n", 0), 0u) << "the message's own line stays";
    EXPECT_LT(box->sizeHint().width(), 700) << "no box as wide as the name";
    box->accept();
    QTest::qWait(10);
}

}  // namespace
}  // namespace vt8::test
