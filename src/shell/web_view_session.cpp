#include "shell/web_view_session.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app.h"
#include "bridge/page_call.h"
#include "bridge/page_lifecycle.h"
#include "shell/navigation_guard.h"
#include "shell/offline_page.h"
#include "shell/window_origin.h"
#include "url.h"
#include "window_spec.h"

namespace orvel::shell {
namespace {

std::string start_address_of(const WindowAddress& address, const LocalOrigin& local) {
    if (const auto* web = std::get_if<WebAddress>(&address)) return web->url.text;
    return local_origin_of(kShellProtocol, local) + "/" + std::get<LocalPage>(address).path;
}

const char* gone_text(ContentGone why) {
    switch (why) {
        case ContentGone::memory_limit: return "the web content process exceeded its memory limit";
        case ContentGone::unresponsive: return "the web content process stopped responding";
        case ContentGone::browser_process: return "the web view's browser process exited";
        case ContentGone::frame_crashed: return "the web content process of a frame exited";
        case ContentGone::crashed:
        case ContentGone::ended_by_client: break;
    }
    return "the web content process crashed";
}

// What the offline page's document counts as: no origin the shell serves or
// grants anything to.
constexpr std::string_view kOfflinePageAddress = "about:blank";

std::uint16_t port_of(const Url& url) {
    if (url.port) return *url.port;
    return url.scheme == "http" ? 80 : 443;
}

std::string bare_host(std::string host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
    return host;
}

}  // namespace

WebViewSession::WebViewSession(App& app, const WindowSpec& spec, WebViewPort& port, SessionOptions options)
    : app_(app),
      port_(port),
      options_(std::move(options)),
      label_(spec.label),
      start_address_(start_address_of(spec.url, options_.local)),
      local_context_{*app.assets, app.config.security, local_origin_of(kShellProtocol, options_.local),
                     window_origin(spec.url, options_.local)},
      local_context_https_{*app.assets, app.config.security, local_origin_of(kShellProtocol, options_.local, true),
                           window_origin(spec.url, options_.local)},
      prompts_([this](const PermissionPrompt& prompt) { port_.show_permission_prompt(prompt); }),
      refusals_([this](std::string_view line) { port_.note(line); }, std::chrono::steady_clock::now,
                "%llu more cancelled navigations were not logged"),
      dropped_notifications_([this](std::string_view line) { port_.note(line); }, options_.clock,
                             "%llu more dropped notifications were not logged") {
    // Only the chat service's own pages are loaded again when unreachable.
    if (const auto* web = std::get_if<WebAddress>(&spec.url)) {
        chat_origin_ = web->url.origin();
        chat_host_ = bare_host(web->url.host);
        chat_port_ = port_of(web->url);
    }
    bridge::page_opened(app_, *this);
}

WebViewSession::~WebViewSession() { bridge::page_closed(app_, *this); }

void WebViewSession::load_as_shell(const std::string& address) {
    offline_commit_ = false;
    shell_load_ = address;
    port_.load(address);
}

bool WebViewSession::may_navigate(const NavigationStart& navigation, bool by_shell) const {
    if (navigation.frame == NavigationStart::Frame::child)
        return may_navigate_child_frame(committed_, navigation.target, options_.local, caught_);
    return may_navigate_top_frame({committed_, navigation.target, by_shell}, options_.local, options_.test_entry);
}

bool WebViewSession::navigation_starting(const NavigationStart& navigation) {
    bool by_shell = false;
    // The offline page's own load, where the toolkit asks about it (by the
    // failed address, or as about:blank): the shell's doing.
    if (navigation.frame != NavigationStart::Frame::child && offline_commit_ && !retry_address_.empty() &&
        (navigation.target == retry_address_ || navigation.target == kOfflinePageAddress))
        return true;
    if (navigation.frame != NavigationStart::Frame::child) offline_commit_ = false;
    if (navigation.frame != NavigationStart::Frame::child && shell_load_) {
        // The shell's load is the next top-frame navigation; a redirect of
        // it is the server's doing, not the shell's.
        by_shell = !navigation.redirect && *shell_load_ == navigation.target;
        shell_load_.reset();
    }
    if (!may_navigate(navigation, by_shell)) {
        const bool child = navigation.frame == NavigationStart::Frame::child;
        refusals_.write(!child ? "a page that is not local may not open the local origin; navigation cancelled"
                        : may_navigate_child_frame(committed_, navigation.target, options_.local)
                            ? "this runtime hands the shell no requests of a frame of another origin than the "
                              "page's; navigation cancelled"
                            : "a frame of a page that is not local may not load the local origin; navigation cancelled");
        return false;
    }
    // The page went elsewhere, or its "Try again" loads the address now: a
    // waiting check would load it once more.
    if (navigation.frame != NavigationStart::Frame::child && !by_shell && !retry_address_.empty()) {
        reload_after_check_ = false;
        cancel_retry();
    }
    return true;
}

void WebViewSession::set_caught_requests(CaughtRequests caught) {
    if (caught == caught_) return;
    caught_ = caught;
    if (caught == CaughtRequests::top_origin_frames)
        port_.note("this runtime hands the shell only the requests of the page's own origin: frames of other origins "
                   "will not load, and what service and shared workers request the shell does not see");
}

void WebViewSession::document_committed(std::string_view address) {
    // A renderer that commits a document answers.
    responsiveness_changed(true);
    // Until now the calls still came from the document that was there before.
    // The offline page is no document of the address it stands in for.
    committed_ = offline_commit_ ? std::string(kOfflinePageAddress) : std::string(address);
    offline_commit_ = false;
    bridge::document_committed(app_, *this);
}

void WebViewSession::load_failed(std::string_view address, LoadFailure failure, std::string_view detail) {
    if (!retries(failure) || !chat_origin_ || origin_of_address(address) != chat_origin_) return;
    // A load after a passing check failed too: the service takes connections
    // but does not serve the page, so reloads back off.
    const auto delay = reload_after_check_ ? std::max(CheckSchedule::kQuick, retry_schedule_.next_delay())
                                           : check_schedule_.next_delay();
    reload_after_check_ = false;
    port_.note("the chat service could not be reached (" + std::string(detail) + "); checking again in " +
               std::to_string(delay.count()) + " s");
    retry_address_ = address;
    show_offline_page(delay);
    port_.start_timer(SessionTimer::load_retry, delay);
}

void WebViewSession::show_offline_page(std::chrono::seconds next_check) {
    shown_period_ = check_schedule_.period();
    const std::string html = offline_page_html({chat_host_, retry_address_, next_check, shown_period_});
    offline_commit_ = true;
    port_.show_offline_page(retry_address_, html);
}

void WebViewSession::load_succeeded() {
    // The offline page's own load succeeds while a check waits; only a real
    // success starts the schedules over.
    if (!retry_address_.empty()) return;
    check_schedule_.reset();
    retry_schedule_.reset();
    reload_after_check_ = false;
}

bool WebViewSession::new_window_requested(std::string_view) { return false; }

std::string WebViewSession::chat_host() const { return chat_origin_ ? host_of(*chat_origin_) : std::string(); }

bool WebViewSession::on_chat_host(std::string_view address) const {
    const std::string host = chat_host();
    return !host.empty() && host_of(address) == host;
}

void WebViewSession::unreadable_page_message(std::string_view why) {
    app_.drop_log.write("orvel bridge: dropped a page message: " + std::string(why));
}

void WebViewSession::network_available() {
    if (retry_address_.empty()) return;
    port_.note("the network is available again; checking the chat service now");
    port_.cancel_timer(SessionTimer::load_retry);
    if (checking_) {
        check_again_ = true;  // the check running may have started too early
        return;
    }
    check_now();
}

void WebViewSession::check_now() {
    checking_ = true;
    check_again_ = false;
    port_.check_connection(chat_host_, chat_port_);
}

void WebViewSession::connection_checked(bool reachable) {
    checking_ = false;
    if (retry_address_.empty()) return;  // a load went ahead meanwhile
    if (reachable) {
        port_.note("the chat service answers again; loading the page");
        load_pending_retry();
        reload_after_check_ = true;
        return;
    }
    if (check_again_) {
        check_now();
        return;
    }
    const auto delay = check_schedule_.next_delay();
    // Past the quick checks the page's countdown would run ahead.
    if (check_schedule_.period() != shown_period_) show_offline_page(delay);
    port_.start_timer(SessionTimer::load_retry, delay);
}

void WebViewSession::timer_fired(SessionTimer timer) {
    if (timer == SessionTimer::load_retry && !retry_address_.empty() && !checking_) check_now();
    if (timer == SessionTimer::hung_renderer) {
        unresponsive_since_.reset();
        hang_pending_ = false;
        content_gone(ContentGone::unresponsive);
    }
}

void WebViewSession::process_failed(ProcessFailure failure) {
    switch (failure) {
        case ProcessFailure::renderer_exited: content_gone(ContentGone::crashed); break;
        case ProcessFailure::renderer_unresponsive: unresponsive_reported(); break;
        case ProcessFailure::browser_exited: content_gone(ContentGone::browser_process); break;
        case ProcessFailure::frame_renderer_exited: content_gone(ContentGone::frame_crashed); break;
        case ProcessFailure::other: break;
    }
}

void WebViewSession::unresponsive_reported() {
    const auto now = options_.clock();
    // Two reports further apart than the runtime repeats them are not one
    // hang; one report after a reload for a hang is that hang going on.
    if (hung_reload_ || (unresponsive_since_ && now - *unresponsive_since_ <= kHungLimit)) {
        unresponsive_since_.reset();
        content_gone(ContentGone::unresponsive);
        return;
    }
    unresponsive_since_ = now;
}

void WebViewSession::responsiveness_changed(bool responsive) {
    unresponsive_since_.reset();
    if (responsive) {
        if (hang_pending_) port_.note("the web content process answers again");
        hang_pending_ = false;
        hung_reload_ = false;
        port_.cancel_timer(SessionTimer::hung_renderer);
    } else {
        hang_pending_ = true;
        port_.note("the web content process does not answer; it is reloaded if it still does not in " +
                   std::to_string(kHungLimit.count()) + " s");
        port_.start_timer(SessionTimer::hung_renderer, kHungLimit);
    }
}

void WebViewSession::load_pending_retry() {
    std::string address = std::move(retry_address_);
    cancel_retry();
    if (!address.empty()) load_as_shell(address);
}

void WebViewSession::cancel_retry() {
    retry_address_.clear();
    check_again_ = false;
    port_.cancel_timer(SessionTimer::load_retry);
}

void WebViewSession::content_gone(ContentGone why) {
    if (why == ContentGone::ended_by_client) return;
    // A reload the hung renderer never committed: only a new web view helps.
    const bool still_hung = why == ContentGone::unresponsive && hung_reload_;
    hung_reload_ = false;
    if (!recoveries_.allow(options_.clock())) {
        port_.note(std::string(gone_text(why)) + " again; " + std::to_string(RecoveryLimiter::kMaxRecoveries) +
                   " recoveries in the last 60 s, so the window is left as it is");
        return;
    }
    port_.note(std::string(gone_text(why)) +
               (still_hung ? " after a reload; making the web view anew" : "; reloading the page"));
    // The bridge key and the admission rules belong to the session, not to
    // a process, so the reloaded page is admitted as before.
    if (why == ContentGone::browser_process || still_hung) {
        const std::string address = committed_.empty() ? start_address_ : committed_;
        shell_load_ = address;
        port_.rebuild(address);
    } else if (committed_.empty()) {
        load_as_shell(start_address_);
    } else {
        port_.reload();
        hung_reload_ = why == ContentGone::unresponsive;
    }
}

void WebViewSession::permission_requested(Permission permission, std::optional<std::string_view> requester,
                                          PermissionAnswer answer) {
    if (permission == Permission::unknown && !std::exchange(unknown_kind_noted_, true))
        port_.note("a page asked for a permission this shell does not know; it was refused (noted once a run)");
    switch (permission_verdict(permission, {committed_, requester}, chat_origin_)) {
        case PermissionVerdict::grant: answer(true); return;
        case PermissionVerdict::deny: answer(false); return;
        case PermissionVerdict::ask_user: break;
    }
    prompts_.ask(*chat_origin_, permission, std::move(answer));
}

WebViewSession::PermissionState WebViewSession::permission_state(Permission permission,
                                                                 std::optional<std::string_view> requester) const {
    switch (permission_verdict(permission, {committed_, requester}, chat_origin_)) {
        case PermissionVerdict::grant: return PermissionState::granted;
        case PermissionVerdict::deny: return PermissionState::denied;
        case PermissionVerdict::ask_user: break;
    }
    const auto answer = prompts_.known(*chat_origin_, permission);
    if (!answer) return PermissionState::prompt;
    return *answer ? PermissionState::granted : PermissionState::denied;
}

std::vector<std::string> WebViewSession::notifying_origins() const {
    if (!chat_origin_) return {};
    return {*chat_origin_};
}

bool WebViewSession::notification_may_show() {
    const std::string origin = origin_of_address(committed_).value_or(committed_);
    if (notifications_.allow(origin, options_.clock())) return true;
    dropped_notifications_.write("a notification of " + origin + " was dropped: more than " +
                                 std::to_string(NotificationLimiter::kBurst) + " at once, or " +
                                 std::to_string(std::chrono::seconds(1) / NotificationLimiter::kInterval) +
                                 " a second");
    return false;
}

void WebViewSession::file_drop(const FileDropEvent& drop) { app_.window_events.emit(WindowEvent{label_, drop}); }

std::optional<std::string> WebViewSession::page_message(std::string_view text, std::optional<std::string_view> source) {
    struct SourceScope {
        std::optional<std::string>& held;
        ~SourceScope() { held.reset(); }
    } scope{message_source_};
    if (source) message_source_ = std::string(*source);
    auto answer = bridge::handle_page_message(app_, *this, text);
    if (!answer) return std::nullopt;
    return bridge::answer_text(*answer);
}

std::optional<LocalResponse> WebViewSession::local_request(std::string_view address) {
    switch (reach_of(address, options_.local)) {
        case LocalReach::Exact:
            // An https page reaches the local origin over https.
            return answer_local_request(address.starts_with("https:") ? local_context_https_ : local_context_,
                                        address);
        case LocalReach::OtherForm: break;
        case LocalReach::Elsewhere:
            // A web address a wildcard caught by its prefix goes on to the
            // network; the shell's own scheme has no one else to answer it.
            if (options_.local.form == LocalOrigin::Form::LocalhostHost) return std::nullopt;
            break;
    }
    // Another origin, which a program on loopback could serve: answered
    // here, never fetched.
    return local_error_response(local_context_, "not the local origin: " + std::string(address));
}

std::string WebViewSession::address() const { return message_source_ ? *message_source_ : committed_; }

}  // namespace orvel::shell
