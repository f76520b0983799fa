#include "debug_trace.h"

#include <cwchar>

namespace orvel::win::webview2 {

void trace_step(const wchar_t* step, HRESULT code) {
    wchar_t line[160];
    std::swprintf(line, sizeof line / sizeof line[0], L"orvel web view: %ls: 0x%08lX\n", step,
                  static_cast<unsigned long>(code));
    OutputDebugStringW(line);
}

void trace_note(const wchar_t* text) {
    wchar_t line[240];
    std::swprintf(line, sizeof line / sizeof line[0], L"orvel web view: %ls\n", text);
    OutputDebugStringW(line);
}

}  // namespace orvel::win::webview2
