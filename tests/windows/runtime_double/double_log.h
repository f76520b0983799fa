// What the runtime double saw, one "key<TAB>value" line per event, appended to
// the file named by ORVEL_RUNTIME_DOUBLE_LOG. Values are escaped so that each
// event stays on one line: backslash, tab, CR and LF become \\ \t \r \n.
#pragma once

#include <string>
#include <string_view>

namespace orvel::win::runtime_double {

void record(std::string_view key, std::string_view value);
void record(std::string_view key, std::wstring_view value);

std::string utf8(std::wstring_view text);
std::wstring utf16(std::string_view text);

}  // namespace orvel::win::runtime_double
