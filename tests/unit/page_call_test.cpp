// One page call through the whole native side: decode, key, admission,
// dispatch to the real command groups, answer. The page and its window are
// small fixtures; the application, access record and groups are the real ones.
#include <gtest/gtest.h>

#include "app.h"
#include "bridge/bridge_message.h"
#include "bridge/drop_log.h"
#include "bridge/event_hub.h"
#include "bridge/page.h"
#include "bridge/page_call.h"
#include "shell/headless_window_loop.h"

namespace orvel::bridge {
namespace {

constexpr const char* kKey = "rT0(Xb.Wq[8/Zk@e!4}m";
constexpr const char* kLocalPage = "orvel://localhost/index.html";
constexpr const char* kChatPage = "https://chat.orvel.com/chat";

class FixtureWindow final : public shell::WindowQueries {
public:
    std::string label_ = "main";
    shell::WindowFlags flags_;
    int toggles = 0;

    std::string label() const override { return label_; }
    std::string title() const override { return "Orvel"; }
    shell::PhysicalPoint inner_position() const override { return {110, 140}; }
    shell::PhysicalPoint outer_position() const override { return {100, 100}; }
    shell::PhysicalSize inner_size() const override { return {1200, 800}; }
    shell::PhysicalSize outer_size() const override { return {1220, 850}; }
    double scale_factor() const override { return 1.5; }
    shell::WindowFlags flags() const override { return flags_; }
    shell::Theme theme() const override { return shell::Theme::Dark; }
    std::vector<shell::MonitorInfo> monitors() const override {
        return {{"DP-1", {0, 0}, {1920, 1080}, {0, 0}, {1920, 1040}, 1.0},
                {std::nullopt, {1920, 0}, {2560, 1440}, {1920, 0}, {2560, 1440}, 1.5}};
    }
    std::optional<shell::MonitorInfo> current_monitor() const override { return monitors()[0]; }
    std::optional<shell::MonitorInfo> primary_monitor() const override { return monitors()[0]; }
    std::optional<shell::PhysicalPoint> cursor_position() const override { return shell::PhysicalPoint{5, 6}; }
    void toggle_maximize() override {
        ++toggles;
        flags_.maximized = !flags_.maximized;
    }
};

class FixturePage final : public Page {
public:
    std::string address_ = kLocalPage;
    FixtureWindow window_;
    std::vector<std::string> scripts;

    std::string address() const override { return address_; }
    std::string webview_label() const override { return window_.label_; }
    shell::WindowQueries& window() override { return window_; }
    shell::PhysicalPoint webview_position() const override { return {0, 0}; }
    shell::PhysicalSize webview_size() const override { return {1200, 800}; }
    void run_script(const std::string& script) override { scripts.push_back(script); }
};

std::shared_ptr<App> make_app() {
    shell::Platform platform = shell::native_platform();
    platform.create_window_loop = []() -> Result<std::unique_ptr<shell::WindowLoop>> {
        return std::unique_ptr<shell::WindowLoop>(std::make_unique<shell::HeadlessWindowLoop>());
    };
    auto context = build_app_context(EmbeddedAssets{}, {}).value();
    return assemble(std::move(context), AssemblySettings{.bridge_key = kKey, .os_name = "linux"}, platform).value();
}

std::string message(const std::string& cmd, const Json& args = nullptr, const std::string& key = kKey, int id = 1) {
    return Json{{"id", id}, {"cmd", cmd}, {"args", args}, {"key", key}}.dump();
}

class PageCallTest : public ::testing::Test {
protected:
    std::shared_ptr<App> app = make_app();
    FixturePage page;

