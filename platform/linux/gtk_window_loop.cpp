#include "gtk_window_loop.h"

#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <unistd.h>

#include <csignal>

#include "build_settings.h"
#include "main_window.h"
#include "shell/single_instance.h"
#include "stderr_note.h"
#include "web_context.h"

namespace orvel::linux_shell {
namespace {

// The X server going away ends the session: the client ends with 0, where
// GDK's own handler would end it with 1. Xlib allows no return from here.
int on_display_lost(Display*) {
    write_note("the display connection is gone: the session has ended");
    _exit(0);
}

void end_with_the_display() {
    GdkDisplay* display = gdk_display_get_default();
    if (display && GDK_IS_X11_DISPLAY(display)) XSetIOErrorHandler(on_display_lost);
}

}  // namespace

Result<std::unique_ptr<shell::WindowLoop>> GtkWindowLoop::create() {
    // The window's X class and Wayland app id: the desktop entry's name.
    g_set_prgname(std::string(build::kIdentifier).c_str());
    if (!gtk_init_check(nullptr, nullptr))
        return make_error(ErrorKind::window_shell, "GTK could not be initialised (no display?)");
    // A close request reaches the host before GTK could drop it for a grab.
    gdk_event_handler_set(
        [](GdkEvent* event, gpointer) {
            if (!take_close_request(event)) gtk_main_do_event(event);
        },
        nullptr, nullptr);
    end_with_the_display();
    return std::unique_ptr<shell::WindowLoop>(new GtkWindowLoop());
}

GtkWindowLoop::~GtkWindowLoop() {
    if (web_context_) g_object_unref(web_context_);
}

int GtkWindowLoop::run(shell::LoopEvents events) {
    events_ = std::move(events);
    // A termination signal goes to the host, which closes the windows the
    // way their close buttons would: the run ends through the same path.
    auto on_signal = [](gpointer self) -> gboolean {
        auto* loop = static_cast<GtkWindowLoop*>(self);
        if (loop->events_.terminate_requested) loop->events_.terminate_requested();
        return G_SOURCE_CONTINUE;
    };
    g_unix_signal_add(SIGTERM, on_signal, this);
    g_unix_signal_add(SIGINT, on_signal, this);
    g_unix_signal_add(SIGHUP, on_signal, this);  // the terminal or the session is gone

    // The start step is the loop's first event, before any window exists.
    auto first_event = [](gpointer self) -> gboolean {
        auto* loop = static_cast<GtkWindowLoop*>(self);
        if (loop->events_.started) loop->events_.started();
        return G_SOURCE_REMOVE;
    };
    g_idle_add_full(G_PRIORITY_HIGH, first_event, this, nullptr);

    if (!exit_requested_) gtk_main();
    return exit_code_;
}

void GtkWindowLoop::exit(int code) {
    exit_code_ = code;
    exit_requested_ = true;
    if (gtk_main_level() > 0) gtk_main_quit();
}

bool GtkWindowLoop::claim_instance(const shell::WindowPlan& plan, std::function<void()> activate) {
    return instance_.claim(shell::instance_name(build::kIdentifier, data_folder_of(plan)), std::move(activate));
}

Result<std::unique_ptr<shell::NativeWindow>> GtkWindowLoop::open_window(const shell::WindowPlan& plan,
                                                                        shell::WindowReports& reports) {
    auto shared_context = [this, &plan]() -> Result<WebKitWebContext*> {
        if (!web_context_) {
            auto context = create_web_context(plan);
            if (!context) return context.error();
            web_context_ = context.value();
        }
        return web_context_;
    };
    return open_main_window(plan, reports, shared_context);
}

}  // namespace orvel::linux_shell
