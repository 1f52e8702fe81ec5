// The print and export dialog: the target names, the output run in steps
// with its progress and Cancel, and a printed PDF read back.
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "core/foundation/text_encoding.h"
#include "log_ui_fixture.h"
#include "ui/log/log_commands.h"
#include "ui/log/print_dialog.h"

namespace vt8::test {
namespace {

using ui::PrintDialog;

// Selects the last printer entry, so every step of the output has run by the time running() turns
// false.
class PrintDialogTest : public LogUiTest {
protected:
    // Chooses the kind (and for the printer, the PDF file), types the name,
    // presses OK and lets the output run to its end.
    void Run(PrintDialog& d, OutputKind kind, const std::string& typed) {
        d.show();
        d.kinds[static_cast<int>(kind)]->click();
        d.printers->setCurrentIndex(d.printers->count() - 1);
        d.file->setEditText(QString::fromStdString(typed));
        d.ok->click();
        RunUntil([&] { return !d.running(); });
    }
};

// Returns what the command writes to standard output, read in 4096-byte blocks until fread returns
// 0; the result is empty when popen fails.
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* f = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
        ::pclose(f);
    }
    return out;
}

// Blanks and line ends made single blanks, so that the PDF text's layout
// does not matter.
std::string Squeezed(const std::string& s) {
    std::string out;
    for (char c : s) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\f';
        // A blank is dropped at the start and after another blank, so " a\n\nb" becomes "a b".
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}

