// Whether the browsing-data folder can hold the session's data: created if
// missing, then written to once (a probe file, removed at once). WebKit does
// not report a folder it cannot write; it just loses the data.
#pragma once

#include <string>

namespace orvel::linux_shell {

// Empty when the folder is usable; otherwise why not, for one stderr line.
std::string data_folder_problem(const std::string& folder);

}  // namespace orvel::linux_shell