    CallAnswer call(const std::string& cmd, const Json& args = nullptr) {
        auto answer = handle_page_message(*app, page, message(cmd, args));
        EXPECT_TRUE(answer) << cmd;
        return answer.value_or(CallAnswer{});
    }
};

struct CallCase {
    const char* page;
    const char* cmd;
    Json args;
    bool ok;
    Json value;
};

TEST_F(PageCallTest, AnswersAndRefusals) {
    const CallCase cases[] = {
        {kLocalPage, "plugin:app|version", nullptr, true, "1.0.0"},
        {kLocalPage, "plugin:app|name", nullptr, true, "Orvel"},
        {kLocalPage, "plugin:app|identifier", nullptr, true, "com.orvel.chat"},
        {kLocalPage, "plugin:app|shell_version", nullptr, true, "1.0.0"},
        {kLocalPage, "plugin:app|supports_multiple_windows", nullptr, true, true},
        {kLocalPage, "plugin:window|inner_size", nullptr, true, {{"width", 1200}, {"height", 800}}},
        {kLocalPage, "plugin:window|outer_position", Json{{"label", "main"}}, true, {{"x", 100}, {"y", 100}}},
        {kLocalPage, "plugin:window|inner_size", Json{{"label", "other"}}, false, "window not found"},
        {kLocalPage, "plugin:window|title", nullptr, true, "Orvel"},
        {kLocalPage, "plugin:window|scale_factor", nullptr, true, 1.5},
        {kLocalPage, "plugin:window|theme", nullptr, true, "dark"},
        {kLocalPage, "plugin:window|is_decorated", nullptr, true, true},
        {kLocalPage, "plugin:window|is_maximized", nullptr, true, false},
        {kLocalPage, "plugin:window|get_all_windows", nullptr, true, Json::array({"main"})},
        {kLocalPage, "plugin:window|monitor_from_point", Json{{"x", 2000}, {"y", 10}}, true,
         {{"name", nullptr}, {"position", {{"x", 1920}, {"y", 0}}}, {"size", {{"width", 2560}, {"height", 1440}}},
          {"workArea", {{"position", {{"x", 1920}, {"y", 0}}}, {"size", {{"width", 2560}, {"height", 1440}}}}},
          {"scaleFactor", 1.5}}},
        {kLocalPage, "plugin:window|monitor_from_point", Json{{"x", -5}, {"y", 10}}, true, nullptr},
        {kLocalPage, "plugin:window|monitor_from_point", Json{{"x", "a"}}, false, "monitor_from_point needs numbers `x` and `y`"},
        {kLocalPage, "plugin:window|cursor_position", nullptr, true, {{"x", 5}, {"y", 6}}},
        {kLocalPage, "plugin:webview|get_all_webviews", nullptr, true, Json::array({{{"label", "main"}, {"windowLabel", "main"}}})},
        {kLocalPage, "plugin:webview|webview_size", nullptr, true, {{"width", 1200}, {"height", 800}}},
        {kLocalPage, "plugin:path|join", Json{{"paths", {"a", "b/../c", "d.txt"}}}, true, "a/c/d.txt"},
        {kLocalPage, "plugin:path|normalize", Json{{"path", "/x/./y/../z/"}}, true, "/x/z/"},
        {kLocalPage, "plugin:path|basename", Json{{"path", "/x/y.tar.gz"}, {"ext", ".gz"}}, true, "y.tar"},
        {kLocalPage, "plugin:path|extname", Json{{"path", "/x/y.tar.gz"}}, true, "gz"},
        {kLocalPage, "plugin:path|dirname", Json{{"path", "/x/y"}}, true, "/x"},
        {kLocalPage, "plugin:path|is_absolute", Json{{"path", "x/y"}}, true, false},
        {kLocalPage, "plugin:path|join", Json{{"paths", {"a", 1}}}, false, "join needs `paths`, a list of strings"},
        {kLocalPage, "plugin:resources|close", Json{{"rid", 4}}, false, "resource 4 not found"},
        {kLocalPage, "plugin:tray|new", nullptr, false, "plugin tray not found"},
        {kLocalPage, "plugin:image|new", nullptr, false, "Command new not found"},
        {kLocalPage, "plugin:menu|set_as_help_menu_for_nsapp", nullptr, false, "Command set_as_help_menu_for_nsapp not found"},
        {kLocalPage, "plugin:window|set_size", nullptr, false, "Command plugin:window|set_size not allowed by ACL"},
        {kLocalPage, "plugin:window|start_dragging", nullptr, false, "Command plugin:window|start_dragging not allowed by ACL"},
        {kLocalPage, "greet", nullptr, false, "Command greet not found"},
        {kLocalPage, "plugin:nosuch|x", nullptr, false, "Command plugin:nosuch|x not allowed by ACL"},
        {kChatPage, "plugin:app|version", nullptr, false, "Command plugin:app|version not allowed by ACL"},
        {kChatPage, "greet", nullptr, false, "Command greet not allowed by ACL"},
        {kChatPage, "plugin:__orvel_channel__|fetch", Json{{"id", 1}}, false, "channel 1 has no data"},
        {kChatPage, "plugin:__orvel_channel__|fetch|x", nullptr, false, "Command plugin:__orvel_channel__|fetch|x not allowed by ACL"},
    };
    for (const auto& c : cases) {
        page.address_ = c.page;
        CallAnswer answer = call(c.cmd, c.args);
        EXPECT_EQ(answer.id, 1);
        EXPECT_EQ(answer.ok, c.ok) << c.cmd << " from " << c.page;
        EXPECT_EQ(answer.value, c.value) << c.cmd << " from " << c.page;
    }
}

TEST_F(PageCallTest, WrongKeyAndMalformedMessagesGetNoAnswerAndOneLineWithoutTheKey) {
    const std::pair<std::string, const char*> cases[] = {
        {message("plugin:app|version", nullptr, "rT0(Xb.Wq[8/Zk@e!4}M"), "the bridge key does not match"},
        {message("plugin:app|version", nullptr, ""), "the bridge key does not match"},
        {R"({"id":1,"cmd":"plugin:app|version","key":")" + std::string(kKey) + "\"}", "`args` is missing"},
        {"{", "not JSON"},
    };
    for (const auto& [text, diagnostic] : cases) {
        ::testing::internal::CaptureStderr();
        auto answer = handle_page_message(*app, page, text);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(answer) << text;
        EXPECT_NE(err.find(diagnostic), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.find(kKey), std::string::npos) << err;
        EXPECT_EQ(err.find("rT0(Xb"), std::string::npos) << err;  // nor the page's near miss
    }
    EXPECT_TRUE(page.scripts.empty());
}

TEST_F(PageCallTest, CallsOverTheLimitsAreAnsweredWhenTheirEnvelopeCanBeRead) {
    const std::string big_args = "\"" + std::string(kMaxMessageBytes, 'x') + "\"";
    const std::string deep_args = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
    auto raw = [](int id, const std::string& cmd, const std::string& args, const std::string& key) {
        return "{\"id\":" + std::to_string(id) + ",\"cmd\":\"" + cmd + "\",\"args\":" + args + ",\"key\":\"" + key + "\"}";
    };
    const std::string limits = "the call's message is over the bridge's limits (1048576 bytes, 64 levels of nesting)";
    for (const std::string& args : {big_args, deep_args}) {
        page.address_ = kLocalPage;
        auto answer = handle_page_message(*app, page, raw(5, "plugin:path|join", args, kKey));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->id, 5);
        EXPECT_FALSE(answer->ok);
        EXPECT_EQ(answer->value, limits);

        page.address_ = kChatPage;
        answer = handle_page_message(*app, page, raw(6, "plugin:path|join", args, kKey));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->id, 6);
        EXPECT_EQ(answer->value, "Command plugin:path|join not allowed by ACL");

        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(handle_page_message(*app, page, raw(7, "plugin:path|join", args, "not-the-key")));
        EXPECT_FALSE(handle_page_message(*app, page, "[" + args + "]"));
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("dropped page call 7: the bridge key does not match"), std::string::npos) << err;
        EXPECT_NE(err.find("page message over limit"), std::string::npos) << err;
        EXPECT_EQ(err.find(kKey), std::string::npos);
    }
    // A transport that saw only the two ends of a message too big to read.
    const std::string whole = raw(8, "plugin:app|version", big_args, kKey);
    page.address_ = kLocalPage;
    auto answer = handle_unread_page_message(*app, page, whole.size(), std::string_view(whole).substr(0, 100),
                                             std::string_view(whole).substr(whole.size() - 100));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->id, 8);
    EXPECT_EQ(answer->value, limits);
}

