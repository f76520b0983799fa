#include "system_function.h"

namespace orvel::win {

FARPROC system_proc(const wchar_t* dll, const char* name) {
    // Already loaded modules first (kernel32, user32); others only from System32.
    HMODULE module = GetModuleHandleW(dll);
    if (!module) module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? GetProcAddress(module, name) : nullptr;
}

}  // namespace orvel::win
