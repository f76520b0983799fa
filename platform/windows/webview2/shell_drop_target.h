// The shell's own drop target: files dragged onto the web view's window are
// reported as window events and never reach the page as an HTML drop. Drags
// without files (text, links) are refused.
#pragma once

#include <oleidl.h>

#include <functional>
#include <string>
#include <vector>

namespace orvel::win::webview2 {

// A dragged file over the web view, as the shell's drop target reports it.
struct FileDrop {
    enum class Kind { Enter, Over, Drop, Leave };
    Kind kind = Kind::Leave;
    std::vector<std::wstring> paths;  // Enter and Drop
    POINT position{};                 // client coordinates of the web view; not for Leave
};

// A new drop target holding one reference. `window` converts positions to
// its client coordinates.
IDropTarget* make_shell_drop_target(HWND window, std::function<void(const FileDrop&)> report);

}  // namespace orvel::win::webview2
