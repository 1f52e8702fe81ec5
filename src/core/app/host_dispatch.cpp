/*
 * Turns a message the engine posted back into the step or window hook it names. Window hooks are
 * optional and are skipped when unset. The second parameter is never read.
 */
#include "core/app/host_dispatch.h"

#include "core/app/program.h"
#include "core/link/channel.h"

namespace vt8 {

void DispatchHostMessage(Program& p, HostMessage message, intptr_t wParam, intptr_t) {
    switch (message) {
        case HostMessage::EngineStep: RunEngineMessage(p, wParam); break;
        case HostMessage::ViewRebuild:
            // wParam is narrowed to int before it reaches the window hook.
            if (p.window.rebuildView) p.window.rebuildView(static_cast<int>(wParam));
            break;
        case HostMessage::LanguageReload:
            if (p.window.reloadLanguage) p.window.reloadLanguage();
            break;
        case HostMessage::ListProgress:
            if (p.window.listProgress) p.window.listProgress(static_cast<int>(wParam));
            break;
    }
}

}  // namespace vt8