TEST_F(PageCallTest, LoneSurrogatesInArgumentsStillGetTheNormalAnswer) {
    std::string text = message("plugin:path|basename", {{"path", "/x/SURROGATE.txt"}});
    text.replace(text.find("SURROGATE"), 9, "\\ud800");
    auto answer = handle_page_message(*app, page, text);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->value, "\xEF\xBF\xBD.txt");
    page.address_ = kChatPage;
    answer = handle_page_message(*app, page, text);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->value, "Command plugin:path|basename not allowed by ACL");
}

TEST_F(PageCallTest, AFloodOfBadMessagesLeavesAFewLinesASecondAndACount) {
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 1000; ++i) EXPECT_FALSE(handle_page_message(*app, page, "{"));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 2 * DropLog::kLinesPerSecond) << err;
}

TEST(DropLog, CountsWhatItLeftOutOnceANewSecondStarts) {
    auto now = std::chrono::steady_clock::time_point{};
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    {
        DropLog log(out, [&] { return now; });
        for (int i = 0; i < 12; ++i) log.write("line " + std::to_string(i));
        now += std::chrono::milliseconds(999);
        log.write("still the same second");
        now += std::chrono::milliseconds(1);
        log.write("next second");
        log.write("and another");
    }
    std::fclose(out);
    EXPECT_EQ(std::string(buffer, size),
              "line 0\nline 1\nline 2\nline 3\nline 4\n"
              "orvel bridge: 8 more dropped page messages were not logged\nnext second\nand another\n");
    std::free(buffer);
}

