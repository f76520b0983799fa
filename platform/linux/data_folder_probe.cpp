#include "data_folder_probe.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orvel::linux_shell {

std::string data_folder_problem(const std::string& folder) {
    // Root ignores permission bits, so only a real write tells.
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return std::string("cannot be created: ") + std::strerror(errno);
    std::string probe = folder + "/.write-probe-XXXXXX";
    int fd = g_mkstemp(probe.data());
    if (fd < 0) return std::string("cannot be written: ") + std::strerror(errno);
    close(fd);
    g_unlink(probe.c_str());
    return {};
}

}  // namespace orvel::linux_shell
