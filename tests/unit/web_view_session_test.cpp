// One web view's decisions, driven the way both platforms' web views drive
// them, through a port that records what the session asked of its toolkit.
// The Windows spelling of the local origin is tested here too, so every
// decision the Windows build makes runs on Linux.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "app.h"
#include "bridge/event_hub.h"
#include "fixture_app.h"
#include "fixture_page.h"
#include "shell/web_view_session.h"
#include "window_spec.h"

namespace orvel::shell {
namespace {

constexpr const char* kKey = "rT0(Xb.Wq[8/Zk@e!4}m";
constexpr const char* kChat = "https://chat.orvel.com/chat";
const LocalOrigin kLinux{LocalOrigin::Form::CustomScheme};
const LocalOrigin kWindows{LocalOrigin::Form::LocalhostHost};

std::shared_ptr<App> make_app() { return make_headless_app(kKey); }

WindowSpec chat_window() {
    WindowSpec spec;
    spec.url = WebAddress{parse_url(kChat).value()};
    return spec;
}

WindowSpec local_window() {
    WindowSpec spec;
    spec.url = LocalPage{"index.html"};
    return spec;
}

// What the session asked of the toolkit, in order, as short lines.
class RecordingPort final : public WebViewPort {
public:
    std::vector<std::string> calls;
    std::vector<std::string> notes;
    std::vector<std::string> scripts;
    std::map<SessionTimer, std::chrono::milliseconds> timers;
    std::vector<PermissionPrompt> prompts;
    bridge::FixtureWindow window_;

    void load(const std::string& address) override { calls.push_back("load " + address); }
    void reload() override { calls.push_back("reload"); }
    void rebuild(const std::string& address) override { calls.push_back("rebuild " + address); }
    void run_script(const std::string& script) override { scripts.push_back(script); }
    void start_timer(SessionTimer timer, std::chrono::milliseconds delay) override { timers[timer] = delay; }
    void cancel_timer(SessionTimer timer) override { timers.erase(timer); }
    void note(std::string_view line) override { notes.emplace_back(line); }
    void show_offline_page(const std::string& address, const std::string& html) override {
        calls.push_back("offline " + address);
        pages.push_back(html);
    }
    void check_connection(const std::string& host, std::uint16_t port) override {
        calls.push_back("check " + host + ":" + std::to_string(port));
    }
    std::vector<std::string> pages;
    void show_permission_prompt(const PermissionPrompt& prompt) override { prompts.push_back(prompt); }
    WindowQueries& window() override { return window_; }
    PhysicalPoint position() const override { return {0, 30}; }
    PhysicalSize size() const override { return {1200, 770}; }
};

class WebViewSessionTest : public ::testing::Test {
protected:
    std::shared_ptr<App> app = make_app();
    RecordingPort port;

