// One line for the people who run the client, on standard error, always in
// the same form ("orvel: ..."). Never page content or the bridge key.
#pragma once

#include <string_view>

namespace orvel::linux_shell {

void write_note(std::string_view line);

}  // namespace orvel::linux_shell
