// DownloadStarting as ICoreWebView2_4's reference describes it: ResultFilePath
// starts as the default path (the Downloads folder and the suggested name);
// the runtime reads Cancel and ResultFilePath when the handler returns, or,
// once it took a deferral, when the deferral completes. Until then the
// download is held; unanswered, it goes to the default path.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "double_object.h"
#include "double_session.h"

namespace orvel::win::runtime_double {
namespace {

std::wstring downloads_folder() {
    PWSTR folder = nullptr;
    std::wstring path = SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &folder)) ? folder : L"C:\\";
    CoTaskMemFree(folder);
    return path;
}

class DownloadArgs final : public DoubleObject<DownloadArgs, ICoreWebView2DownloadStartingEventArgs> {
public:
    explicit DownloadArgs(std::wstring name) : name_(std::move(name)), path_(downloads_folder() + L"\\" + name_) {
        static const ICoreWebView2DownloadStartingEventArgsTable table =
            with_traps(ICoreWebView2DownloadStartingEventArgsTable{.unknown = kUnknown,
                                                                  .put_Cancel = put_cancel,
                                                                  .get_ResultFilePath = get_path,
                                                                  .put_ResultFilePath = put_path,
                                                                  .GetDeferral = get_deferral});
        vtbl = &table;
    }

    bool deferred() const { return deferred_; }

    // The runtime reads the answer: now, and never again.
    void decide() {
        if (std::exchange(decided_, true)) {
            record("download-decided-again", name_);
            return;
        }
        record("download", utf8(name_) + " cancel=" + std::to_string(cancel_) + " deferred=" +
                               std::to_string(deferred_) + (cancel_ ? std::string() : " path=" + utf8(path_)));
        Session& s = session();
        ++s.downloads_decided;
        if (s.steps_await_downloads > 0 && s.downloads_decided >= s.steps_await_downloads) {
            s.steps_await_downloads = 0;
            post_to_ui_thread(resume_steps);
        }
    }

private:
    static HRESULT STDMETHODCALLTYPE put_cancel(ICoreWebView2DownloadStartingEventArgs* a, BOOL cancel) {
        if (self(a)->decided_) record("download-changed-after-decision", std::string_view("Cancel"));
        self(a)->cancel_ = cancel;
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE get_path(ICoreWebView2DownloadStartingEventArgs* a, LPWSTR* out) {
        *out = com::co_task_copy(self(a)->path_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    static HRESULT STDMETHODCALLTYPE put_path(ICoreWebView2DownloadStartingEventArgs* a, LPCWSTR path) {
        if (self(a)->decided_) record("download-changed-after-decision", std::string_view("ResultFilePath"));
        self(a)->path_ = path ? path : L"";
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE get_deferral(ICoreWebView2DownloadStartingEventArgs* a, ICoreWebView2Deferral** out);

    std::wstring name_;
    std::wstring path_;
    BOOL cancel_ = FALSE;
    bool deferred_ = false;
    bool decided_ = false;
};

class DownloadDeferral final : public DoubleObject<DownloadDeferral, ICoreWebView2Deferral> {
public:
    explicit DownloadDeferral(DownloadArgs* args)
        : args_(com::Ref<ICoreWebView2DownloadStartingEventArgs>::retain(args)) {
        static const ICoreWebView2DeferralTable table =
            with_traps(ICoreWebView2DeferralTable{.unknown = kUnknown, .Complete = complete});
        vtbl = &table;
    }

private:
    static HRESULT STDMETHODCALLTYPE complete(ICoreWebView2Deferral* d) {
        DownloadDeferral* me = self(d);
        if (std::exchange(me->completed_, true)) {
            record("download-deferral-completed-again", std::string_view(""));
            return S_OK;
        }
        static_cast<DownloadArgs*>(me->args_.get())->decide();
        return S_OK;
    }

    com::Ref<ICoreWebView2DownloadStartingEventArgs> args_;
    bool completed_ = false;
};

HRESULT STDMETHODCALLTYPE DownloadArgs::get_deferral(ICoreWebView2DownloadStartingEventArgs* a,
                                                     ICoreWebView2Deferral** out) {
    DownloadArgs* me = self(a);
    if (me->deferred_ || me->decided_) {
        *out = nullptr;
        return E_UNEXPECTED;
    }
    me->deferred_ = true;
    *out = new DownloadDeferral(me);
    return S_OK;
}

}  // namespace

void start_download(const std::wstring& name) {
    Session& s = session();
    record("step", "download " + utf8(name));
    auto* raw = new DownloadArgs(name);
    auto args = owned<ICoreWebView2DownloadStartingEventArgs>(raw);
    if (auto handler = s.download_starting)
        handler->table()->Invoke(handler.get(), s.webview.get(), args.get());
    if (!raw->deferred()) raw->decide();
}

}  // namespace orvel::win::runtime_double