    std::string call(WebViewSession& session, const std::string& cmd, const Json& args = nullptr,
                     std::optional<std::string_view> source = std::nullopt) {
        const std::string text = Json{{"id", 1}, {"cmd", cmd}, {"args", args}, {"key", kKey}}.dump();
        return session.page_message(text, source).value_or("dropped");
    }
};

TEST_F(WebViewSessionTest, StartsWhereTheWindowSaysInThePlatformsSpelling) {
    EXPECT_EQ(WebViewSession(*app, chat_window(), port, {kLinux}).start_address(), kChat);
    EXPECT_EQ(WebViewSession(*app, local_window(), port, {kLinux}).start_address(), "orvel://localhost/index.html");
    EXPECT_EQ(WebViewSession(*app, local_window(), port, {kWindows}).start_address(), "http://orvel.localhost/index.html");
}

// Each case: the document shown, whether the shell just asked for the
// target, and the navigation the web view reports.
TEST_F(WebViewSessionTest, GuardsTheTopFrameAndChildFrames) {
    using Frame = NavigationStart::Frame;
    struct Case {
        const LocalOrigin& local;
        const char* shown;
        const char* shell_load;  // nullptr: the shell asked for nothing
        NavigationStart navigation;
        bool test_entry;
        bool allowed;
    };
    const Case cases[] = {
        // The shell's own load, from nothing, even into the local origin.
        {kLinux, "", "orvel://localhost/index.html", {"orvel://localhost/index.html"}, false, true},
        {kWindows, "", "http://orvel.localhost/index.html", {"http://orvel.localhost/index.html"}, false, true},
        // ... but not a server's redirect of it, nor another address.
        {kWindows, kChat, kChat, {"http://orvel.localhost/", Frame::top, true}, false, false},
        {kLinux, kChat, kChat, {"orvel://localhost/"}, false, false},
        // The chat page going into the local host, in any spelling.
        {kLinux, kChat, nullptr, {"orvel://localhost/index.html"}, false, false},
        {kLinux, kChat, nullptr, {"orvel://localhost:8080/"}, false, false},
        {kWindows, kChat, nullptr, {"https://x@orvel.localhost/"}, false, false},
        {kWindows, kChat, nullptr, {"http://orvel.localhost./"}, false, false},
        // Frames of the chat page: never the local host, not even with the
        // test build's way in, which opens the top frame only.
        {kWindows, kChat, nullptr, {"http://orvel.localhost/index.html", Frame::child}, true, false},
        {kLinux, kChat, nullptr, {"orvel://localhost/t.html?orvel-test-entry=1", Frame::child}, true, false},
        {kLinux, kChat, nullptr, {"orvel://localhost/t.html?orvel-test-entry=1", Frame::top}, true, true},
        // A toolkit that cannot tell frames apart gets the top frame's rules.
        {kLinux, kChat, nullptr, {"orvel://localhost/", Frame::either}, false, false},
        // Local documents frame and move freely; anyone may go elsewhere.
        {kWindows, "http://orvel.localhost/a", nullptr, {"http://orvel.localhost/b", Frame::child}, false, true},
        {kLinux, "orvel://localhost/a", nullptr, {"orvel://localhost/b"}, false, true},
        {kLinux, kChat, nullptr, {"https://chat.orvel.com/other", Frame::child}, false, true},
        {kWindows, kChat, nullptr, {"https://example.com/"}, false, true},
    };
    for (const Case& c : cases) {
        const bool local_start = c.shell_load && std::string_view(c.shell_load) != kChat;
        WebViewSession session(*app, local_start ? local_window() : chat_window(), port, {c.local, c.test_entry});
        session.document_committed(c.shown);
        if (c.shell_load) {
            ASSERT_EQ(session.start_address(), c.shell_load);
            session.load_start_address();
        }
        EXPECT_EQ(session.navigation_starting(c.navigation), c.allowed) << c.shown << " -> " << c.navigation.target;
    }
    // A refusal leaves a line.
    EXPECT_NE(port.notes.at(0).find("navigation cancelled"), std::string::npos);
}

// A web view that hands over only the requests of the top frame's origin (a
// WebView2 runtime without ICoreWebView2_22) lets no frame of another origin
// load, whose requests to the local host would go to the network.
TEST_F(WebViewSessionTest, FramesOfOtherOriginsLoadOnlyWhereTheirRequestsAreCaught) {
    using Frame = NavigationStart::Frame;
    WebViewSession session(*app, chat_window(), port, {kWindows});
    session.document_committed(kChat);
    EXPECT_TRUE(session.navigation_starting({"https://elsewhere.example/", Frame::child}));

    // Told once, for the people who run the client.
    session.set_caught_requests(CaughtRequests::top_origin_frames);
    session.set_caught_requests(CaughtRequests::top_origin_frames);
    ASSERT_EQ(port.notes.size(), 1u);
    EXPECT_NE(port.notes[0].find("workers"), std::string::npos) << port.notes[0];
    EXPECT_FALSE(session.navigation_starting({"https://elsewhere.example/", Frame::child}));
    ASSERT_EQ(port.notes.size(), 2u);
    EXPECT_NE(port.notes[1].find("a frame of another origin"), std::string::npos) << port.notes[1];
    EXPECT_TRUE(session.navigation_starting({"https://chat.orvel.com/embed", Frame::child}));
    // The top frame is not held back, and the rule follows the document shown.
    EXPECT_TRUE(session.navigation_starting({"https://elsewhere.example/", Frame::top}));
    session.document_committed("https://elsewhere.example/");
    EXPECT_TRUE(session.navigation_starting({"https://elsewhere.example/frame", Frame::child}));
    EXPECT_FALSE(session.navigation_starting({kChat, Frame::child}));
}

TEST_F(WebViewSessionTest, TheShellsMarkIsSpentByTheNextTopFrameNavigation) {
    WebViewSession session(*app, local_window(), port, {kLinux});
    session.document_committed(kChat);
    session.load_start_address();
    ASSERT_EQ(port.calls, std::vector<std::string>{"load orvel://localhost/index.html"});
    // The page's own navigation got in first: the shell's mark is gone.
    EXPECT_TRUE(session.navigation_starting({"https://chat.orvel.com/elsewhere"}));
    EXPECT_FALSE(session.navigation_starting({"orvel://localhost/index.html"}));
}

TEST_F(WebViewSessionTest, EveryOtherSpellingOfTheLocalHostGetsTheSame500) {
    struct Case {
        const LocalOrigin& local;
        const char* address;
        int status;  // 0: not the shell's to answer
    };
    const Case cases[] = {
        {kLinux, "orvel://localhost/", 200},
        {kLinux, "orvel://localhost:8080/", 500},
        {kLinux, "orvel://u@localhost/", 500},
        {kLinux, "orvel://other/", 500},
        {kLinux, "orvel:", 500},
        {kWindows, "http://orvel.localhost/", 200},
        {kWindows, "https://orvel.localhost/index.html", 200},
        {kWindows, "http://orvel.localhost:8080/", 500},
        {kWindows, "https://x@orvel.localhost/", 500},
        {kWindows, "http://orvel.localhost./", 500},
        {kWindows, "http://orvel.localhost.example.com/", 0},
    };
    for (const Case& c : cases) {
        WebViewSession session(*app, chat_window(), port, {c.local});
        auto answer = session.local_request(c.address);
        if (c.status == 0) {
            EXPECT_FALSE(answer) << c.address;
            continue;
        }
        ASSERT_TRUE(answer) << c.address;
        EXPECT_EQ(answer->status, c.status) << c.address;
        if (c.status == 500) {
            EXPECT_EQ(std::string(answer->body.begin(), answer->body.end()), "not the local origin: " + std::string(c.address));
        }
        // Every answer names the window's origin, the chat service.
        EXPECT_EQ(answer->header("Access-Control-Allow-Origin").value_or(""), "https://chat.orvel.com") << c.address;
    }
}

TEST_F(WebViewSessionTest, UnreachableChatShowsTheOfflinePageAndReloadsOnlyOnceACheckPasses) {
    WebViewSession session(*app, chat_window(), port, {kWindows});
    using std::chrono::seconds;
    const std::string load = std::string("load ") + kChat, check = "check chat.orvel.com:443";
    // Not the chat service, or a failure that trying again cannot cure.
    session.load_failed("https://example.com/", LoadFailure::network, "refused");
    session.load_failed(kChat, LoadFailure::certificate, "untrusted");
    session.load_failed(kChat, LoadFailure::cancelled, "stopped");
    EXPECT_TRUE(port.timers.empty());
    EXPECT_TRUE(port.calls.empty());

    session.load_failed(kChat, LoadFailure::network, "refused");
    EXPECT_EQ(port.calls, std::vector<std::string>{std::string("offline ") + kChat});
    EXPECT_EQ(port.timers.at(SessionTimer::load_retry), seconds(3));
    // The offline page's own load is the shell's, and its document holds
    // nothing of the chat service's: no calls, no permissions.
    EXPECT_TRUE(session.navigation_starting({kChat}));
    session.document_committed(kChat);
    session.load_succeeded();
    EXPECT_EQ(session.address(), "about:blank");
    EXPECT_EQ(session.permission_state(Permission::notifications, std::nullopt),
              WebViewSession::PermissionState::denied);
    EXPECT_NE(call(session, "plugin:app|version").find("not allowed"), std::string::npos);

    // A check that fails only waits for the next one; one that passes reloads.
    session.timer_fired(SessionTimer::load_retry);
    EXPECT_EQ(port.calls.back(), check);
    session.connection_checked(false);
    EXPECT_EQ(port.timers.at(SessionTimer::load_retry), seconds(3));
    EXPECT_EQ(port.calls.size(), 2u);
    session.timer_fired(SessionTimer::load_retry);
    session.connection_checked(true);
    EXPECT_EQ(port.calls.back(), load);
    EXPECT_TRUE(session.navigation_starting({kChat}));

    // The service takes connections but does not serve the page: reloads
    // after passing checks back off (3, then 4, 8 ... s).
    for (int expected : {3, 4, 8}) {
        session.load_failed(kChat, LoadFailure::tls_handshake, "reset");
        EXPECT_EQ(port.timers.at(SessionTimer::load_retry), seconds(expected));
        session.timer_fired(SessionTimer::load_retry);
        session.connection_checked(true);
        EXPECT_TRUE(session.navigation_starting({kChat}));
    }
    // A real success starts both schedules over.
    session.document_committed(kChat);
    session.load_succeeded();
    session.load_failed(kChat, LoadFailure::network, "refused");
    EXPECT_EQ(port.timers.at(SessionTimer::load_retry), seconds(3));

    // The network comes back: a check at once, not after the wait; while a
    // check runs, another right after a failing answer.
    port.calls.clear();
    session.network_available();
    EXPECT_EQ(port.calls, std::vector<std::string>{check});
    EXPECT_TRUE(port.timers.empty());
    session.network_available();
    session.connection_checked(false);
    EXPECT_EQ(port.calls, (std::vector<std::string>{check, check}));
    session.connection_checked(false);
    EXPECT_EQ(port.timers.at(SessionTimer::load_retry), seconds(3));

    // "Try again", or the page going elsewhere, loads now: a late check
    // answer loads nothing more.
    session.document_committed(kChat);  // the offline page
    EXPECT_TRUE(session.navigation_starting({kChat}));
    EXPECT_TRUE(port.timers.empty());
    session.timer_fired(SessionTimer::load_retry);
    session.connection_checked(true);
    EXPECT_EQ(port.calls.size(), 2u);
    EXPECT_NE(port.notes.front().find("checking again in 3 s"), std::string::npos) << port.notes.front();
}

TEST_F(WebViewSessionTest, LongOutagesAreCheckedLessOftenAndThePageSaysSo) {
    WebViewSession session(*app, chat_window(), port, {kLinux});
    session.load_failed(kChat, LoadFailure::network, "refused");
    for (unsigned i = 2; i < CheckSchedule::kQuickChecks; ++i) {
        session.timer_fired(SessionTimer::load_retry);
        session.connection_checked(false);
    }
    EXPECT_EQ(port.timers.at(SessionTimer::load_retry), CheckSchedule::kQuick);
    EXPECT_EQ(port.pages.size(), 1u);
    session.timer_fired(SessionTimer::load_retry);
    session.connection_checked(false);
    EXPECT_EQ(port.timers.at(SessionTimer::load_retry), CheckSchedule::kQuick);
    ASSERT_EQ(port.pages.size(), 2u) << "shown again with the new period";
    EXPECT_NE(port.pages.back().find("data-every=\"15\""), std::string::npos);
    session.timer_fired(SessionTimer::load_retry);
    session.connection_checked(false);
    EXPECT_EQ(port.timers.at(SessionTimer::load_retry), CheckSchedule::kSlow);
    EXPECT_EQ(port.pages.size(), 2u);
}

TEST_F(WebViewSessionTest, HealsADeadRendererAFewTimesAMinute) {
    WebViewSession session(*app, chat_window(), port, {kWindows});
    // Before any document: the start address, as the shell's own load.
    session.content_gone(ContentGone::crashed);
    EXPECT_EQ(port.calls, std::vector<std::string>{std::string("load ") + kChat});
    session.document_committed("https://chat.orvel.com/chat#room");
    session.content_gone(ContentGone::ended_by_client);  // asked for: not counted
    session.content_gone(ContentGone::memory_limit);
    session.content_gone(ContentGone::browser_process);
    session.content_gone(ContentGone::crashed);
    EXPECT_EQ(port.calls, (std::vector<std::string>{std::string("load ") + kChat, "reload",
                                                    "rebuild https://chat.orvel.com/chat#room"}));
    EXPECT_NE(port.notes.back().find("so the window is left as it is"), std::string::npos) << port.notes.back();
    // The rebuilt web view's first navigation is the shell's own.
    EXPECT_TRUE(session.navigation_starting({"https://chat.orvel.com/chat#room"}));
}

TEST_F(WebViewSessionTest, ReloadsARendererThatStaysUnresponsive) {
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    SessionOptions options{kWindows};
    options.clock = [&now] { return now; };
    WebViewSession session(*app, chat_window(), port, options);
    session.document_committed(kChat);

    // The runtime's reports: one alone is no hang, nor are two far apart.
    session.unresponsive_reported();
    now += std::chrono::seconds(31);
    session.unresponsive_reported();
    EXPECT_TRUE(port.calls.empty());
    now += std::chrono::seconds(15);
    session.unresponsive_reported();
    EXPECT_EQ(port.calls, std::vector<std::string>{"reload"});

    // The toolkit's property: a hang that ends in time reloads nothing.
    session.responsiveness_changed(false);
    EXPECT_EQ(port.timers.at(SessionTimer::hung_renderer), WebViewSession::kHungLimit);
    session.responsiveness_changed(true);
    EXPECT_FALSE(port.timers.count(SessionTimer::hung_renderer));
    session.responsiveness_changed(false);
    session.timer_fired(SessionTimer::hung_renderer);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"reload", "reload"}));
    EXPECT_NE(port.notes.back().find("stopped responding"), std::string::npos) << port.notes.back();

    // Hangs and crashes share one limit.
    session.content_gone(ContentGone::crashed);
    session.unresponsive_reported();
    session.unresponsive_reported();
    EXPECT_EQ(port.calls.size(), 3u);
    EXPECT_NE(port.notes.back().find("left as it is"), std::string::npos) << port.notes.back();
}

