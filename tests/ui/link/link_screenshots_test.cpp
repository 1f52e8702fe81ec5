/*
 * Renders both pages of the direct-mode and the interface parameter dialogs, and the link-test
 * window, all for channel 1, once per language and once per palette, through the shared screenshot
 * helpers. The channel list is filled with ports 3, 4 and 5, so the port boxes have entries to
 * show.
 */
#include <QStyle>
#include <QTabWidget>

#include "link_fixture.h"
#include "ui/link/direct_port_dialog.h"
#include "ui/link/interface_port_dialog.h"
#include "ui/link/link_test_window.h"

namespace vt8::test {
namespace {

using LinkScreenshots = LinkDialogTest;

// Each page of both parameter dialogs and the link-test window, in both
// languages and palettes (only when VANTOR8_SCREENSHOTS names a folder).
TEST_F(LinkScreenshots, EveryDialogInBothLanguagesAndPalettes) {
    // Attach runs again after each UseLanguage, before the channel list is filled. AnzCom 3 with
    // ComNr 3, 4 and 5 names the three pseudo-terminal ports the dialogs offer.
    for (int language : {0, 1}) {
        UseLanguage(language);
        Attach();
        p->av.AnzCom = 3;
        p->av.ComNr[0] = 3;
        p->av.ComNr[1] = 4;
        p->av.ComNr[2] = 5;
        const std::string lang = language == 0 ? "-ger" : "-usa";
        InBothPalettes([&](const std::string& palette) {
            ui::DirectPortDialog direct(&main, *p, 1, p->com1.bp, Devices(), false);
            direct.show();
            Screenshot(&direct, "port-direct-function" + lang + palette);
            direct.pages()->setCurrentIndex(1);
            Screenshot(&direct, "port-direct-line" + lang + palette);
            ui::InterfacePortDialog pdm(&main, *p, 1, p->com1.bp, Devices());
            pdm.show();
            Screenshot(&pdm, "port-interface-function" + lang + palette);
            pdm.pages()->setCurrentIndex(1);
            Screenshot(&pdm, "port-interface-line" + lang + palette);
            ui::LinkTestWindow lnk(&main, p->av.TxtList, p->com1, 1);
            // With WA_DeleteOnClose off, closing cannot delete this stack-held window; the end of
            // the lambda destroys it.
            lnk.setAttribute(Qt::WA_DeleteOnClose, false);
            lnk.show();
            Screenshot(&lnk, "link-test" + lang + palette);
        });
    }
}

}  // namespace
}  // namespace vt8::test
