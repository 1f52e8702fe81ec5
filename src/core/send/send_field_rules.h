#pragma once
// What the entry fields of the two send editors take: the sending header
// both share, the telegram's header fields and information bytes of the
// telegram editor, and the cells of the list editor's table.
#include <optional>
#include <span>
#include <string_view>

#include "core/foundation/field_rules.h"
#include "core/send/send_lines.h"
#include "core/send/send_records.h"

namespace vt8 {

// ---- the sending header of both editors -------------------------------------

inline constexpr FieldRule kRuleName{"sfBez", EntryKind::Text, 0, 0, kBezMax};
inline constexpr FieldRule kRuleTriggerTelegram{"sfAnstTNr", EntryKind::Integer, 0, 1023, 4};
inline constexpr FieldRule kRuleTriggerByte{"sfAnstByte", EntryKind::Byte, 0, 255, 8};
inline constexpr FieldRule kRuleSends{"sfAnzT", EntryKind::Integer, 0, 100000, 7};
// The sender the editors show: 1 or 2 (0 names no channel); send = 2 x value.
inline constexpr FieldRule kRuleSender{"sfSend", EntryKind::Integer, 0, 2, 1};
inline constexpr FieldRule kRulePause{"sfWZt", EntryKind::Integer, 0, kHeaderMaxWzt, 11};

// ---- the send telegram editor -----------------------------------------------

// Minutes: a minute of the hour, or an interval up to 257 minutes.
inline constexpr FieldRule kRuleTelegramMinute{"sfMin", EntryKind::Integer, 0, kHeaderMaxMin, 3};
inline constexpr FieldRule kRuleTge{"sfTge", EntryKind::Integer, 0, 1, 1};
inline constexpr FieldRule kRuleTfk{"sfTfk", EntryKind::Integer, 0, 31, 2};
inline constexpr FieldRule kRuleUeb{"sfUeb", EntryKind::Integer, 0, 1, 1};
inline constexpr FieldRule kRuleSys{"sfSys", EntryKind::Integer, 0, 7, 1};
inline constexpr FieldRule kRuleTelegramNumber{"sfTelNr", EntryKind::Integer, 0, 1023, 4};
inline constexpr FieldRule kRuleLengthCode{"sfLg", EntryKind::Integer, 0, 7, 1};
// B1..B9: information byte i (0..8).
inline constexpr FieldRule kRuleInfoBytes[9] = {
    {"sfB1", EntryKind::Byte, 0, 255, 8}, {"sfB2", EntryKind::Byte, 0, 255, 8}, {"sfB3", EntryKind::Byte, 0, 255, 8},
    {"sfB4", EntryKind::Byte, 0, 255, 8}, {"sfB5", EntryKind::Byte, 0, 255, 8}, {"sfB6", EntryKind::Byte, 0, 255, 8},
    {"sfB7", EntryKind::Byte, 0, 255, 8}, {"sfB8", EntryKind::Byte, 0, 255, 8}, {"sfB9", EntryKind::Byte, 0, 255, 8}};

// ---- the send list editor -----------------------------------------------------

inline constexpr FieldRule kRuleListMinute{"sfMin", EntryKind::Integer, 0, 59, 2};
inline constexpr FieldRule kRuleRowsPerStep{"sfAnzO", EntryKind::Integer, 0, kHeaderMaxAnzO, 7};

// Every entry field of each editor, in tab order.
std::span<const FieldRule> TelegramEditorRules();
std::span<const FieldRule> ListEditorRules();

// ---- the cells of the list editor's table (columns 2..6) ----------------------

enum ListColumn : int {
    kColumnRow = 0,
    kColumnActive = 1,
    kColumnType = 2,
    kColumnDataKind = 3,
    kColumnSys = 4,
    kColumnTelegramNumber = 5,
    kColumnInfo = 6,
    kListColumns = 7,
};

// The most characters a cell's editor takes (0: the cell is not typed into).
int ListCellChars(int column);
// A cell's text checked for its row: the type cell takes a type number or
// code, the number cells their range, the information part the values its
// row's type reads. `error` says why a text is refused.
EntryCheck CheckListCell(const TextList& texts, int column, std::string_view text, const T_SeObj& row);
// Puts a checked text into the row: a type brings its type's defaults (the
// row's activity and system field stay). False, and the row unchanged, when
// the cell refuses the text.
bool SetListCell(const TextList& texts, int column, std::string_view text, T_SeObj& row);

}  // namespace vt8
