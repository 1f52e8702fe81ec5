#pragma once
// What the program's logic asks of the main window around it. The desktop
// window and the command line fill in what they have; an empty hook is
// skipped, so the logic runs the same with or without a window.
#include <functional>
#include <string>

namespace vt8 {

struct WindowHooks {
    // The view state display: checks of the view commands, the online and
    // view buttons, the status bar panels and the caption.
    std::function<void()> viewState;
    // The captions of the 48 send and edit commands.
    std::function<void()> actionCaptions;
    // On every tick: draw what waits in the online view's buffer.
    std::function<void()> refreshView;
    // The element text table: load a file (false when it could not be
    // loaded) and empty it.
    std::function<bool(const std::string& file)> loadElementTexts;
    std::function<void()> clearElementTexts;
    // What the host hands back through DispatchHostMessage: a log view
    // rebuild with its code, the catalogue reload after a language switch,
    // and the pass of a running send list (its slot 1..12) for its editor.
    std::function<void(int code)> rebuildView;
    std::function<void()> reloadLanguage;
    std::function<void(int slot)> listProgress;
};

}  // namespace vt8