// WebView2 reports a hang every 15 s or so while input waits; a reload the
// hung renderer never commits leaves only a new web view. A frame's own
// process exit leaves error pages in those frames: the page is reloaded.
TEST_F(WebViewSessionTest, AHangThatOutlastsItsReloadMakesTheWebViewAnew) {
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    SessionOptions options{kWindows};
    options.clock = [&now] { return now; };
    WebViewSession session(*app, chat_window(), port, options);
    session.document_committed(kChat);
    for (int report = 0; report < 3; ++report) {
        session.unresponsive_reported();
        now += std::chrono::seconds(15);
    }
    EXPECT_EQ(port.calls, (std::vector<std::string>{"reload", std::string("rebuild ") + kChat}));
    EXPECT_NE(port.notes.back().find("after a reload; making the web view anew"), std::string::npos)
        << port.notes.back();
    // The new web view's document commits: its next hang starts over.
    EXPECT_TRUE(session.navigation_starting({kChat}));
    session.document_committed(kChat);
    session.unresponsive_reported();
    EXPECT_EQ(port.calls.size(), 2u);

    // A reload that commits ends the hang; a frame's exit reloads, under the
    // same limit (three in 60 s: the reload and the rebuild were two).
    now += std::chrono::seconds(61);
    port.calls.clear();
    session.unresponsive_reported();
    session.document_committed(kChat);
    session.unresponsive_reported();
    EXPECT_TRUE(port.calls.empty());
    session.content_gone(ContentGone::frame_crashed);
    EXPECT_EQ(port.calls, std::vector<std::string>{"reload"});
    EXPECT_NE(port.notes.back().find("of a frame exited; reloading"), std::string::npos) << port.notes.back();
}

