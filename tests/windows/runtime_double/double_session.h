// What the double keeps between calls: the client's handlers, its windows
// and the objects it was given, so that the steps of a test can drive them.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "com_base.h"
#include "webview2_interfaces.h"

namespace orvel::win::runtime_double {

using namespace orvel::win::webview2;

// A request filter as the client added it: the old method's catches what the
// main frame and its same-origin iframes request (its reference page says so);
// the newer one's what its source kinds request, from any frame.
struct RequestFilter {
    std::wstring uri;
    UINT32 source_kinds = 0;  // 0: added with the old method
};

// Where a request comes from: a document (the top frame's when `frame` is
// empty, else that of the child frame showing `frame`), or a worker.
struct RequestSource {
    COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kind = COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT;
    std::wstring frame;
};

struct Session {
    HWND web_view_window = nullptr;  // the parent the client gave the controller
    HWND top_level_window = nullptr;
    std::wstring address;     // where the client navigated
    std::wstring bridge_key;  // read from the bridge's init script, for "{key}" in steps
    com::Ref<ICoreWebView2Environment> environment;
    com::Ref<ICoreWebView2> webview;
    com::Ref<ICoreWebView2WebMessageReceivedEventHandler> web_message;
    com::Ref<ICoreWebView2NewWindowRequestedEventHandler> new_window;
    com::Ref<ICoreWebView2WindowCloseRequestedEventHandler> close_requested;
    com::Ref<ICoreWebView2WebResourceRequestedEventHandler> resource_requested;
    com::Ref<ICoreWebView2NavigationStartingEventHandler> navigation_starting;
    com::Ref<ICoreWebView2NavigationStartingEventHandler> frame_navigation_starting;
    com::Ref<ICoreWebView2ContentLoadingEventHandler> content_loading;
    std::vector<RequestFilter> request_filters;  // in the order added
    std::vector<std::wstring> frames;  // child frames of the document shown now, by the address they loaded
    com::Ref<ICoreWebView2ProcessFailedEventHandler> process_failed;
    com::Ref<ICoreWebView2NavigationCompletedEventHandler> navigation_completed;
    com::Ref<ICoreWebView2PermissionRequestedEventHandler> permission_requested;
    int undecided_permissions = 0;       // requests whose deferral is still open
    bool steps_await_permissions = false;  // the steps wait until none is
    com::Ref<ICoreWebView2Controller> controller;  // the newest one made
    int webviews_made = 0;
    bool steps_await_navigation = false;  // the steps wait for the next successful commit
    UINT64 last_navigation_id = 0;
    INT64 last_token = 0;
    std::map<std::string, INT64> tokens;  // of the handlers registered now, by event
    bool allow_external_drop = true;  // the documented default
    com::Ref<ICoreWebView2DownloadStartingEventHandler> download_starting;
    com::Ref<ICoreWebView2NotificationReceivedEventHandler> notification_received;
    // The profile's permission states, by kind and origin: set through
    // ICoreWebView2Profile4, or by a request's answer that SavesInProfile.
    std::map<std::pair<int, std::wstring>, COREWEBVIEW2_PERMISSION_STATE> profile_permissions;
    int downloads_decided = 0;
    int steps_await_downloads = 0;  // the steps wait until this many were decided
    bool renderer_hung = false;
    bool input_waiting = false;  // input the hung renderer has not taken
};

Session& session();

com::Ref<ICoreWebView2Environment> make_environment();
com::Ref<ICoreWebView2Controller> make_controller(HWND parent);
// Every handler a web view holds is released (Close, or its browser process
// ending), and nothing is raised to them afterwards.
void release_handlers();
// The browser process ended: the web view and controller are closed, their
// methods fail from now on, and the runtime's windows go.
void end_browser_process();

// True when `filter` catches a request for `uri` from `source`: its URI is
// the documented wildcard over the whole URI (* any run of characters, ? one),
// and its method's reach takes in the source.
bool filter_catches(const RequestFilter& filter, std::wstring_view uri, const RequestSource& source);

// scheme://host[:port] without user info or a default port; empty for an
// address without an authority, whose origin matches no other.
std::wstring origin_of(std::wstring_view uri);

// A page asking for a permission of `kind`: the top frame's document, or
// the child frame showing `frame`. Raised to the handler; the runtime's
// decision is recorded when the handler returns, or at the deferral's
// Complete when it took one.
void request_permission(COREWEBVIEW2_PERMISSION_KIND kind, const std::wstring& frame);

// A navigation of the top frame as the runtime raises it: NavigationStarting
// (a handler may cancel it), then, for a new document, the address changes
// and ContentLoading follows, then NavigationCompleted. A navigation that
// fails (`error_status` >= 0) commits the runtime's error page under the
// same address and completes with IsSuccess FALSE, that status and
// `http_status` (0: no response arrived). `by_api` is a navigation the
// client started. Returns whether the navigation went ahead.
// `redirect`, when not empty, is where the server sends the navigation:
// NavigationStarting is raised again for it, with the same navigation id.
bool navigate_top_frame(const std::wstring& uri, bool by_api, int error_status = -1, int http_status = 0,
                        const std::wstring& redirect = {});
// A child frame of the page navigating (an iframe added with `uri` as its
// source): FrameNavigationStarting, which a handler may cancel; the top
// frame's NavigationStarting is not raised. A frame that goes ahead is one of
// the document's until the top frame shows a new one. Returns whether it went
// ahead.
bool navigate_child_frame(const std::wstring& uri);

// The runtime's window tree under `parent`, with its drop target.
void create_runtime_windows(HWND parent);
void destroy_runtime_windows();
void resize_runtime_windows(const RECT& bounds);

// The web view's profile, with ICoreWebView2Profile4.
com::Ref<ICoreWebView2Profile> make_profile();
// A check of `kind` by the document shown, as Notification.permission makes
// one: what the profile holds for its origin, DEFAULT when nothing.
void check_permission(COREWEBVIEW2_PERMISSION_KIND kind);

// A download the page starts, suggesting `name`: DownloadStarting, held
// until the handler returns or its deferral completes.
void start_download(const std::wstring& name);

// A page's notification: NotificationReceived, then the runtime's own UI
// unless the handler set Handled. The reports the client makes are logged.
void receive_notification(const std::wstring& title, const std::wstring& body);
// The user clicks the balloon shown last, as the shell reports it.
void click_notification();
// The page calls close() on the notification received last.
void close_notification_by_page();

// Raises ProcessFailed of `kind` to `handler` (the one registered when the
// process failed), with `failed_view` as the sender.
void raise_process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind, com::Ref<ICoreWebView2ProcessFailedEventHandler> handler,
                          com::Ref<ICoreWebView2> failed_view);

// A hung renderer ("Process-related events in WebView2", and the
// ProcessFailed reference): RENDER_PROCESS_UNRESPONSIVE is raised only while
// input waits for it, and again every ORVEL_RUNTIME_DOUBLE_HANG_REPORT_MS
// (the reference's "for example, every 15 seconds"; 15000 unless set). A
// reload does not commit while it hangs; a new web view has a new renderer.
void hang_renderer();
void input_waits();
bool renderer_hung();
void renderer_replaced();

// Reads the steps file (ORVEL_RUNTIME_DOUBLE_STEPS) and runs its steps one
// after another from the UI thread's message loop.
void start_steps();
// Goes on with the steps after one that waited.
void resume_steps();

}  // namespace orvel::win::runtime_double
