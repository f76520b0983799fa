// Environment variables as UTF-8 text. Each platform defines this in
// platform/<system>/environment_text_*.cpp: on Windows the C library's
// getenv answers in the ANSI code page, which garbles folder names such
// as C:\Users\José.
#pragma once

#include <optional>
#include <string>

namespace orvel::shell {

// The variable's value, or absent when it is unset or empty.
std::optional<std::string> environment_text(const char* name);

}  // namespace orvel::shell