// Kinds the shell does not know are refused, and said once a run; the local
// and loopback networks are nobody's, the chat page's included.
TEST_F(WebViewSessionTest, NewerPermissionKindsAreRefused) {
    WebViewSession session(*app, chat_window(), port, {kWindows});
    session.document_committed(kChat);
    std::vector<bool> answers;
    for (Permission p : {Permission::local_network, Permission::loopback_network, Permission::unknown,
                         Permission::unknown, Permission::persistent_storage})
        session.permission_requested(p, "https://chat.orvel.com", [&](bool g) { answers.push_back(g); });
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false, true}));
    ASSERT_EQ(port.notes.size(), 1u);
    EXPECT_NE(port.notes[0].find("does not know"), std::string::npos) << port.notes[0];
    EXPECT_TRUE(port.prompts.empty());
}

TEST(StandingGrants, TheChatOriginMayNotifyAndKeepItsStorage) {
    const auto grants = standing_grants(std::string("https://chat.orvel.com"));
    ASSERT_EQ(grants.size(), 2u);
    EXPECT_EQ(grants[0].permission, Permission::notifications);
    EXPECT_EQ(grants[1].permission, Permission::persistent_storage);
    EXPECT_EQ(grants[1].origin, "https://chat.orvel.com");
    EXPECT_TRUE(standing_grants(std::nullopt).empty());
}

