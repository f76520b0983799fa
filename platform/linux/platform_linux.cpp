// Linux side of the start-up seam: getrandom(2), a named pthread with an
// 8 MiB stack, the embedded logo as the default icon, and the GTK loop
// (with the web process sandbox's probe started beside it).
#include <pthread.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "debugger_variables_linux.h"
#include "embedded_logo.h"
#include "gtk_window_loop.h"
#include "image_decoder_linux.h"
#include "web_process_sandbox.h"
#include "shell/platform.h"
#include "window_icon.h"

namespace orvel::shell {
namespace {

void fill_random(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = getrandom(out.data() + done, out.size() - done, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::abort();  // the kernel generator does not fail once seeded
        }
        done += static_cast<std::size_t>(n);
    }
}

std::string os_error(int code) { return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")"; }

Result<void> run_on_thread(const ThreadOptions& options, std::function<void()> job) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    if (options.stack_size) pthread_attr_setstacksize(&attr, options.stack_size);

    auto* heap_job = new std::function<void()>(std::move(job));
    auto entry = [](void* arg) -> void* {
        auto* f = static_cast<std::function<void()>*>(arg);
        (*f)();
        delete f;
        return nullptr;
    };
    pthread_t thread;
    int rc = pthread_create(&thread, &attr, entry, heap_job);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete heap_job;
        return make_error(ErrorKind::os, os_error(rc));
    }
    // Only the new thread is named; the main thread keeps the process name.
    std::string name(options.name.substr(0, 15));
    pthread_setname_np(thread, name.c_str());
    pthread_join(thread, nullptr);
    return {};
}

}  // namespace

Platform native_platform() {
    // main() asks for the platform first, while it is the only thread.
    linux_shell::ignore_debugger_variables();
    return Platform{
        .fill_random = fill_random,
        .run_on_thread = run_on_thread,
        // gdk-pixbuf needs no display, so this is safe on the start-up thread.
        .load_default_window_icon =
            [] { return linux_shell::decode_window_icon(linux_shell::embedded_logo_png()); },
        // The sandbox's probe runs while GTK starts and the window maps.
        .create_window_loop =
            [] {
                linux_shell::start_sandbox_probe();
                return linux_shell::GtkWindowLoop::create();
            },
        .decode_image = linux_shell::decode_image,
    };
}

}  // namespace orvel::shell
