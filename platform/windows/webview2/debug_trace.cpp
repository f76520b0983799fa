#include "debug_trace.h"

#include <cstddef>
#include <string>

namespace orvel::win::webview2 {

namespace {

// Built by hand, not with swprintf: that alone would bring the C runtime's
// wide printf into the executable. Lines are cut where the fixed buffers
// they once had cut them.
void output(std::wstring line, std::size_t limit) {
    if (line.size() > limit) line.resize(limit);
    OutputDebugStringW(line.c_str());
}

}  // namespace

void trace_step(const wchar_t* step, HRESULT code) {
    wchar_t hex[8];
    auto bits = static_cast<unsigned long>(code);
    for (int i = 7; i >= 0; --i, bits >>= 4) hex[i] = L"0123456789ABCDEF"[bits & 0xF];
    output(std::wstring(L"orvel web view: ") + step + L": 0x" + std::wstring(hex, 8) + L"\n", 159);
}

void trace_note(const wchar_t* text) { output(std::wstring(L"orvel web view: ") + text + L"\n", 239); }

}  // namespace orvel::win::webview2
