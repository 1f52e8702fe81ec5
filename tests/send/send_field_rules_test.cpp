// The rules of the send editors' fields and of the list editor's cells.
#include "core/send/send_field_rules.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/send/send_lines.h"
#include "core/send/send_objects.h"
#include "core/send/send_text_rules.h"
#include "send/send_fixtures.h"
#include "support/field_rule_checks.h"

namespace vt8 {
namespace {

using testing::Row;
using testing::SendCatalogue;

// The send editors' texts and those of a refusal.
TextList CellCatalogue() {
    // SendCatalogue stops short of index 1431. Resizing to 1500 makes room for the refusal texts
    // the cell checks format.
    TextList texts = SendCatalogue();
    texts.resize(1500);
    texts[1431] = "Not allowed: %s";
    texts[1436] = "type 0..%d or a code";
    texts[1437] = "nine values";
    texts[1490] = "%d..%d";
    return texts;
}

TEST(SendFieldRules, BothEditorsTablesAreSoundAndShareTheHeader) {
    T_AllgVar av;
    av.TxtList = SendCatalogue();
    // Both tables must use the same limits for the header fields they share.
    testing::ExpectSoundTable(av, TelegramEditorRules());
    testing::ExpectSoundTable(av, ListEditorRules());
    for (const FieldRule* shared : {&kRuleTriggerTelegram, &kRuleTriggerByte, &kRuleSends, &kRuleSender, &kRulePause}) {
        EXPECT_EQ(FindRule(TelegramEditorRules(), shared->name)->high, shared->high);
        EXPECT_EQ(FindRule(ListEditorRules(), shared->name)->high, shared->high);
    }
    // The editors' minutes differ: an interval up to 257 minutes, or a minute of the hour.
    EXPECT_EQ(FindRule(TelegramEditorRules(), "sfMin")->high, 257);
    EXPECT_EQ(FindRule(ListEditorRules(), "sfMin")->high, 59);
    EXPECT_EQ(FindRule(TelegramEditorRules(), "sfAnzO"), nullptr);
    EXPECT_EQ(FindRule(TelegramEditorRules(), "sfB9")->kind, EntryKind::Byte);
}

TEST(SendFieldRules, WhatAnEditorTakesAFileReadsBack) {
    // A header written from the highest values the editors accept is read again.
    T_AllgVar av;
    av.tz = ';';
    T_SeDef d{};
    // A sender is needed because a header line with an invalid sender is refused as a whole.
    d.send = 2;
    d.min = kRuleTelegramMinute.high;
    d.wzt = kRulePause.high;
    d.anzO = kRuleRowsPerStep.high;
    d.anzT = kRuleSends.high;
    T_SeDef back{};
    // The highest editor values must pass the file reader's own limits too, or a saved definition
    // could not be loaded.
    ASSERT_TRUE(ReadHeaderLine(av, HeaderLine(av, d), back));
    EXPECT_EQ(back.min, d.min);
    EXPECT_EQ(back.wzt, d.wzt);
    EXPECT_EQ(back.anzO, d.anzO);
}

TEST(ListCells, EachCellTakesWhatItsRuleAllowsAndARefusalChangesNothing) {
    const TextList texts = CellCatalogue();
    struct Case {
        int column;
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {kColumnType, "12", true},  {kColumnType, "76", true},  {kColumnType, "77", false},
        {kColumnType, "xy1", false}, {kColumnType, "", false},  {kColumnDataKind, "3", true},
        {kColumnDataKind, "4", false}, {kColumnSys, "7", true}, {kColumnSys, "8", false},
        {kColumnTelegramNumber, "1023", true}, {kColumnTelegramNumber, "1024", false},
        {kColumnInfo, "$12 $34", true}, {kColumnInfo, "", false}, {kColumnInfo, "zz", false},
    };
    for (const Case& c : cases) {
        T_SeObj row = Row(1, 5, 100);
        row.sys = 2;
        const T_SeObj before = row;
        // CheckListCell and SetListCell agree case by case. An error text is present exactly when
        // a cell is refused, and a refused SetListCell leaves every byte of the row as it was.
        const EntryCheck check = CheckListCell(texts, c.column, c.text, row);
        EXPECT_EQ(check.ok, c.ok) << c.column << " \"" << c.text << "\"";
        EXPECT_EQ(check.error.empty(), c.ok) << c.column << " \"" << c.text << "\"";
        EXPECT_EQ(SetListCell(texts, c.column, c.text, row), c.ok);
        if (!c.ok) {
            EXPECT_EQ(std::memcmp(&row, &before, sizeof row), 0) << c.column << " \"" << c.text << "\"";
        }
    }
    // The refusal text fills text 1431 with the column's own range text: text 1436 with the
    // highest type 76, or text 1490 with 0 and 7.
    EXPECT_EQ(CheckListCell(texts, kColumnType, "77", Row(1, 5, 100)).error, "Not allowed: type 0..76 or a code");
    EXPECT_EQ(CheckListCell(texts, kColumnSys, "8", Row(1, 5, 100)).error, "Not allowed: 0..7");
    EXPECT_EQ(CheckListCell(texts, kColumnInfo, "zz", Row(1, 5, 100)).error, "Not allowed: nine values");
}

TEST(ListCells, ATypeBringsItsDefaultsAndTheInformationPartItsBytes) {
    const TextList texts = SendCatalogue();
    T_SeObj row = Row(1, 5, 100);
    row.sys = 6;
    // Choosing a type copies that type's defaults, text 312 for type 12, which sets tnr to 513 and
    // marks the row active. sys stays as it was.
    ASSERT_TRUE(SetListCell(texts, kColumnType, TypeCellText(texts, 12), row));
    EXPECT_EQ(row.typ, 12);
    EXPECT_EQ(row.tnr, 513) << "type 12's defaults (text 312)";
    EXPECT_EQ(row.akt, 1);
    EXPECT_EQ(row.sys, 6) << "activity and system field stay";

    row.lg = 0;
    row.typ = 2;
    // Each '$' entry becomes one payload byte.
    ASSERT_TRUE(SetListCell(texts, kColumnInfo, "$12 $34", row));
    EXPECT_EQ(row.b[0], 0x12);
    EXPECT_EQ(row.b[1], 0x34);
    EXPECT_EQ(ListCellChars(kColumnInfo), 100);
    EXPECT_EQ(ListCellChars(kColumnType), 4);
    // ListCellChars gives the typing width of a column, 0 for the check box.
    EXPECT_EQ(ListCellChars(kColumnActive), 0) << "a check box is not typed into";
}

}  // namespace
}  // namespace vt8