TEST_F(PageCallTest, InternalToggleMaximizeActsOnTheWindowUnlessItCannotResize) {
    EXPECT_TRUE(call("plugin:window|internal_toggle_maximize").ok);
    EXPECT_TRUE(page.window_.flags_.maximized);
    page.window_.flags_.resizable = false;
    EXPECT_TRUE(call("plugin:window|internal_toggle_maximize").ok);
    EXPECT_EQ(page.window_.toggles, 1);
}

TEST_F(PageCallTest, EventsReachListenersOfTheirNameAndTarget) {
    app->events.attach(page);
    CallAnswer listening = call("plugin:event|listen", {{"event", "chat-ready"}, {"handler", 41}});
    ASSERT_TRUE(listening.ok);
    CallAnswer drops = call("plugin:event|listen", {{"event", std::string(kDragDropEvent)}, {"handler", 42}});
    ASSERT_TRUE(drops.ok);

    EXPECT_TRUE(call("plugin:event|emit", {{"event", "chat-ready"}, {"payload", {{"n", 1}}}}).ok);
    EXPECT_TRUE(call("plugin:event|emit", {{"event", "other"}}).ok);
    EXPECT_TRUE(call("plugin:event|emit_to", {{"target", "elsewhere"}, {"event", "chat-ready"}}).ok);
    // A file dropped on the window, as the window shell reports it.
    shell::FileDropEvent drop{shell::FileDropEvent::Kind::Drop, {"/tmp/a b.txt"}, {3, 4}};
    app->window_events.emit(shell::WindowEvent{"main", drop});
    app->window_events.emit(shell::WindowEvent{"elsewhere", drop});

    ASSERT_EQ(page.scripts.size(), 2u);
    EXPECT_EQ(page.scripts[0], "window.__ORVEL_BRIDGE__.runCallback(41, {\"event\":\"chat-ready\",\"id\":" +
                                   listening.value.dump() + ",\"payload\":{\"n\":1}});");
    EXPECT_EQ(page.scripts[1], "window.__ORVEL_BRIDGE__.runCallback(42, {\"event\":\"orvel://drag-drop\",\"id\":" +
                                   drops.value.dump() +
                                   ",\"payload\":{\"paths\":[\"/tmp/a b.txt\"],\"position\":{\"x\":3,\"y\":4}}});");

    EXPECT_TRUE(call("plugin:event|unlisten", {{"event", "chat-ready"}, {"eventId", listening.value}}).ok);
    EXPECT_FALSE(call("plugin:event|unlisten", {{"event", "chat-ready"}, {"eventId", listening.value}}).ok);
    EXPECT_TRUE(call("plugin:event|emit", {{"event", "chat-ready"}}).ok);
    EXPECT_EQ(page.scripts.size(), 2u);

    for (const char* bad : {"", "a b", "x');alert(1);('"})
        EXPECT_FALSE(call("plugin:event|listen", {{"event", bad}, {"handler", 1}}).ok) << bad;
    app->events.detach(page);
    app->events.emit(kDragDropEvent, nullptr);
    EXPECT_EQ(page.scripts.size(), 2u);
}

TEST_F(PageCallTest, ANewDocumentInheritsNoListenerOfTheOldOne) {
    // A local page listens for drops, then the web view moves to the chat page.
    app->events.attach(page);
    ASSERT_TRUE(call("plugin:event|listen", {{"event", std::string(kDragDropEvent)}, {"handler", 7}}).ok);
    page.address_ = kChatPage;
    app->events.document_committed(page);

    shell::FileDropEvent drop{shell::FileDropEvent::Kind::Drop, {"/home/u/secret.txt"}, {1, 1}};
    app->window_events.emit(shell::WindowEvent{"main", drop});
    EXPECT_TRUE(page.scripts.empty());
}

}  // namespace
}  // namespace orvel::bridge
