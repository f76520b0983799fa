// Everything one web view decides, in one place for both platforms: which
// navigations go ahead (top frame and child frames), what the local host
// answers, when a failed load is tried again and a dead renderer reloaded,
// where dropped files go, and the page the bridge serves. The platform's
// web view only turns its toolkit's events into calls here, and carries out
// what the session asks through its WebViewPort.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/call_answer.h"
#include "bridge/drop_log.h"
#include "bridge/page.h"
#include "local_origin.h"
#include "local_request.h"
#include "shell/load_retry.h"
#include "shell/navigation_guard.h"
#include "shell/notification_limiter.h"
#include "shell/permission_prompts.h"
#include "shell/recovery_limiter.h"
#include "shell/window_events.h"

namespace orvel {
class App;
struct WindowSpec;
}  // namespace orvel

namespace orvel::shell {

enum class SessionTimer { load_retry, hung_renderer };

// What a session asks of its toolkit's web view.
class WebViewPort {
public:
    virtual ~WebViewPort() = default;

    // Loads `address` in the top frame.
    virtual void load(const std::string& address) = 0;
    // Loads the document shown again, after its renderer died or hung.
    virtual void reload() = 0;
    // Makes the toolkit's web view anew and loads `address`: after the
    // process that held every object of the old one died. Toolkits whose
    // web view outlives its processes reload instead.
    virtual void rebuild(const std::string& address) = 0;
    // Runs a script in the top-level document; its result is ignored.
    virtual void run_script(const std::string& script) = 0;
    // One pending timer of each kind: starting it again replaces it.
    virtual void start_timer(SessionTimer timer, std::chrono::milliseconds delay) = 0;
    virtual void cancel_timer(SessionTimer timer) = 0;
    // One line for the people who run the client (stderr, a debug trace).
    virtual void note(std::string_view line) = 0;
    // Shows `html`, the shell's offline page, in place of the failed load of
    // `address`: as a document of an opaque origin, never of the chat
    // service's or the local one.
    virtual void show_offline_page(const std::string& address, const std::string& html) = 0;
    // Finds out off the UI thread whether `host` takes a TCP connection on
    // `port`, and tells connection_checked(). A new check replaces one still
    // running, whose answer then never comes.
    virtual void check_connection(const std::string& host, std::uint16_t port) = 0;
    // Shows a question over the window, Deny by default, without waiting
    // for it and without holding back the window's close; the answer goes
    // to permission_prompt_answered().
    virtual void show_permission_prompt(const PermissionPrompt& prompt) = 0;

    virtual WindowQueries& window() = 0;
    // The web view inside its window, physical pixels.
    virtual PhysicalPoint position() const = 0;
    virtual PhysicalSize size() const = 0;
};

// A navigation the web view is about to start.
struct NavigationStart {
    enum class Frame {
        top,
        child,
        // The toolkit does not say (WebKitGTK's policy decisions): the rules
        // of the top frame hold, which forbid a child frame no less.
        either,
    };
    std::string_view target;
    Frame frame = Frame::top;
    bool redirect = false;  // a server sent it on from another address
};

// Why the web view's content went away.
enum class ContentGone {
    crashed,
    memory_limit,
    unresponsive,     // hung for longer than the session waits
    frame_crashed,    // a frame's own process: those frames show an error page
    ended_by_client,  // the client asked for it: nothing to heal
    browser_process,  // every object of the web view went with it
};

// A process of the runtime's that failed, as WebView2 reports them.
enum class ProcessFailure {
    renderer_exited,
    renderer_unresponsive,  // repeated while it stays so
    browser_exited,
    frame_renderer_exited,  // the frames it held show an error page
    other,  // GPU, utilities, frames' renderers: the runtime restarts them itself
};

struct SessionOptions {
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    LocalOrigin local = LocalOrigin::of_this_platform();
    // Dev/test builds: a target carrying the test-entry parameter may open
    // the local origin in the top frame.
    bool test_entry = false;
    Clock clock = std::chrono::steady_clock::now;
};

class WebViewSession final : public bridge::Page {
public:
    // Registers the page with the bridge; the port must outlive the session.
    WebViewSession(App& app, const WindowSpec& spec, WebViewPort& port, SessionOptions options = {});
    ~WebViewSession() override;
    WebViewSession(const WebViewSession&) = delete;
    WebViewSession& operator=(const WebViewSession&) = delete;

    // The shell's own loads --------------------------------------------
    // Where the window starts, in this platform's spelling.
    const std::string& start_address() const { return start_address_; }
    void load_start_address() { load_as_shell(start_address_); }

