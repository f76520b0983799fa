/*
 * Holds each announced download open until a save dialog has settled it, or cancels it. starting()
 * takes the deferral and queues the download, post_next() posts a task, and ask_next() moves one
 * download into asking_, shows the dialog and passes the answer to finish(). While others wait,
 * ask_next() posts itself again. The tasks share alive_, so one that runs after the destructor
 * does nothing.
 */
#include "webview_downloads.h"

#include <utility>

#include "com_callback.h"
#include "debug_trace.h"
#include "save_dialog.h"
#include "wide_text.h"

namespace orvel::win::webview2 {

void WebViewDownloads::Held::finish(const std::wstring* path) {
    if (path)
        args->table()->put_ResultFilePath(args.get(), path->c_str());
    else
        args->table()->put_Cancel(args.get(), TRUE);
    // Completing comes last: it lets the runtime go on with whatever path or cancellation the
    // arguments hold by then.
    deferral->table()->Complete(deferral.get());
}

WebViewDownloads::WebViewDownloads(ICoreWebView2* webview, HWND owner, Later later)
    : webview_(com::query<ICoreWebView2_4>(webview)), owner_(owner), later_(std::move(later)) {
    // Older than SDK 1.0.902.49: the runtime's own download UI stays.
    if (!webview_) {
        trace_step(L"ICoreWebView2_4", E_NOINTERFACE);
        return;
    }
    events_.add<ICoreWebView2DownloadStartingEventHandler>(
        L"add_DownloadStarting", webview_.get(), &ICoreWebView2_4Table::add_DownloadStarting,
        &ICoreWebView2_4Table::remove_DownloadStarting,
        [this](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
            if (args) starting(args);
            return S_OK;
        });
}

WebViewDownloads::~WebViewDownloads() {
    *alive_ = false;
    // The handlers go before the held downloads, so that no new one joins a queue being emptied.
    events_.remove_all(webview_.get());
    cancel_all();
}

void WebViewDownloads::cancel_all() {
    if (asking_) asking_->finish(nullptr);
    asking_.reset();
    for (Held& held : queue_.take_all()) held.finish(nullptr);
}

void WebViewDownloads::starting(ICoreWebView2DownloadStartingEventArgs* args) {
    Held held{com::Ref<ICoreWebView2DownloadStartingEventArgs>::retain(args), {}, {}};
    // Without a deferral the runtime saves when the handler returns: cancel.
    HRESULT deferred = args->table()->GetDeferral(args, held.deferral.put());
    trace_step(L"GetDeferral (download)", deferred);
    if (FAILED(deferred) || !held.deferral) {
        args->table()->put_Cancel(args, TRUE);
        return;
    }
    com::CoTaskText given;
    std::wstring path;
    if (SUCCEEDED(args->table()->get_ResultFilePath(args, given.put()))) path = given.view();
    // For D:\in\a.txt the last separator is at 5: the folder becomes D:\in and the name a.txt.
    // With no separator the folder stays empty and the whole text is the name.
    const auto cut = path.find_last_of(L"\\/");
    if (cut != std::wstring::npos) held.folder = path.substr(0, cut);
    const std::string name = to_utf8(cut == std::wstring::npos ? path : path.substr(cut + 1));
    if (!queue_.add(std::move(held), name)) {
        trace_note(L"download cancelled: others already wait for the save dialog");
        held.finish(nullptr);  // add() leaves a refused download where it was
        return;
    }
    if (!asking_) post_next();
}

void WebViewDownloads::post_next() {
    if (!later_([this, alive = alive_] {
            if (*alive) ask_next();
        }))
        cancel_all();
}

void WebViewDownloads::ask_next() {
    // A task may arrive while a dialog is open, as its message loop dispatches too. Returning
    // loses nothing: the open call posts again if downloads wait.
    if (asking_) return;
    auto next = queue_.next();
    if (!next) return;
    asking_ = std::move(next->download);
    auto alive = alive_;
    const auto path = win::ask_save_path(owner_, asking_->folder, to_wide(next->name));
    // The dialog's message loop may have closed the window, and this with it;
    // its downloads were cancelled then.
    if (!*alive) return;
    asking_->finish(path ? &*path : nullptr);
    asking_.reset();
    queue_.answered();
    if (queue_.waiting() > 0) post_next();
}

}  // namespace orvel::win::webview2