TEST(StandingGrants, EverySavedStateButAStandingGrantIsStray) {
    const std::optional<std::string> chat = "https://chat.orvel.com";
    struct Case {
        Permission permission;
        const char* origin;
        std::optional<std::string> chat_origin;
        bool stray;
    } cases[] = {
        {Permission::notifications, "https://chat.orvel.com", chat, false},
        {Permission::persistent_storage, "https://chat.orvel.com/", chat, false},  // the store's own spelling
        {Permission::notifications, "https://chat.orvel.com:443", chat, false},
        {Permission::camera, "https://chat.orvel.com", chat, true},  // asked once a run, never kept
        {Permission::notifications, "https://chat.orvel.com:8443", chat, true},
        {Permission::notifications, "http://chat.orvel.com", chat, true},
        {Permission::notifications, "https://evil.example", chat, true},
        {Permission::autoplay, "https://evil.example", chat, true},
        {Permission::unknown, "https://chat.orvel.com", chat, true},
        {Permission::notifications, "not an origin", chat, true},
        {Permission::notifications, "https://chat.orvel.com", std::nullopt, true},  // a local window
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_stray_saved_permission(c.permission, c.origin, c.chat_origin), c.stray)
            << c.origin << " permission " << static_cast<int>(c.permission);
}

TEST_F(WebViewSessionTest, DropsReachTheListeningPageThroughTheWindowEventHub) {
    WebViewSession session(*app, local_window(), port, {kLinux});
    session.document_committed("orvel://localhost/index.html");
    ASSERT_NE(call(session, "plugin:event|listen", {{"event", std::string(bridge::kDragDropEvent)}, {"handler", 9}})
                  .find("\"ok\":true"),
              std::string::npos);
    session.file_drop({FileDropEvent::Kind::Drop, {"/home/u/a.txt"}, {5, 6}});
    ASSERT_EQ(port.scripts.size(), 1u);
    EXPECT_NE(port.scripts[0].find("\"paths\":[\"/home/u/a.txt\"],\"position\":{\"x\":5,\"y\":6}"), std::string::npos)
        << port.scripts[0];

    // The next document inherits no listener.
    session.document_committed(kChat);
    session.file_drop({FileDropEvent::Kind::Drop, {"/home/u/b.txt"}, {5, 6}});
    EXPECT_EQ(port.scripts.size(), 1u);
}

