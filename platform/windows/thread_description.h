// Names a thread for debuggers and crash reports.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace orvel::win {

// SetThreadDescription exists from Windows 10 1607 on, so it is looked up at
// run time; on older systems the thread stays unnamed.
void describe_thread(HANDLE thread, std::wstring_view name);

// The description, or empty where the system keeps none.
std::wstring thread_description(HANDLE thread);

}  // namespace orvel::win
