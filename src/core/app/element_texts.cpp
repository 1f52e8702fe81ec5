/*
 * Keeps av.dtTxt in step with the element text table, which is loaded through the window hooks. A
 * file name stays only while its load succeeded. Each command marks the send definitions changed
 * and refreshes the view state.
 */
#include "core/app/element_texts.h"

#include "core/app/recent_files.h"
#include "core/app/view_kind.h"

namespace vt8 {

namespace {

bool LoadTable(Program& p, const std::string& file) {
    // No hook set counts as a failed load.
    return p.window.loadElementTexts && p.window.loadElementTexts(file);
}

}  // namespace

void LoadCurrentElementTexts(Program& p) {
    if (!p.av.dtTxt.empty() && !LoadTable(p, p.av.dtTxt)) p.av.dtTxt.clear();
}

bool LoadElementTextsCommand(Program& p, const std::string& file) {
    AddRecentFile(p, file);
    const bool ok = LoadTable(p, file);
    p.av.dtTxt = ok ? file : std::string();
    p.av.setelisav = true;
    RefreshViewState(p);
    return ok;
}

void ClearElementTextsCommand(Program& p) {
    if (p.window.clearElementTexts) p.window.clearElementTexts();
    p.av.dtTxt.clear();
    p.av.setelisav = true;
    RefreshViewState(p);
}

}  // namespace vt8
