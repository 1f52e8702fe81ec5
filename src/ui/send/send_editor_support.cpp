#include "ui/send/send_editor_support.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QIntValidator>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <algorithm>

#include "core/foundation/shared_routines.h"
#include "core/foundation/text_encoding.h"
#include "core/app/send_editing.h"
#include "core/send/send_text_rules.h"
#include "ui/common/file_filter.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

namespace {

constexpr int kTextFileFilter = 1379;
constexpr int kTextExtension = 1367;
constexpr int kEditorDrop = 50;

}  // namespace

QLineEdit* IntField(int digits, int lo, int hi) {
    auto* e = new QLineEdit;
    e->setMaxLength(digits);
    e->setValidator(new QIntValidator(lo, hi, e));
    e->setProperty("lo", lo);
    e->setProperty("hi", hi);
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QString(std::max(digits, 3) + 2, QChar('0'))) + 12);
    return e;
}

std::optional<int> IntValue(const QLineEdit* e) {
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    if (!ok || v < e->property("lo").toInt() || v > e->property("hi").toInt()) return std::nullopt;
    return v;
}

void SetIntValue(QLineEdit* e, int value) { e->setText(QString::number(value)); }

QLineEdit* ByteField(const Program& p) {
    auto* e = new QLineEdit;
    e->setMaxLength(8);
    e->setProperty("byteField", true);
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QString(11, QChar('0'))) + 12);
    QObject::connect(e, &QLineEdit::editingFinished, e, [&p, e] {
        if (const std::optional<int> v = ByteValue(p, e)) SetByteValue(p, e, *v);
    });
    return e;
}

std::optional<int> ByteValue(const Program& p, const QLineEdit* e) {
    return ReadByteEntry(p.av.TxtList, S(e->text()));
}

void SetByteValue(const Program& p, QLineEdit* e, int value) { e->setText(Q(ByteEntryText(p.av, value))); }

QLineEdit* FirstInvalidField(const Program& p, const QList<QLineEdit*>& fields) {
    for (QLineEdit* e : fields) {
        if (!e->isEnabled()) continue;
        const bool ok = e->property("byteField").toBool() ? ByteValue(p, e).has_value() : IntValue(e).has_value();
        if (!ok) return e;
    }
    return nullptr;
}

QString FileDialogFilter(const TextList& texts) { return QtFileFilter(Txt(texts, kTextFileFilter)); }

QString ProposedFile(const Program& p, int nameText, int slot) {
    return Q(p.av.DataDir) + QTxt(p.av.TxtList, nameText).trimmed() + QString::number(slot) + "." +
           QTxt(p.av.TxtList, kTextExtension).trimmed();
}

QString DefinitionName(const T_SeDef& d) { return Q(AnsiToUtf8(ShortString(d.bez, sizeof d.bez))); }

void SetDefinitionName(T_SeDef& d, const QString& name) {
    std::string ansi = Utf8ToAnsi(S(name.left(kBezMax)));
    if (ansi.size() > static_cast<size_t>(kBezMax)) ansi.resize(kBezMax);
    SetShortString(d.bez, sizeof d.bez, ansi);
}

void FillStationList(Program& p, QComboBox* c, T_SeDef& d) {
    c->clear();
    for (int station : StationChoices(p, d.send)) c->addItem(" " + QString::number(station));
    if (d.stNr < 0 || d.stNr >= c->count()) d.stNr = 0;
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

void PlaceEditor(QWidget* editor, const QWidget* mainWindow) {
    if (!mainWindow) return;
    const QRect frame = mainWindow->frameGeometry();
    const QScreen* screen = mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().right() + 1 : frame.right() + 1;
    const int left = std::min(frame.left() + frame.width(), screenWidth - editor->frameGeometry().width());
    editor->move(left, frame.top() + kEditorDrop);
}

}  // namespace vt8::ui