TEST_F(WebViewSessionTest, CallsAreJudgedByTheSendersAddress) {
    // The application's access record knows this build's local origin.
    WebViewSession session(*app, local_window(), port);
    session.document_committed(kChat);
    EXPECT_NE(call(session, "plugin:app|version").find("not allowed by ACL"), std::string::npos);
    session.document_committed(bridge::kLocalPage);
    EXPECT_EQ(call(session, "plugin:app|version"), R"({"id":1,"ok":true,"value":"1.0.0"})");
    // The runtime names the sender: a message from the chat page that
    // arrives after a local page committed is still the chat page's.
    EXPECT_NE(call(session, "plugin:app|version", nullptr, std::string_view(kChat)).find("not allowed by ACL"),
              std::string::npos);
    EXPECT_EQ(session.address(), bridge::kLocalPage);
    EXPECT_EQ(call(session, "plugin:webview|webview_position"), R"({"id":1,"ok":true,"value":{"x":0,"y":30}})");
}

// Each case: the document shown, the frame asking when the toolkit names
// it, what it asks for, and the answer before any prompt.
TEST_F(WebViewSessionTest, OnlyTheChatPageGetsPermissionsAndDevicesAreTheUsers) {
    enum Outcome { granted, denied, prompt };
    struct Case {
        const char* shown;
        std::optional<std::string_view> requester;
        Permission permission;
        Outcome outcome;
    };
    const std::string local_page = "orvel://localhost/index.html";
    const Case cases[] = {
        {kChat, std::nullopt, Permission::notifications, granted},
        {kChat, "https://chat.orvel.com", Permission::notifications, granted},
        {kChat, std::nullopt, Permission::persistent_storage, granted},
        {kChat, std::nullopt, Permission::microphone, prompt},
        {kChat, "https://chat.orvel.com/chat", Permission::camera, prompt},
        {kChat, std::nullopt, Permission::microphone_and_camera, prompt},
        {kChat, std::nullopt, Permission::other, denied},
        // A frame of another origin, even on the chat page.
        {kChat, "https://elsewhere.example", Permission::notifications, denied},
        {kChat, "https://elsewhere.example", Permission::microphone, denied},
        // The same host on another scheme or port, or with user info, is
        // not the window's origin.
        {"http://chat.orvel.com/chat", std::nullopt, Permission::notifications, denied},
        {"https://chat.orvel.com:8443/chat", std::nullopt, Permission::microphone, denied},
        {"https://x@chat.orvel.com.evil.example/chat", std::nullopt, Permission::notifications, denied},
        // Local pages and other sites get nothing.
        {local_page.c_str(), std::nullopt, Permission::notifications, denied},
        {local_page.c_str(), std::nullopt, Permission::microphone, denied},
        {"https://elsewhere.example/", std::nullopt, Permission::persistent_storage, denied},
        {"", std::nullopt, Permission::notifications, denied},
        // Autoplay is allowed everywhere, as the shell's setting says.
        {local_page.c_str(), std::nullopt, Permission::autoplay, granted},
    };
    for (const Case& c : cases) {
        RecordingPort fresh;
        WebViewSession session(*app, chat_window(), fresh, {kLinux});
        session.document_committed(c.shown);
        std::optional<bool> answer;
        session.permission_requested(c.permission, c.requester, [&](bool granted) { answer = granted; });
        const Outcome outcome = !answer ? prompt : *answer ? granted : denied;
        EXPECT_EQ(outcome, c.outcome) << c.shown << " asking for " << static_cast<int>(c.permission);
        EXPECT_EQ(fresh.prompts.size(), c.outcome == prompt ? 1u : 0u) << c.shown;
    }
    // A window that shows a local page has no chat origin: nothing at all.
    WebViewSession local(*app, local_window(), port, {kLinux});
    local.document_committed(local_page);
    std::optional<bool> local_answer;
    local.permission_requested(Permission::notifications, std::nullopt, [&](bool g) { local_answer = g; });
    EXPECT_EQ(local_answer, false);
    EXPECT_TRUE(local.notifying_origins().empty());
    EXPECT_EQ(WebViewSession(*app, chat_window(), port).notifying_origins(), std::vector<std::string>{"https://chat.orvel.com"});
}