    // Events from the web view -----------------------------------------
    // False when the navigation must be cancelled.
    bool navigation_starting(const NavigationStart& navigation);
    // A new document committed in the top frame at `address`.
    void document_committed(std::string_view address);
    // The top frame's load of `address` failed (`detail` says how, for the
    // log), or succeeded.
    void load_failed(std::string_view address, LoadFailure failure, std::string_view detail);
    void load_succeeded();
    // The network came back: a connection check at once.
    void network_available();
    // The page asks for a new window (window.open, a link that targets
    // one): false, so nothing opens, here or in the system's browser.
    bool new_window_requested(std::string_view target);
    // The page's own window.close(): true when its web view goes. Only the
    // web view does; the window stays open, empty, until the user closes it.
    bool page_close_requested() { return true; }
    // The host of the chat service, whose certificates a dev/test build may
    // accept from its own CA; empty when the window starts elsewhere.
    std::string chat_host() const;
    // Whether `address` is on that host (any scheme, port or path).
    bool on_chat_host(std::string_view address) const;
    // The answer to the port's check_connection().
    void connection_checked(bool reachable);
    void content_gone(ContentGone why);
    // A renderer that stops answering gets this long before it is reloaded.
    static constexpr std::chrono::seconds kHungLimit{30};
    // The runtime's report that the renderer does not answer, repeated
    // while it stays so (WebView2: every 15 s or so, while input waits).
    // The second report in a row reloads; a report after that reload, before
    // any document committed, makes the web view anew.
    void unresponsive_reported();
    // Whether the renderer answers, as the toolkit tracks it (WebKitGTK's
    // is-web-process-responsive); staying unresponsive for kHungLimit reloads.
    void responsiveness_changed(bool responsive);
    void timer_fired(SessionTimer timer);
    // A runtime that reports its processes one by one (WebView2).
    void process_failed(ProcessFailure failure);
    // A file drag over the window the web view fills.
    void file_drop(const FileDropEvent& drop);
    // A page asks for a permission; `requester` is the address or origin of
    // the frame asking when the toolkit says. `answer` is called once: now,
    // or when the user has answered a prompt.
    void permission_requested(Permission permission, std::optional<std::string_view> requester,
                              PermissionAnswer answer);
    // The open prompt was answered; closed without an answer is a denial.
    void permission_prompt_answered(bool allowed) { prompts_.answered(allowed); }
    // What a page that asks now would get, for the engine's permission
    // queries (navigator.permissions.query): no prompt is shown.
    enum class PermissionState { granted, denied, prompt };
    PermissionState permission_state(Permission permission, std::optional<std::string_view> requester) const;
    // What pages hold before they ask, for engines with a store of their
    // own (WebView2's profile).
    std::vector<StandingGrant> standing_grants() const { return shell::standing_grants(chat_origin_); }
    // Whether a state the engine's store kept from before is to be erased.
    bool is_stray_saved_permission(Permission permission, std::string_view origin) const {
        return shell::is_stray_saved_permission(permission, origin, chat_origin_);
    }
    // Origins that may notify before they ask, for toolkits that keep such
    // a list (WebKitGTK's web context).
    std::vector<std::string> notifying_origins() const;
    // The page shown asks to show a desktop notification: false when its
    // origin has shown too many just now, and it is dropped (one rate-limited
    // note says so). Toolkits that show notifications themselves call this
    // first (WebKitGTK's show-notification, WebView2's NotificationReceived
    // where the runtime has ICoreWebView2_24).
    bool notification_may_show();

    // A page message, with the address of the document that sent it when
    // the toolkit says (else the committed one); the answer text to hand
    // back, or nothing when the message is dropped.
    std::optional<std::string> page_message(std::string_view text,
                                            std::optional<std::string_view> source = std::nullopt);
    // A page message that could not be read as text: dropped, with one
    // rate-limited line saying why.
    void unreadable_page_message(std::string_view why);

    // Whose requests the web view hands to local_request(): every frame's
    // unless the toolkit says less (a WebView2 runtime without
    // ICoreWebView2_22), and then frames of other origins may not load.
    void set_caught_requests(CaughtRequests caught);

    // A request the web view handed to the shell: the exact local origin is
    // served from the embedded assets, every other spelling of the local
    // host gets a 500. Nothing when it does not name the local host at all
    // (only a catch-all filter on the web can hand such a request over; it
    // then goes to the network).
    std::optional<LocalResponse> local_request(std::string_view address);

    // bridge::Page ------------------------------------------------------
    std::string address() const override;
    std::string webview_label() const override { return label_; }
    WindowQueries& window() override { return port_.window(); }
    PhysicalPoint webview_position() const override { return port_.position(); }
    PhysicalSize webview_size() const override { return port_.size(); }
    void run_script(const std::string& script) override { port_.run_script(script); }

private:
    void load_as_shell(const std::string& address);
    void load_pending_retry();
    void cancel_retry();
    void show_offline_page(std::chrono::seconds next_check);
    void check_now();
    bool may_navigate(const NavigationStart& navigation, bool by_shell) const;

    App& app_;
    WebViewPort& port_;
    SessionOptions options_;
    std::string label_;
    std::string start_address_;
    std::optional<std::string> chat_origin_;  // the origin whose failed loads are retried
    LocalRequestContext local_context_;
    LocalRequestContext local_context_https_;  // Windows serves https pages over https

    std::string committed_;                  // the document shown now
    std::optional<std::string> shell_load_;  // the shell's load, until its navigation starts
    std::optional<std::string> message_source_;  // while a message is handled
    CaughtRequests caught_ = CaughtRequests::every_frame;

    // While the chat service is unreachable: the offline page is shown and
    // cheap connection checks run until one passes, which reloads.
    std::string chat_host_;
    std::uint16_t chat_port_ = 0;
    CheckSchedule check_schedule_;
    RetrySchedule retry_schedule_;  // reloads after a check passed
    std::string retry_address_;  // the load a retry waits to repeat; empty when none
    bool checking_ = false;      // a check runs
    bool check_again_ = false;   // the network came back while it ran
    bool reload_after_check_ = false;  // the load running followed a passing check
    bool offline_commit_ = false;      // the offline page's document is the next to commit
    std::chrono::seconds shown_period_{0};  // the check period the page shows
    RecoveryLimiter recoveries_;
    PermissionPrompts prompts_;
    // The last unresponsive report, while the renderer has not answered since.
    std::optional<std::chrono::steady_clock::time_point> unresponsive_since_;
    bool hang_pending_ = false;  // the toolkit said the renderer does not answer
    bool hung_reload_ = false;   // reloaded for a hang; no document committed since
    bool unknown_kind_noted_ = false;
    bridge::DropLog refusals_;
    NotificationLimiter notifications_;
    bridge::DropLog dropped_notifications_;
};

}  // namespace orvel::shell
