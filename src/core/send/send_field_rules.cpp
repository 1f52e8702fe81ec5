/*
 * Gives the two send editors their entry field rules, in tab order, and checks and applies the
 * text typed into the list table's cells. The type cell reads a type number or code, the data
 * kind, system and telegram number cells use their range rules, and the information cell reads the
 * bytes of its row's type. CheckListCell only judges a text. SetListCell checks it again and then
 * writes the row. Refusals use the "not allowed" catalogue text filled in with a reason.
 */
#include "core/send/send_field_rules.h"

#include "core/foundation/text_format.h"
#include "core/send/send_objects.h"
#include "core/send/send_text_rules.h"

namespace vt8 {

namespace {

constexpr int kTextNotAllowed = 1431;
constexpr int kTextTypeCell = 1436;
constexpr int kTextInfoCell = 1437;

// This is the telegram editor's tab order: the sending header, then tge, tfk, ueb, sys, number and
// length code, then information bytes B1 to B9.
constexpr FieldRule kTelegramRules[] = {
    kRuleName, kRuleTelegramMinute, kRuleTriggerTelegram, kRuleTriggerByte, kRuleSends, kRuleSender, kRulePause,
    kRuleTge,  kRuleTfk,            kRuleUeb,             kRuleSys,         kRuleTelegramNumber,     kRuleLengthCode,
    kRuleInfoBytes[0], kRuleInfoBytes[1], kRuleInfoBytes[2], kRuleInfoBytes[3], kRuleInfoBytes[4],
    kRuleInfoBytes[5], kRuleInfoBytes[6], kRuleInfoBytes[7], kRuleInfoBytes[8]};

// The list editor has no telegram fields. Its minute field allows 0..59, and it adds the rows per
// step.
constexpr FieldRule kListRules[] = {kRuleName,  kRuleListMinute,  kRuleTriggerTelegram, kRuleTriggerByte,
                                    kRuleSends, kRuleSender,      kRuleRowsPerStep,     kRulePause};

// The number cells of the table: data kind, system field, telegram number.
constexpr FieldRule kCellRules[kListColumns] = {
    {}, {}, {"type", EntryKind::Text, 0, kOrdinaryTypes - 1, 4}, {"da", EntryKind::Integer, 0, 3, 1},
    {"sys", EntryKind::Integer, 0, 7, 2}, {"tnr", EntryKind::Integer, 0, 1023, 5}, {"info", EntryKind::Text, 0, 0, 100}};

// The error is the not-allowed text with the reason filled in.
EntryCheck Refused(const TextList& texts, std::string why) {
    EntryCheck c;
    c.error = FormatText(Txt(texts, kTextNotAllowed), {why});
    return c;
}

}  // namespace

std::span<const FieldRule> TelegramEditorRules() { return kTelegramRules; }
std::span<const FieldRule> ListEditorRules() { return kListRules; }

// Example: column 5 takes 5 characters. Columns 0 and 1, and any column outside the table, give 0.
int ListCellChars(int column) { return column >= kColumnType && column < kListColumns ? kCellRules[column].chars : 0; }

EntryCheck CheckListCell(const TextList& texts, int column, std::string_view text, const T_SeObj& row) {
    switch (column) {
        case kColumnType: {
            if (const std::optional<int> t = ReadTypeCell(texts, text)) return {true, *t, {}};
            // A refused type names the highest ordinary type number in its reason.
            return Refused(texts, FormatText(Txt(texts, kTextTypeCell), {kOrdinaryTypes - 1}));
        }
        case kColumnDataKind:
        case kColumnSys:
        case kColumnTelegramNumber: return CheckEntry(texts, kCellRules[column], text);
        case kColumnInfo: {
            // The information part is read into a copy, so a check never changes the row.
            T_SeObj scratch = row;
            if (ReadInfoPart(texts, text, scratch)) return {true, 0, {}};
            return Refused(texts, Txt(texts, kTextInfoCell));
        }
        // The row number, the activity column and unknown columns are refused with an empty
        // reason.
        default: return Refused(texts, {});
    }
}

bool SetListCell(const TextList& texts, int column, std::string_view text, T_SeObj& row) {
    const EntryCheck c = CheckListCell(texts, column, text, row);
    if (!c.ok) return false;
    switch (column) {
        // A new type loads that type's defaults into the row.
        case kColumnType: ApplyTypeDefaults(texts, row, c.value); break;
        case kColumnDataKind: row.da = static_cast<uint8_t>(c.value); break;
        case kColumnSys: row.sys = static_cast<uint8_t>(c.value); break;
        case kColumnTelegramNumber: row.tnr = static_cast<uint16_t>(c.value); break;
        // The information part is read again, this time into the row itself.
        case kColumnInfo: ReadInfoPart(texts, text, row); break;
        default: return false;
    }
    return true;
}

}  // namespace vt8
