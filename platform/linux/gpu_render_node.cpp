#include "gpu_render_node.h"

#include <glib.h>
#include <unistd.h>

#include <string>

namespace orvel::linux_shell {

bool has_gpu_render_node(const char* dri_folder) {
    GDir* folder = g_dir_open(dri_folder, 0, nullptr);
    if (!folder) return false;
    bool found = false;
    while (const gchar* name = g_dir_read_name(folder)) {
        if (!g_str_has_prefix(name, "renderD")) continue;
        std::string path = std::string(dri_folder) + "/" + name;
        if (access(path.c_str(), R_OK | W_OK) == 0) {
            found = true;
            break;
        }
    }
    g_dir_close(folder);
    return found;
}

}  // namespace orvel::linux_shell
