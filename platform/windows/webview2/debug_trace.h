// Every line the Windows client writes for the people who run it, through
// OutputDebugStringW: each step of the web view's creation with its HRESULT,
// and the session's notes. A debugger or a debug-output viewer shows them on
// a machine where nothing else can be seen. Never a file, never page content
// or the bridge key: callers pass fixed step names only.
#pragma once

#include <windows.h>

namespace orvel::win::webview2 {

void trace_step(const wchar_t* step, HRESULT code);
// One line of fixed text (the same rules: nothing from a page).
void trace_note(const wchar_t* text);

}  // namespace orvel::win::webview2
