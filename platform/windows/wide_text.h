// UTF-8 <-> UTF-16 at the boundary to Win32's wide-character calls.
#pragma once

#include <string>
#include <string_view>

namespace orvel::win {

std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view wide);

}  // namespace orvel::win
