// Files dragged onto the web view from outside go to the shell's own drop
// target and reach the session as window events, never the page as an HTML
// drop. Our target goes on our window once; each new controller is told to
// leave external drops to it.
#include <ole2.h>

#include "debug_trace.h"
#include "hresult_text.h"
#include "shell_drop_target.h"
#include "web_view_adapter.h"
#include "wide_text.h"

namespace orvel::win::webview2 {

Result<void> WebViewAdapter::set_up_drops() {
    if (!setup_.external_drop_to_shell) return {};
    if (auto controller4 = com::query<ICoreWebView2Controller4>(controller_.get()))
        trace_step(L"put_AllowExternalDrop", controller4->table()->put_AllowExternalDrop(controller4.get(), FALSE));
    else
        trace_step(L"ICoreWebView2Controller4", E_NOINTERFACE);
    if (!drop_target_) {
        drop_target_ = make_shell_drop_target(child_, [this, alive = alive_](const FileDrop& drop) {
            if (*alive) report_drop(drop);
        });
        HRESULT registered = RegisterDragDrop(child_, drop_target_);
        trace_step(L"RegisterDragDrop", registered);
        if (FAILED(registered)) return runtime_failure("Registering the shell's drop target", registered);
    }
    route_drops();
    return {};
}

// The runtime puts its own windows inside ours and registers its own drop
// target on them; OLE asks the window under the cursor (or its nearest
// ancestor with a target), so ours must stand in for the runtime's on each
// of them. Only windows of this thread can be changed: a window of another
// process keeps its target (AllowExternalDrop off makes it refuse files).
void WebViewAdapter::route_drops() {
    if (!drop_target_ || !child_) return;
    EnumChildWindows(
        child_,
        [](HWND window, LPARAM data) -> BOOL {
            auto* self = reinterpret_cast<WebViewAdapter*>(data);
            DWORD process = 0;
            if (GetWindowThreadProcessId(window, &process) != GetCurrentThreadId()) {
                // The first run's drop check looks for this line: such a
                // window gets the drag itself, past our target.
                if (process != GetCurrentProcessId())
                    trace_step(L"runtime window of another process (its drop target stays)", S_FALSE);
                return TRUE;
            }
            // Revoking succeeds only where a target was registered.
            if (SUCCEEDED(RevokeDragDrop(window))) {
                HRESULT registered = RegisterDragDrop(window, self->drop_target_);
                trace_step(L"RegisterDragDrop (runtime window)", registered);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
}

void WebViewAdapter::report_drop(const FileDrop& drop) {
    using Kind = shell::FileDropEvent::Kind;
    static constexpr Kind kinds[] = {Kind::Enter, Kind::Over, Kind::Drop, Kind::Leave};
    shell::FileDropEvent event{kinds[static_cast<int>(drop.kind)], {}, {drop.position.x, drop.position.y}};
    for (const std::wstring& path : drop.paths) event.paths.push_back(to_utf8(path));
    session_->file_drop(event);
}

}  // namespace orvel::win::webview2
