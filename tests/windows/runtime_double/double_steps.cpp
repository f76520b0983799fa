// Driving the client as a page would: the steps file names the events to
// raise, one per line, tab-separated; each runs from the message loop after
// the previous one, and what the client did in answer is recorded.
//   message <source> <text>   a web message from the top-level document;
//                             "{key}" in the text becomes the bridge key
//   request <address> [<from>]
//                             a web resource request; raised to the client only
//                             when one of its filters catches it, and recorded as
//                             gone to the network when no response was set. It
//                             comes from the top frame's document, or <from>:
//                             the address a child frame of the page loaded (a
//                             frame the page does not have makes no request),
//                             "service-worker" or "shared-worker"
//   navigate <address>        the page navigating the top frame (location = ...)
//   frame <address>           the page adding an iframe with that source: a child
//                             frame navigation, which the client may cancel; one
//                             that goes ahead requests its document, from itself
//   process-failed [render|browser|unresponsive]
//                             a render process exit (the default): the runtime's
//                             windows are made anew and ProcessFailed is raised;
//                             an unresponsive renderer: one of the reports the
//                             runtime repeats while it stays hung (nothing else
//                             changes; a reload's navigation then goes ahead);
//                             a browser process exit: the web view and its
//                             controller are closed (their methods fail, their
//                             handlers are released, the windows go), then
//                             ProcessFailed is raised to the handler it had
//   navigate-fails <address> <status> [<http status>]
//                             the page navigating the top frame, ending on the
//                             runtime's error page with that web error status
//   permission <kind> [<frame>]
//                             the page asking for a permission of that kind (the
//                             runtime's number for it): the top frame's document,
//                             or the child frame that loaded <frame> (a frame the
//                             page does not have asks nothing)
//   await-permissions         the next step waits until every permission request
//                             whose deferral the client took is completed
//   wait <milliseconds>       the next step waits
//   await-navigation          the next step waits until a navigation of the top
//                             frame has succeeded
//   new-window <address>      a page asking for a new window
//   page-close                the page calling window.close()
//   user-close                the user closing the top-level window
//   window-enabled            records whether the top-level window takes the
//                             user's input (and so its close), and whether a
//                             permission prompt is open
//   and the menu steps of double_menu_steps.cpp
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "double_object.h"
#include "double_session.h"

