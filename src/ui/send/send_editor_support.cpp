/*
 * Helpers shared by both send editors: file dialog texts and proposed file names, conversion of a
 * definition's ANSI short-string name, filling the station combo box, and open/close bookkeeping.
 * EditorOpened and EditorClosed write ParaSeTeLi and then call viewState if the main window has
 * set one.
 */
#include "ui/send/send_editor_support.h"

#include <QComboBox>
#include <QStringList>
#include <algorithm>

#include "core/foundation/shared_routines.h"
#include "core/foundation/text_encoding.h"
#include "core/app/send_editing.h"
#include "ui/common/file_filter.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

namespace {

constexpr int kTextFileFilter = 1379;
constexpr int kTextExtension = 1367;

}  // namespace

QString FileDialogFilter(const TextList& texts) { return QtFileFilter(Txt(texts, kTextFileFilter)); }

QString ProposedFile(const Program& p, int nameText, int slot) {
    // The data folder is joined without a separator, so it must end with one. With name text " Tel
    // ", slot 3 and extension "dat" the result is DataDir + "Tel3.dat".
    return Q(p.av.DataDir) + QTxt(p.av.TxtList, nameText).trimmed() + QString::number(slot) + "." +
           QTxt(p.av.TxtList, kTextExtension).trimmed();
}

QString DefinitionName(const T_SeDef& d) { return Q(AnsiToUtf8(ShortString(d.bez, sizeof d.bez))); }

void SetDefinitionName(T_SeDef& d, const QString& name) {
    // Cut to kBezMax characters before conversion, then to kBezMax bytes after it, in case the
    // conversion yields more bytes than characters.
    std::string ansi = Utf8ToAnsi(S(name.left(kBezMax)));
    if (ansi.size() > static_cast<size_t>(kBezMax)) ansi.resize(kBezMax);
    SetShortString(d.bez, sizeof d.bez, ansi);
}

void FillStationList(Program& p, QComboBox* c, T_SeDef& d) {
    c->clear();
    for (int station : StationChoices(p, d.send)) c->addItem(" " + QString::number(station));
    // The definition's own index is reset, not only the shown one, so the two agree.
    if (d.stNr < 0 || d.stNr >= c->count()) d.stNr = 0;
    // The list shows no selection (-1) when it is empty.
    c->setCurrentIndex(c->count() > 0 ? d.stNr : -1);
}

void EditorOpened(Program& p, int which) {
    p.av.ParaSeTeLi = which;
    if (p.window.viewState) p.window.viewState();
}

void EditorClosed(Program& p) {
    p.av.ParaSeTeLi = 0;
    if (p.window.viewState) p.window.viewState();
}

}  // namespace vt8::ui
