// Looks up a function of a system DLL at run time, for calls that newer
// Windows versions added. Absent when the DLL or the function is missing.
#pragma once

#include <windows.h>

namespace orvel::win {

FARPROC system_proc(const wchar_t* dll, const char* name);

template <class Fn>
Fn system_function(const wchar_t* dll, const char* name) {
    // Every function looked up this way has a matching signature; the cast
    // through void* keeps GCC's function-cast warning quiet.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(system_proc(dll, name)));
}

}  // namespace orvel::win
