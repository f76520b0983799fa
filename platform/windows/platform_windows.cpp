// Windows side of the start-up seam: ProcessPrng, a start-up thread with an
// 8 MiB stack reservation, the icon from the executable's own resource, and
// the Win32 window loop.
#include <windows.h>

#include <string>

#include "build_settings.h"
#include "debug_trace.h"
#include "image_decoder_windows.h"
#include "shell/platform.h"
#include "startup_thread.h"
#include "system_function.h"
#include "system_random.h"
#include "thread_description.h"
#include "win32_window_loop.h"
#include "window_icon.h"

namespace orvel::shell {
namespace {

// Runs before main: the main thread is named, and a stack overflow keeps
// 20 KiB of stack to report itself with.
const bool main_thread_prepared = [] {
    ULONG guarantee = 20480;
    SetThreadStackGuarantee(&guarantee);
    win::describe_thread(GetCurrentThread(), L"main");
    // The installer's shortcut carries the identifier as its AppUserModelID:
    // the taskbar and the notifications name the process by it, and the
    // runtime's policies are looked up under it (Windows 7 and later).
    using SetAppIdFn = HRESULT(WINAPI*)(PCWSTR);
    if (auto set = win::system_function<SetAppIdFn>(L"shell32.dll", "SetCurrentProcessExplicitAppUserModelID")) {
        static constexpr auto id = build::kIdentifier;
        std::wstring wide(id.begin(), id.end());  // reverse-domain labels: ASCII
        win::webview2::trace_step((L"SetCurrentProcessExplicitAppUserModelID " + wide).c_str(), set(wide.c_str()));
    }
    return true;
}();

}  // namespace

Platform native_platform() {
    (void)main_thread_prepared;
    return Platform{
        .fill_random = win::fill_random,
        .run_on_thread = win::run_on_thread,
        .load_default_window_icon = win::load_default_window_icon,
        .create_window_loop = win::Win32WindowLoop::create,
        .decode_image = win::decode_image,
    };
}

}  // namespace orvel::shell
