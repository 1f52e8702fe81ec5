#pragma once
// The send editors' tests: a program with the built-in send definitions in
// direct mode, and a main window the editors stand beside.
#include <QWidget>
#include <memory>

#include "core/foundation/text_encoding.h"
#include "core/send/send_defaults.h"
#include "ui/ui_fixture.h"

namespace vt8::test {

class SendEditorTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Prepare();
    }

    void Prepare() {
        p->av.tz = ';';
        p->av.ofs = 4;
        p->ap.prot = 2;
        p->com1.bp.st = {{1}, 1};
        p->com2.bp.st = {{2}, 1};
        SetSendDefaults(p->seTe, p->seLi, p->av.TxtList, [](std::string_view s) { return Utf8ToAnsi(s); });
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setGeometry(40, 40, 400, 300);
    }

    std::unique_ptr<QWidget> mainWindow;
};

}  // namespace vt8::test