// Empty or blank names are refused with text 1318. Naming the log itself, in full or by its short
// name in capitals, is refused with 1315, and the dialog stays open. Accepted names go into the
// data folder unless they carry a path. They get the kind's extension, except that a text file
// keeps a typed .csv and a log file's .lg8 replaces a typed .txt. The kind is kept in drausg.
TEST_F(PrintDialogTest, TypedNamesArePlacedCheckedAndRemembered) {
    Add(3);
    const std::string data = p->av.DataDir;
    const struct {
        OutputKind kind;
        std::string typed;
        std::string path;   // where the output goes, empty when refused
        int errorText;
    } cases[] = {
        {OutputKind::TextFile, "", "", 1318},
        {OutputKind::LogFile, "  ", "", 1318},
        {OutputKind::LogFile, logName, "", 1315},
        {OutputKind::LogFile, "TEST", "", 1315},  // the log itself, by its short name
        {OutputKind::TextFile, "report", data + "report.txt", 0},
        {OutputKind::TextFile, "report.csv", data + "report.csv", 0},
        {OutputKind::LogFile, "copy.txt", data + "copy.lg8", 0},
        {OutputKind::Printer, "pages", data + "pages.pdf", 0},
        {OutputKind::TextFile, dir / "sub", dir / "sub.txt", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        host.shown.clear();
        PrintDialog d(nullptr, *p);
        Run(d, c.kind, c.typed);
        if (c.errorText != 0) {
            ASSERT_EQ(Notices(), std::vector<std::string>{Txt(p->av.TxtList, c.errorText)});
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(d.ok->isVisible());
            continue;
        }
        EXPECT_TRUE(Notices().empty());
        EXPECT_EQ(d.result(), ExportResult::Done);
        EXPECT_EQ(d.outputPath(), c.path);
        EXPECT_TRUE(std::filesystem::exists(c.path));
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(p->einst.drausg, static_cast<int32_t>(c.kind));
    }
    // The next dialog starts with the last kind and lists the data folder's text files.
    p->einst.drausg = 0;
    PrintDialog d(nullptr, *p);
    EXPECT_TRUE(d.kinds[0]->isChecked());
    EXPECT_EQ(d.file->currentText(), "Log8");
    EXPECT_NE(d.file->findText("report.txt"), -1);
    d.kinds[2]->click();
    EXPECT_EQ(d.file->findText("report.txt"), -1);
    EXPECT_NE(d.file->findText("copy.lg8"), -1);
    EXPECT_EQ(d.file->currentText(), "Log8");  // the typed name is kept
}

// Names that lead to symbolic links to /dev/null are refused with text 1462 for every kind. The
// dialog stays open and each link is left in place.
TEST_F(PrintDialogTest, ANameThatIsNoRegularFileIsNeverReplaced) {
    Add(3);
    const std::string data = p->av.DataDir;
    for (const char* name : {"device.txt", "device.lg8", "device.pdf"})
        std::filesystem::create_symlink("/dev/null", data + name);
    for (const OutputKind kind : {OutputKind::TextFile, OutputKind::LogFile, OutputKind::Printer}) {
        SCOPED_TRACE(static_cast<int>(kind));
        host.shown.clear();
        PrintDialog d(nullptr, *p);
        Run(d, kind, "device");
        EXPECT_EQ(Notices(), std::vector<std::string>{Txt(p->av.TxtList, 1462)});
        EXPECT_TRUE(d.isVisible()) << "another name may be chosen";
    }
    for (const char* name : {"device.txt", "device.lg8", "device.pdf"})
        EXPECT_TRUE(std::filesystem::is_symlink(data + name)) << name;
}

// The heading is the text's first line, and the first entry runs from after the third CRLF up to
// the next empty line. Both are looked up, with blanks squeezed, in the pdftotext text of the
// printed PDF. 150 entries are expected to fill two pages.
TEST_F(PrintDialogTest, PrintedPdfHoldsThePageHeadingAndTheTelegramLines) {
    Add(150);  // more than one page
    // The lines the same log gives as a text file.
    const std::string text = dir / "same.txt";
    ASSERT_EQ(WriteLogTo(*p, text, OutputKind::TextFile), ExportResult::Done);
    const std::string lines = AnsiToUtf8(logtest::ReadBytes(text));
    const std::string heading = lines.substr(0, lines.find("\r\n"));
    // Each find starts 2 past the previous CRLF, so third is the position just after the third
    // line end.
    const size_t third = lines.find("\r\n", lines.find("\r\n", lines.find("\r\n") + 2) + 2) + 2;
    const std::string firstEntry = lines.substr(third, lines.find("\r\n\r\n", third) - third);

    PrintDialog d(nullptr, *p);
    Run(d, OutputKind::Printer, "printed");
    ASSERT_EQ(d.result(), ExportResult::Done);
    const std::string pdf = d.outputPath();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string got = Squeezed(Shell("pdftotext -layout '" + pdf + "' -"));
    EXPECT_NE(got.find(Squeezed(heading)), std::string::npos) << heading;
    EXPECT_NE(got.find(Squeezed(firstEntry)), std::string::npos) << firstEntry;
    EXPECT_NE(got.find("Page 2"), std::string::npos);
    EXPECT_NE(got.find("*** End of output ***"), std::string::npos);
    // The first page is also rendered as a PNG at 60 dpi into the screenshot folder.
    if (const char* shots = std::getenv("VANTOR8_SCREENSHOTS"))
        Shell("pdftoppm -png -r 60 -f 1 -l 1 '" + pdf + "' '" + std::string(shots) + "/printed-page'");
}

// 30000 entries keep the output running over many steps. After Cancel, the next step must end the
// output within 3 event rounds. The result is Cancelled, the partial file is gone, and the dialog
// closes with QDialog's Accepted code. At the end the log is the only file left in the folder.
TEST_F(PrintDialogTest, CancelStopsALongOutputAtTheNextStepAndLeavesNoFile) {
    Add(30000);
    for (const OutputKind kind : {OutputKind::TextFile, OutputKind::Printer}) {
        PrintDialog d(nullptr, *p);
        d.show();
        d.kinds[static_cast<int>(kind)]->click();
        d.printers->setCurrentIndex(d.printers->count() - 1);
        d.file->setEditText("long");
        d.ok->click();
        ASSERT_TRUE(d.running());
        EXPECT_FALSE(d.ok->isVisible());
        EXPECT_TRUE(d.progress->isVisible());
        EXPECT_EQ(d.hintBar()->currentMessage().toStdString(), Txt(p->av.TxtList, 1190));
        // Waiting for progress 2 makes sure the output is under way before Cancel is pressed.
        RunUntil([&] { return d.progress->value() >= 2; });
        ASSERT_TRUE(d.running());
        d.cancel->click();
        EXPECT_TRUE(d.running());  // the cancel flag only; the output ends at its next step
        EXPECT_LE(RunUntil([&] { return !d.running(); }), 3);
        EXPECT_EQ(d.result(), ExportResult::Cancelled);
        EXPECT_FALSE(std::filesystem::exists(d.outputPath()));
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.QDialog::result(), QDialog::Accepted);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The timer cancels the modal dialog that PrintCommand opens, and the command then returns false.
TEST_F(PrintDialogTest, PrintCommandRunsTheDialog) {
    Add(2);
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<PrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->cancel->click();
    });
    EXPECT_FALSE(ui::PrintCommand(nullptr, *p));
}

TEST_F(PrintDialogTest, Screenshots) {
    for (int language : {0, 1}) {
        UseLanguage(language);
        MakeLog();
        PrintDialog d(nullptr, *p);
        d.show();
        InBothPalettes([&](const std::string& palette) {
            d.adjustSize();
            QApplication::processEvents();
            Screenshot(&d, std::string("print-") + (language == 0 ? "ger" : "usa") + palette);
        });
        CloseLog(*p, logName);
        std::filesystem::remove(logName);
    }
}

}  // namespace
}  // namespace vt8::test
