#pragma once
// What the two send editors need of the engine beyond the text rules: the
// items of their type and station lists, the payload of the telegram the
// engine would build, whether a working copy differs from its slot, and
// the cursor of a running list.
#include <string>
#include <string_view>
#include <vector>

#include "core/app/program.h"
#include "core/send/send_records.h"
#include "core/send/send_text_rules.h"

namespace vt8 {

// Items of the telegram editor's type list: the ordinary types (catalogue
// text 49 says how many, at most 77), then bits and bytes, then impulses only
// in the interface modes (prot 0, 1).
int TelegramTypeCount(const Program& p);

// The station numbers a definition on channel selector `send` can choose:
// the channel's station list, then the broadcast station. Empty when the
// selector names no channel.
std::vector<int> StationChoices(Program& p, int send);

// Takes the frame the send engine would build for the working copy on its
// channel as a free payload (anz, daten). The working copy's telegram and
// the channel's engine state stay as they were: the editor only looks.
// False when the selector names no channel or nothing could be built.
bool TakeEnginePayload(Program& p, T_SeTe& work);

// The free payload texts as this program writes and reads them.
PayloadTextContext PayloadContextOf(const Program& p);

// The telegram editor's text area once its type changed to the free type
// `to`. When the area showed free type `areaType`, what was typed there is
// read and kept (SwitchFreePayload); coming from an ordinary type (still
// work.def.obj.typ) the payload is the telegram the engine would build for
// the working copy; otherwise the working copy's payload is shown.
std::string TextAreaForType(Program& p, T_SeTe& work, int areaType, std::string_view areaText, int to);

// Whether the working copy differs from the slot, leaving aside the slot's
// send state (stat, wzEnde) and the focus index. A list compares its header
// and its 400 rows, not the table position or the counts.
bool TelegramDiffers(const T_SeTe& slot, T_SeTe work);
bool ListDiffers(const T_SeLi& slot, T_SeLi work);

// One completed send step of list `slot` (1..12) moves the editor's cursor
// (work.aktZeile) past as many active rows as the step sent (anzO, or all
// active rows), wrapping after the slot's last active row. With counters
// on (option 11) the engine's changed bytes of counter rows are taken into
// the working copy. Returns whether rows changed and the table must be
// repainted.
bool ListProgressStep(const Program& p, int slot, T_SeLi& work);

}  // namespace vt8
