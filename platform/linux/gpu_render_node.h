// Whether this machine has a GPU that the web process can render with.
#pragma once

namespace orvel::linux_shell {

// True when the folder (the kernel's DRM device folder by default) holds a
// render node, renderD<N>, that this user may open for reading and writing.
// Without one, Mesa can only render in software (llvmpipe).
bool has_gpu_render_node(const char* dri_folder = "/dev/dri");

}  // namespace orvel::linux_shell
