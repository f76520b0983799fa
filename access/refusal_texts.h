// The texts a page receives when its call is refused. Every refusal in the
// client is built here.
#pragma once

#include <string>
#include <string_view>

namespace orvel {

// The call did not pass admission; `command` is the full name as sent.
std::string not_allowed_text(std::string_view command);
// The call was admitted but no command group has this name.
std::string group_not_found_text(std::string_view group);
// The call was admitted but nothing handles it: the command name alone for a
// group command, the full name otherwise.
std::string command_not_found_text(std::string_view command);

}  // namespace orvel
