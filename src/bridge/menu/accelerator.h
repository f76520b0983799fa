// Accelerator texts as pages write them: modifiers and one key joined by
// "+", case-insensitive, e.g. "CmdOrCtrl+Shift+Q". "Cmd"/"Command"/"Super"
// /"Meta" name the super key; "CmdOrCtrl" is Ctrl outside macOS.
#pragma once

#include <string>
#include <string_view>

#include "result.h"
#include "shell/native_menu.h"

namespace orvel::bridge {

Result<shell::Accelerator> parse_accelerator(std::string_view text);

// The accelerator written back in one spelling: "Ctrl+Shift+Q".
std::string accelerator_text(const shell::Accelerator& accelerator);

}  // namespace orvel::bridge
