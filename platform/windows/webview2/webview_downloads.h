// A web view's downloads ask where to save, by the same rule as Linux: the
// runtime's DownloadStarting is held open with its deferral; one Save As
// dialog at a time, from a task posted after the event returned; a short
// queue, the rest cancelled (shell::DownloadQueue, which also makes the
// suggested name safe). The chosen path becomes ResultFilePath; a cancelled
// dialog cancels the download, which then writes nothing. Ending (the window
// closing, the web view made anew) cancels every download still held.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "com_base.h"
#include "shell/download_queue.h"
#include "webview2_interfaces.h"
#include "webview_events.h"

namespace orvel::win::webview2 {

class WebViewDownloads {
public:
    // Posts `task` to run once the runtime's event has returned; false when
    // nothing will run it.
    using Later = std::function<bool(std::function<void()>)>;

    // Adds the handler where the web view has ICoreWebView2_4; `owner` is
    // the window the dialogs belong to.
    WebViewDownloads(ICoreWebView2* webview, HWND owner, Later later);
    ~WebViewDownloads();
    WebViewDownloads(const WebViewDownloads&) = delete;
    WebViewDownloads& operator=(const WebViewDownloads&) = delete;

private:
    // One download the runtime holds open until finish().
    struct Held {
        com::Ref<ICoreWebView2DownloadStartingEventArgs> args;
        com::Ref<ICoreWebView2Deferral> deferral;
        std::wstring folder;  // of the runtime's default path, where the dialog opens
        // A path saves there; none cancels, and nothing is written.
        void finish(const std::wstring* path);
    };

    void starting(ICoreWebView2DownloadStartingEventArgs* args);
    void ask_next();
    void post_next();
    void cancel_all();

    com::Ref<ICoreWebView2_4> webview_;
    HWND owner_;
    Later later_;
    EventHandlers<ICoreWebView2_4> events_;
    shell::DownloadQueue<Held> queue_;
    std::optional<Held> asking_;  // the download the open dialog is about
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvel::win::webview2