namespace orvel::win::runtime_double {

bool run_menu_step(const std::vector<std::wstring>& step);
bool read_response(ICoreWebView2WebResourceResponse* given, int& status, std::wstring& reason, std::wstring& headers,
                   std::string& body);

namespace {

HRESULT copy_out(const std::wstring& text, LPWSTR* out) {
    *out = com::co_task_copy(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

class WebMessageArgs final : public DoubleObject<WebMessageArgs, ICoreWebView2WebMessageReceivedEventArgs> {
public:
    WebMessageArgs(std::wstring source, std::wstring text) : source_(std::move(source)), text_(std::move(text)) {
        static const ICoreWebView2WebMessageReceivedEventArgsTable table = with_traps(
            ICoreWebView2WebMessageReceivedEventArgsTable{.unknown = kUnknown, .get_Source = get_source,
                                                          .TryGetWebMessageAsString = get_text});
        vtbl = &table;
    }

private:
    static HRESULT STDMETHODCALLTYPE get_source(ICoreWebView2WebMessageReceivedEventArgs* a, LPWSTR* out) {
        return copy_out(self(a)->source_, out);
    }
    static HRESULT STDMETHODCALLTYPE get_text(ICoreWebView2WebMessageReceivedEventArgs* a, LPWSTR* out) {
        return copy_out(self(a)->text_, out);
    }
    std::wstring source_, text_;
};

class NewWindowArgs final : public DoubleObject<NewWindowArgs, ICoreWebView2NewWindowRequestedEventArgs> {
public:
    NewWindowArgs() {
        static const ICoreWebView2NewWindowRequestedEventArgsTable table = with_traps(
            ICoreWebView2NewWindowRequestedEventArgsTable{.unknown = kUnknown, .put_Handled = put_handled});
        vtbl = &table;
    }
    BOOL handled = FALSE;

private:
    static HRESULT STDMETHODCALLTYPE put_handled(ICoreWebView2NewWindowRequestedEventArgs* a, BOOL value) {
        self(a)->handled = value;
        return S_OK;
    }
};

class ResourceRequest final : public DoubleObject<ResourceRequest, ICoreWebView2WebResourceRequest> {
public:
    explicit ResourceRequest(std::wstring uri) : uri_(std::move(uri)) {
        static const ICoreWebView2WebResourceRequestTable table =
            with_traps(ICoreWebView2WebResourceRequestTable{.unknown = kUnknown, .get_Uri = get_uri});
        vtbl = &table;
    }

private:
    static HRESULT STDMETHODCALLTYPE get_uri(ICoreWebView2WebResourceRequest* r, LPWSTR* out) {
        return copy_out(self(r)->uri_, out);
    }
    std::wstring uri_;
};

class ResourceArgs final : public DoubleObject<ResourceArgs, ICoreWebView2WebResourceRequestedEventArgs> {
public:
    explicit ResourceArgs(std::wstring uri) : request_(owned<ICoreWebView2WebResourceRequest>(new ResourceRequest(uri))) {
        static const ICoreWebView2WebResourceRequestedEventArgsTable table =
            with_traps(ICoreWebView2WebResourceRequestedEventArgsTable{
                .unknown = kUnknown, .get_Request = get_request, .put_Response = put_response});
        vtbl = &table;
    }
    com::Ref<ICoreWebView2WebResourceResponse> response;

private:
    static HRESULT STDMETHODCALLTYPE get_request(ICoreWebView2WebResourceRequestedEventArgs* a,
                                                 ICoreWebView2WebResourceRequest** out) {
        *out = com::Ref<ICoreWebView2WebResourceRequest>(self(a)->request_).detach();
        return S_OK;
    }
    static HRESULT STDMETHODCALLTYPE put_response(ICoreWebView2WebResourceRequestedEventArgs* a,
                                                  ICoreWebView2WebResourceResponse* response) {
        self(a)->response = com::Ref<ICoreWebView2WebResourceResponse>::retain(response);
        return S_OK;
    }
    com::Ref<ICoreWebView2WebResourceRequest> request_;
};

class ProcessFailedArgs final : public DoubleObject<ProcessFailedArgs, ICoreWebView2ProcessFailedEventArgs> {
public:
    explicit ProcessFailedArgs(COREWEBVIEW2_PROCESS_FAILED_KIND kind) : kind_(kind) {
        static const ICoreWebView2ProcessFailedEventArgsTable table = with_traps(
            ICoreWebView2ProcessFailedEventArgsTable{.unknown = kUnknown, .get_ProcessFailedKind = get_kind});
        vtbl = &table;
    }

private:
    static HRESULT STDMETHODCALLTYPE get_kind(ICoreWebView2ProcessFailedEventArgs* a,
                                              COREWEBVIEW2_PROCESS_FAILED_KIND* out) {
        *out = self(a)->kind_;
        return S_OK;
    }
    COREWEBVIEW2_PROCESS_FAILED_KIND kind_;
};

}  // namespace

void raise_process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind, com::Ref<ICoreWebView2ProcessFailedEventHandler> handler,
                          com::Ref<ICoreWebView2> failed_view) {
    if (!handler) return;
    auto args = owned<ICoreWebView2ProcessFailedEventArgs>(new ProcessFailedArgs(kind));
    handler->table()->Invoke(handler.get(), failed_view.get(), args.get());
}

namespace {

std::deque<std::vector<std::wstring>> steps;

std::vector<std::wstring> split_tabs(const std::wstring& line) {
    std::vector<std::wstring> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find(L'\t', start)) != std::wstring::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

void run_next_step();

// A request for `address`, as the runtime makes it: raised to the client
// only when one of its filters catches it, and fetched from the network when
// no response was set.
void request(const std::wstring& address, const RequestSource& source = {}) {
    Session& s = session();
    bool filtered = false;
    for (const RequestFilter& filter : s.request_filters)
        filtered = filtered || filter_catches(filter, address, source);
    auto* raw = new ResourceArgs(address);
    auto args = owned<ICoreWebView2WebResourceRequestedEventArgs>(raw);
    if (filtered && s.resource_requested)
        s.resource_requested->table()->Invoke(s.resource_requested.get(), s.webview.get(), args.get());
    int status = 0;
    std::wstring reason, headers;
    std::string body;
    if (read_response(raw->response.get(), status, reason, headers, body)) {
        record("response", utf8(address) + " status=" + std::to_string(status) + " reason=" + utf8(reason));
        record("response.headers", headers);
        record("response.body", body);
    } else {
        // Nobody answered: the runtime fetches it from the network.
        record("network", address);
    }
}

void run_step(const std::vector<std::wstring>& step) {
    Session& s = session();
    const std::wstring& kind = step[0];
    std::wstring argument = step.size() > 1 ? step[1] : L"";
    if (kind == L"message" && step.size() > 2 && s.web_message) {
        record("step", "message from " + utf8(argument));
        std::wstring text = step[2];
        if (auto at = text.find(L"{key}"); at != std::wstring::npos) text.replace(at, 5, s.bridge_key);
        auto args = owned<ICoreWebView2WebMessageReceivedEventArgs>(new WebMessageArgs(argument, text));
        s.web_message->table()->Invoke(s.web_message.get(), s.webview.get(), args.get());
    } else if (kind == L"request") {
        const std::wstring from = step.size() > 2 ? step[2] : L"";
        if (from == L"service-worker")
            request(argument, {COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SERVICE_WORKER});
        else if (from == L"shared-worker")
            request(argument, {COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SHARED_WORKER});
        else if (from.empty() || std::find(s.frames.begin(), s.frames.end(), from) != s.frames.end())
            request(argument, {.frame = from});
        else
            record("request-from-no-frame", utf8(argument) + " from " + utf8(from));
    } else if (kind == L"frame") {
        if (navigate_child_frame(argument)) request(argument, {.frame = argument});
    } else if (kind == L"process-failed") {
        bool browser = argument == L"browser";
        bool unresponsive = argument == L"unresponsive";
        bool frame = argument == L"frame";
        // The handler and web view as they were: a browser exit releases them.
        auto handler = s.process_failed;
        auto failed_view = s.webview;
        if (browser) {
            end_browser_process();
        } else if (frame) {
            // "Process-related events in WebView2": the frames of that
            // process show an error page; the top document stays.
            for (const std::wstring& shown : s.frames) record("frame-error-page", shown);
        } else if (!unresponsive) {
            HWND parent = s.web_view_window;
            destroy_runtime_windows();
            create_runtime_windows(parent);
        }
        record("step", "process-failed " + utf8(argument.empty() ? L"render" : argument));
        raise_process_failed(browser        ? COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED
                             : unresponsive ? COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE
                             : frame        ? COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED
                                            : COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED,
                             handler, failed_view);
    } else if (kind == L"permission-check") {
        check_permission(std::stoi(argument));
    } else if (kind == L"download") {
        start_download(argument);
    } else if (kind == L"notification") {
        receive_notification(argument, step.size() > 2 ? step[2] : L"");
    } else if (kind == L"notification-click") {
        click_notification();
    } else if (kind == L"notification-close") {
        close_notification_by_page();
    } else if (kind == L"window-state") {
        record("window-state", "iconic=" + std::to_string(IsIconic(s.top_level_window) != 0) + " foreground=" +
                                   std::to_string(GetForegroundWindow() == s.top_level_window));
    } else if (kind == L"await-downloads") {
        if (s.downloads_decided < std::stoi(argument)) {
            s.steps_await_downloads = std::stoi(argument);
            return;
        }
    } else if (kind == L"hang") {
        hang_renderer();
    } else if (kind == L"input") {
        input_waits();
    } else if (kind == L"minimise" || kind == L"restore") {
        record("step", utf8(kind));
        ShowWindow(s.top_level_window, kind == L"minimise" ? SW_MINIMIZE : SW_RESTORE);
    } else if (kind == L"navigate-fails" && step.size() > 2) {
        navigate_top_frame(argument, false, std::stoi(step[2]), step.size() > 3 ? std::stoi(step[3]) : 0);
    } else if (kind == L"permission" && step.size() > 1) {
        const std::wstring frame = step.size() > 2 ? step[2] : L"";
        if (frame.empty() || std::find(s.frames.begin(), s.frames.end(), frame) != s.frames.end())
            request_permission(std::stoi(argument), frame);
        else
            record("permission-from-no-frame", utf8(frame));
    } else if (kind == L"await-permissions") {
        if (s.undecided_permissions > 0) {
            s.steps_await_permissions = true;
            return;
        }
    } else if (kind == L"await-navigation") {
        s.steps_await_navigation = true;
        return;
    } else if (kind == L"wait") {
        SetTimer(nullptr, 0, static_cast<UINT>(std::stoi(argument)), [](HWND, UINT, UINT_PTR timer, DWORD) {
            KillTimer(nullptr, timer);
            run_next_step();
        });
        return;
    } else if (kind == L"navigate") {
        navigate_top_frame(argument, false);
    } else if (kind == L"new-window" && s.new_window) {
        auto* raw = new NewWindowArgs();
        auto args = owned<ICoreWebView2NewWindowRequestedEventArgs>(raw);
        s.new_window->table()->Invoke(s.new_window.get(), s.webview.get(), args.get());
        record("new-window", "handled=" + std::to_string(raw->handled));
    } else if (kind == L"page-close" && s.close_requested) {
        s.close_requested->table()->Invoke(s.close_requested.get(), s.webview.get(), nullptr);
        // What the client did about it shows once its own posted work ran.
        post_to_ui_thread([] {
            const Session& now = session();
            record("page-close", "web-view-window-exists=" + std::to_string(IsWindow(now.web_view_window) != 0) +
                                     " top-level-window-exists=" + std::to_string(IsWindow(now.top_level_window) != 0));
            run_next_step();
        });
        return;
    } else if (kind == L"window-enabled") {
        record("window-enabled", "enabled=" + std::to_string(IsWindowEnabled(s.top_level_window) != 0) +
                                     " prompt-open=" + std::to_string(FindWindowW(nullptr, L"Permission request") != nullptr));
    } else if (kind == L"user-close") {
        record("step", std::string_view("user-close"));
        PostMessageW(s.top_level_window, WM_CLOSE, 0, 0);
    } else if (run_menu_step(step)) {
    } else {
        record("step-not-run", utf8(kind));
    }
    post_to_ui_thread(run_next_step);
}

void run_next_step() {
    if (steps.empty()) {
        record("steps", std::string_view("done"));
        return;
    }
    auto step = std::move(steps.front());
    steps.pop_front();
    run_step(step);
}

}  // namespace

void resume_steps() { run_next_step(); }

void start_steps() {
    // Once: the client navigates again after a recovery or a retry.
    static bool started = false;
    if (started) return;
    started = true;
    const char* path = std::getenv("ORVEL_RUNTIME_DOUBLE_STEPS");
    if (!path) return;
    FILE* file = std::fopen(path, "rb");
    if (!file) return;
    std::string content;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) content.append(buffer, n);
    std::fclose(file);
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) steps.push_back(split_tabs(utf16(line)));
        start = end + 1;
    }
    post_to_ui_thread(run_next_step);
}

}  // namespace orvel::win::runtime_double
