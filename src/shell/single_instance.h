// One client per browsing-data folder: a second start with the same folder
// brings the running client's window forward and ends with 0, opening and
// writing nothing; starts with other folders (other users, the tests) stay
// apart. The platform holds the name below for the run (an abstract socket
// on Linux, a named object on Windows); the window host decides what a
// second start does.
#pragma once

#include <string>
#include <string_view>

namespace orvel::shell {

// The name one running client holds for `data_folder`: the identifier and a
// digest of the folder's path, so the same folder always gives the same
// name and the name carries no path. Trailing separators do not count.
std::string instance_name(std::string_view identifier, std::string_view data_folder);

}  // namespace orvel::shell