TEST_F(WebViewSessionTest, PromptsComeOneAtATimeAndTheirAnswersHoldForTheRun) {
    WebViewSession session(*app, chat_window(), port, {kLinux});
    session.document_committed(kChat);
    std::vector<std::string> answers;
    auto record = [&](std::string what) { return [&answers, what](bool g) { answers.push_back(what + (g ? " yes" : " no")); }; };

    using State = WebViewSession::PermissionState;
    EXPECT_EQ(session.permission_state(Permission::microphone, std::nullopt), State::prompt);
    session.permission_requested(Permission::microphone, std::nullopt, record("mic"));
    session.permission_requested(Permission::camera, std::nullopt, record("cam"));
    session.permission_requested(Permission::microphone, std::nullopt, record("mic again"));
    // One prompt on screen, naming the origin and the device.
    ASSERT_EQ(port.prompts.size(), 1u);
    EXPECT_EQ(port.prompts[0].origin, "https://chat.orvel.com");
    EXPECT_EQ(port.prompts[0].question, "https://chat.orvel.com wants to use your microphone.");
    EXPECT_TRUE(answers.empty());

    // Allowing the microphone answers the waiting request for it too; the
    // camera gets its own prompt only then.
    session.permission_prompt_answered(true);
    EXPECT_EQ(answers, (std::vector<std::string>{"mic yes"}));
    ASSERT_EQ(port.prompts.size(), 2u);
    EXPECT_EQ(port.prompts[1].permission, Permission::camera);
    session.permission_prompt_answered(false);  // or closed
    EXPECT_EQ(answers, (std::vector<std::string>{"mic yes", "cam no", "mic again yes"}));

    // Later requests get the answers without a prompt; one refused device
    // refuses a request for both. A stray answer changes nothing.
    session.permission_prompt_answered(true);
    session.permission_requested(Permission::microphone, std::nullopt, record("mic later"));
    session.permission_requested(Permission::microphone_and_camera, std::nullopt, record("both"));
    EXPECT_EQ(answers.back(), "both no");
    EXPECT_EQ(answers[3], "mic later yes");
    EXPECT_EQ(port.prompts.size(), 2u);

    // A page's query reads the same answers and shows no prompt.
    EXPECT_EQ(session.permission_state(Permission::microphone, "https://chat.orvel.com"), State::granted);
    EXPECT_EQ(session.permission_state(Permission::camera, std::nullopt), State::denied);
    EXPECT_EQ(session.permission_state(Permission::notifications, std::nullopt), State::granted);
    EXPECT_EQ(session.permission_state(Permission::microphone, "https://elsewhere.example"), State::denied);
    EXPECT_EQ(session.permission_state(Permission::other, std::nullopt), State::denied);
    EXPECT_EQ(port.prompts.size(), 2u);
}

}  // namespace
}  // namespace orvel::shell
