#include "system_function.h"

namespace orvel::win {

FARPROC system_proc(const wchar_t* dll, const char* name) {
    // Only from System32: a DLL of the same name beside the executable or
    // anywhere on the search path is never picked up.
    HMODULE module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? GetProcAddress(module, name) : nullptr;
}

}  // namespace orvel::win
