#pragma once
// What the window tests share: a program with a real catalogue in a chosen
// language and the desktop host, whose notices are answered by the test;
// screenshots of a widget when VANTOR8_SCREENSHOTS names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "core/app/language.h"
#include "core/app/program.h"
#include "ui/common/qt_host.h"

namespace vt8::test {

// A program whose catalogue is loaded in `language` (0 German, 1 English)
// from the source tree, with the desktop host attached.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { UseLanguage(1); }

    void UseLanguage(int language) {
        p = std::make_unique<Program>();
        p->host = &host;
        p->av.ProgDir = std::string(VANTOR8_SOURCE_DIR) + "/catalogue/";
        p->einst.sprache = language;
        ASSERT_TRUE(LoadLanguage(*p, language));
        host.answer = [this](const ui::ShownNotice& n) {
            if (answers.empty()) return n.buttons == NoticeButtons::Ok ? NoticeAnswer::Ok : NoticeAnswer::No;
            const NoticeAnswer a = answers.front();
            answers.pop_front();
            return a;
        };
    }

    // The texts of the notices and questions shown so far.
    std::vector<std::string> Notices() const {
        std::vector<std::string> t;
        for (const auto& n : host.shown) t.push_back(n.text);
        return t;
    }

    ui::QtHost host;
    std::unique_ptr<Program> p;
    std::deque<NoticeAnswer> answers;  // given in order to the questions asked
};

// A dark palette as a dark desktop theme gives it.
inline QPalette DarkPalette() {
    QPalette d;
    d.setColor(QPalette::Window, QColor(45, 45, 48));
    d.setColor(QPalette::WindowText, QColor(230, 230, 230));
    d.setColor(QPalette::Base, QColor(30, 30, 30));
    d.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    d.setColor(QPalette::Text, QColor(230, 230, 230));
    d.setColor(QPalette::Button, QColor(60, 60, 64));
    d.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    d.setColor(QPalette::Highlight, QColor(38, 79, 120));
    d.setColor(QPalette::HighlightedText, Qt::white);
    d.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    d.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    d.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    return d;
}

// Writes a picture of `w` to $VANTOR8_SCREENSHOTS/<name>.png when that
// variable is set; otherwise does nothing.
inline void Screenshot(QWidget* w, const std::string& name) {
    const char* dir = std::getenv("VANTOR8_SCREENSHOTS");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    w->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// Runs `shoot` once in the light and once in the dark palette (Fusion
// style, so that the palette shows), with a suffix "-light" / "-dark".
template <class F>
void InBothPalettes(F shoot) {
    if (!std::getenv("VANTOR8_SCREENSHOTS")) return;
    const QPalette before = QApplication::palette();
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
    shoot(std::string("-light"));
    QApplication::setPalette(DarkPalette());
    shoot(std::string("-dark"));
    QApplication::setPalette(before);
}

}  // namespace vt8::test
