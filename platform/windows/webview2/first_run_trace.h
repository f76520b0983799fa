// One line per step of the web view's creation, with the step's HRESULT,
// through OutputDebugStringW: a debugger or a debug-output viewer shows it on
// a machine where nothing else can be seen. Never a file, never page content
// or the bridge key: callers pass fixed step names only.
#pragma once

#include <windows.h>

namespace orvel::win::webview2 {

void trace_step(const wchar_t* step, HRESULT code);
// One line of fixed text (the same rules: nothing from a page).
void trace_note(const wchar_t* text);

}  // namespace orvel::win::webview2
