// One page call through the whole native side: decode, key, admission,
// dispatch to the real command groups, answer. The page and its window are
// small fixtures; the application, access record and groups are the real ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app.h"
#include "bridge/bridge_message.h"
#include "bridge/drop_log.h"
#include "bridge/event_hub.h"
#include "bridge/page.h"
#include "bridge/page_call.h"
#include "bridge/page_lifecycle.h"
#include "image_bytes.h"
#include "fixture_app.h"
#include "fixture_page.h"

namespace orvel::bridge {
namespace {

constexpr const char* kKey = "rT0(Xb.Wq[8/Zk@e!4}m";
constexpr const char* kChatPage = "https://chat.orvel.com/chat";

std::shared_ptr<App> make_app() { return make_headless_app(kKey); }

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
        {kLocalPage, "plugin:image|new", nullptr, false, "new needs integers `width` and `height`"},
        {kLocalPage, "plugin:menu|set_as_help_menu_for_nsapp", nullptr, false, "needs an integer `rid`"},
        {kLocalPage, "plugin:menu|set_as_app_menu", Json{{"rid", 9}}, false, "resource 9 not found"},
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
    // The bridge script's own spelling: the arguments left in the page, the
    // call marked. Admission first, and an admitted one never runs.
    const struct {
        const char* page;
        const char* cmd;
        std::string key;
        std::optional<std::string> answer;
    } marked[] = {
        {kLocalPage, "plugin:app|version", kKey, limits},
        {kChatPage, "plugin:app|version", kKey, "Command plugin:app|version not allowed by ACL"},
        {kLocalPage, "plugin:window|start_dragging", kKey, "Command plugin:window|start_dragging not allowed by ACL"},
        {kChatPage, "plugin:app|version", "not-the-key", std::nullopt},
    };
    for (const auto& c : marked) {
        page.address_ = c.page;
        ::testing::internal::CaptureStderr();
        auto answer = handle_page_message(
            *app, page, R"({"id":9,"cmd":")" + std::string(c.cmd) + R"(","args":null,"overLimit":true,"key":")" + c.key + "\"}");
        ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(answer.has_value(), c.answer.has_value()) << c.cmd;
        if (answer) {
            EXPECT_EQ(answer->value, *c.answer) << c.page << " " << c.cmd;
        }
    }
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

namespace orvel::bridge {
namespace {

using test::Bytes;

Json rgba_of(const Bytes& bytes) { return Json(bytes); }

TEST_F(PageCallTest, ImagesRoundTripAndBadInputIsAnsweredClearly) {
    // 2x1: opaque red, half-transparent blue.
    const Bytes pixels{255, 0, 0, 255, 0, 0, 255, 128};
    CallAnswer made = call("plugin:image|new", {{"width", 2}, {"height", 1}, {"rgba", rgba_of(pixels)}});
    ASSERT_TRUE(made.ok) << made.value;
    EXPECT_EQ(call("plugin:image|rgba", {{"rid", made.value}}).value, rgba_of(pixels));
    EXPECT_EQ(call("plugin:image|size", {{"rid", made.value}}).value, (Json{{"width", 2}, {"height", 1}}));

    // The same picture as PNG and as ICO, through the platform's decoder.
    const Bytes png = test::png_file(2, 1, pixels);
    const Bytes small_png = test::png_file(1, 1, {1, 1, 1, 1});
    for (const Bytes& file : {png, test::ico_file({small_png, png}), test::ico_file({test::icon_bitmap(2, 1, pixels)})}) {
        CallAnswer decoded = call("plugin:image|from_bytes", {{"bytes", rgba_of(file)}});
        ASSERT_TRUE(decoded.ok) << decoded.value;
        EXPECT_EQ(call("plugin:image|rgba", {{"rid", decoded.value}}).value, rgba_of(pixels));
    }

    Bytes cut = test::png_file(2, 2, pixels);  // the header says two rows; one was written
    const std::pair<Json, const char*> bad[] = {
        {{{"width", 2}, {"height", 1}, {"rgba", Json::array({1, 2, 3})}}, "`rgba` has 3 bytes; a 2x1 image needs 8"},
        {{{"width", 1}, {"height", 1}, {"rgba", Json::array({1, 2, 3, 256})}}, "new needs `rgba`, a list of integers 0 to 255"},
        {{{"width", 1}, {"height", 1}, {"rgba", Json::array({1, 2, 3, -1})}}, "new needs `rgba`, a list of integers 0 to 255"},
        {{{"width", 0}, {"height", 1}, {"rgba", Json::array()}}, "the image is empty"},
        {{{"width", 5000}, {"height", 5000}, {"rgba", Json::array()}},
         "the image is too large: 5000x5000 is over the limit of 16 MiB of pixels"},
        {{{"width", "2"}, {"height", 1}}, "new needs integers `width` and `height`"},
    };
    for (const auto& [args, text] : bad) EXPECT_EQ(call("plugin:image|new", args).value, text) << args;
    EXPECT_EQ(call("plugin:image|from_bytes", {{"bytes", rgba_of(cut)}}).value, "the image is damaged and cannot be decoded");
    EXPECT_EQ(call("plugin:image|from_bytes", {{"bytes", "iVBORw0KGgo="}}).value,
              "from_bytes needs `bytes`, a list of integers 0 to 255");
    EXPECT_EQ(call("plugin:image|from_bytes", {{"bytes", Json::array({'G', 'I', 'F', '8'})}}).value,
              "the image format is not supported: only PNG and ICO are");

    // Ids are the calling web view's, and go with its document.
    FixturePage other;
    auto from_other = handle_page_message(*app, other, message("plugin:image|size", {{"rid", made.value}}));
    EXPECT_EQ(from_other->value, "resource " + made.value.dump() + " not found");
    document_committed(*app, page);
    EXPECT_EQ(call("plugin:image|size", {{"rid", made.value}}).value, "resource " + made.value.dump() + " not found");
    CallAnswer again = call("plugin:image|new", {{"width", 1}, {"height", 1}, {"rgba", Json::array({1, 2, 3, 4})}});
    EXPECT_TRUE(call("plugin:resources|close", {{"rid", again.value}}).ok);
    EXPECT_EQ(call("plugin:resources|close", {{"rid", again.value}}).value, "resource " + again.value.dump() + " not found");
}

TEST_F(PageCallTest, ImagesFromPathTakeOnlyAnAbsolutePathToARegularFile) {
    auto folder = std::filesystem::temp_directory_path() / ("orvel-image-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto write = [&](const char* name, const Bytes& bytes) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
        return (folder / name).string();
    };
    std::string png = write("icon.png", test::png_file(1, 1, {9, 8, 7, 6}));
    std::string gif = write("icon.gif", {'G', 'I', 'F', '8', '9', 'a'});
    std::filesystem::create_symlink(folder / "icon.png", folder / "link.png");

    const std::pair<std::string, const char*> cases[] = {
        {png, nullptr},
        {(folder / "link.png").string(), nullptr},  // the user can name a link to a picture
        {"icon.png", "`path` must be an absolute path"},
        {"//server/share/icon.png", "`path` must be an absolute path"},
        {(folder / "nothing.png").string(), "no file at `path`"},
        {folder.string(), "`path` is not a regular file"},
        {"/dev/zero", "`path` is not a regular file"},
        {gif, "the image format is not supported: only PNG and ICO are"},
        {"", "from_path needs a string `path`"},
    };
    for (const auto& [path, error] : cases) {
        CallAnswer answer = call("plugin:image|from_path", {{"path", path}});
        if (error) {
            EXPECT_EQ(answer.value, error) << path;
        } else {
            ASSERT_TRUE(answer.ok) << path << ": " << answer.value;
            EXPECT_EQ(call("plugin:image|rgba", {{"rid", answer.value}}).value, Json::array({9, 8, 7, 6}));
        }
    }
    std::filesystem::remove_all(folder);
}

class MenuCallTest : public PageCallTest {
protected:
    // Menus go to open windows only.
    void SetUp() override { ASSERT_TRUE(app->windows->open(app->config.windows.at(0))); }
    shell::HeadlessWindowLoop& loop() { return static_cast<shell::HeadlessWindowLoop&>(app->windows->loop()); }
    Json made(const Json& args) {
        CallAnswer answer = call("plugin:menu|new", args);
        EXPECT_TRUE(answer.ok) << args << ": " << answer.value;
        return answer.value["rid"];
    }
};

TEST_F(MenuCallTest, AWindowMenuIsShownRebuiltAndChosenFrom) {
    app->events.attach(page);
    ASSERT_TRUE(call("plugin:event|listen", {{"event", "menu"}, {"handler", 5}}).ok);
    Json open = made({{"kind", "item"}, {"id", "open"}, {"text", "Open"}, {"accelerator", "CmdOrCtrl+O"}});
    Json wrap = made({{"kind", "check"}, {"id", "wrap"}, {"text", "Wrap"}});
    Json file = made({{"kind", "submenu"}, {"text", "File"}, {"items", {open, wrap}}});
    Json bar = made({{"kind", "menu"}, {"items", {file}}});
    ASSERT_TRUE(call("plugin:menu|set_as_window_menu", {{"rid", bar}}).ok);

    auto shown = [&]() -> const shell::MenuView& { return *loop().window_menus.at("main"); };
    ASSERT_EQ(shown().entries.size(), 1u);
    EXPECT_EQ(shown().entries[0].text, "File");
    ASSERT_EQ(shown().entries[0].children.size(), 2u);
    EXPECT_EQ(shown().entries[0].children[0].accelerator->key, "O");

    // Changes show at once in the bar.
    ASSERT_TRUE(call("plugin:menu|set_text", {{"rid", open}, {"text", "Open…"}}).ok);
    EXPECT_EQ(shown().entries[0].children[0].text, "Open…");
    ASSERT_TRUE(call("plugin:menu|set_enabled", {{"rid", open}, {"enabled", false}}).ok);
    EXPECT_FALSE(shown().entries[0].children[0].enabled);
    EXPECT_EQ(call("plugin:menu|items", {{"rid", file}}).value[0],
              (Json{{"rid", open}, {"kind", "item"}, {"id", "open"}, {"text", "Open…"}, {"enabled", false},
                    {"accelerator", "Ctrl+O"}}));
    EXPECT_EQ(call("plugin:menu|get", {{"rid", bar}, {"id", "wrap"}}).value["rid"], wrap);

    // Choosing: a check item flips, and the owning page hears the id.
    FixturePage other;
    app->events.attach(other);
    handle_page_message(*app, other, message("plugin:event|listen", {{"event", "menu"}, {"handler", 6}}));
    shown().entries[0].children[1].activate();
    EXPECT_TRUE(call("plugin:menu|is_checked", {{"rid", wrap}}).value);
    EXPECT_TRUE(shown().entries[0].children[1].checked);
    ASSERT_EQ(page.scripts.size(), 1u);
    EXPECT_NE(page.scripts[0].find("runCallback(5, {\"event\":\"menu\""), std::string::npos) << page.scripts[0];
    EXPECT_NE(page.scripts[0].find("\"payload\":\"wrap\""), std::string::npos) << page.scripts[0];
    EXPECT_TRUE(other.scripts.empty());

    // A popup at a point of the window.
    ASSERT_TRUE(call("plugin:menu|popup", {{"rid", file}, {"at", {{"x", 10}, {"y", 20}}}}).ok);
    ASSERT_EQ(loop().popups.size(), 1u);
    EXPECT_EQ(loop().popups[0].at->y, 20);
    auto popup_choice = loop().popups[0].menu.entries[0].activate;

    // The next document: the bar goes, and what is still on screen does nothing.
    auto stale = shown().entries[0].children[0].activate;
    document_committed(*app, page);
    EXPECT_FALSE(loop().window_menus.at("main").has_value());
    stale();
    popup_choice();
    EXPECT_EQ(page.scripts.size(), 1u);
    EXPECT_EQ(call("plugin:menu|text", {{"rid", open}}).value, "resource " + open.dump() + " not found");
}

TEST_F(MenuCallTest, ClosingTheBarsMenuRemovesTheBarButNotAnItem) {
    Json item = made({{"kind", "item"}, {"text", "A"}});
    Json bar = made({{"kind", "menu"}, {"items", {item}}});
    ASSERT_TRUE(call("plugin:menu|set_as_window_menu", {{"rid", bar}, {"label", "main"}}).ok);
    ASSERT_TRUE(call("plugin:resources|close", {{"rid", item}}).ok);
    ASSERT_TRUE(loop().window_menus.at("main").has_value());
    EXPECT_EQ(call("plugin:menu|items", {{"rid", bar}}).value[0]["rid"], nullptr);
    ASSERT_TRUE(call("plugin:resources|close", {{"rid", bar}}).ok);
    EXPECT_FALSE(loop().window_menus.at("main").has_value());
}

TEST_F(MenuCallTest, BadInputGetsAClearAnswerAndChangesNothing) {
    Json item = made({{"kind", "item"}, {"text", "A"}});
    Json sub = made({{"kind", "submenu"}, {"text", "S"}, {"items", {item}}});
    Json bar = made({{"kind", "menu"}, {"items", {sub}}});
    Json image = call("plugin:image|new", {{"width", 1}, {"height", 1}, {"rgba", Json::array({1, 2, 3, 4})}}).value;
    struct Case {
        const char* cmd;
        Json args;
        std::string error;
    };
    const Case cases[] = {
        {"new", {{"kind", "window"}}, "new needs `kind`: menu, submenu, item, check, icon or predefined"},
        {"new", {{"kind", "item"}, {"id", ""}}, "`id` must not be empty"},
        {"new", {{"kind", "item"}, {"text", 5}}, "`text` must be a string of at most 1024 bytes"},
        {"new", {{"kind", "item"}, {"checked", true}}, "only a check item takes `checked`"},
        {"new", {{"kind", "item"}, {"accelerator", "Ctrl+Nope"}}, "accelerator `Ctrl+Nope`: unknown key `Nope`"},
        {"new", {{"kind", "icon"}, {"icon", item}}, "resource " + item.dump() + " is not an image"},
        {"new", {{"kind", "predefined"}, {"item", "print"}}, "a predefined item needs `item`"},
        {"new", {{"kind", "menu"}, {"items", {item}}}, "item " + item.dump() + " is already in a menu; remove it first"},
        {"append", {{"rid", sub}, {"items", {sub}}}, "menu " + sub.dump() + " cannot go into itself or into one of its submenus"},
        {"append", {{"rid", sub}, {"items", {bar}}}, "menu " + bar.dump() + " cannot go into another menu; make it a submenu"},
        {"append", {{"rid", sub}, {"items", {999}}}, "resource 999 not found"},
        {"append", {{"rid", sub}, {"items", {image}}}, "resource " + image.dump() + " is not a menu item"},
        {"append", {{"rid", item}, {"items", Json::array()}}, "resource " + item.dump() + " is not a menu or submenu"},
        {"insert", {{"rid", sub}, {"items", Json::array()}, {"position", 2}}, "position 2 is out of range: the menu has 1 items"},
        {"insert", {{"rid", sub}, {"items", Json::array()}, {"position", -1}}, "insert needs a non-negative integer `position`"},
        {"remove_at", {{"rid", bar}, {"position", 1}}, "position 1 is out of range: the menu has 1 items"},
        {"remove", {{"rid", bar}, {"item", item}}, "item " + item.dump() + " is not in menu " + bar.dump()},
        {"set_as_window_menu", {{"rid", sub}}, "only a menu (kind `menu`) can be a window menu"},
        {"set_as_window_menu", {{"rid", bar}, {"label", "other"}}, "window not found"},
        {"popup", {{"rid", bar}, {"at", {{"x", 1.5}, {"y", 2}}}}, "`at` must be {x, y} in whole physical pixels"},
        {"is_checked", {{"rid", item}}, "only a check item is checked"},
        {"set_accelerator", {{"rid", sub}, {"accelerator", "Ctrl+A"}}, "only a normal, check or icon item takes an accelerator"},
        {"set_icon", {{"rid", item}, {"icon", image}}, "only an icon item takes `icon`"},
        {"text", {{"rid", bar}}, "a menu has no text"},
        {"set_as_help_menu_for_nsapp", {{"rid", "1"}}, "needs an integer `rid`"},
    };
    for (const auto& c : cases) {
        CallAnswer answer = call(std::string("plugin:menu|") + c.cmd, c.args);
        EXPECT_FALSE(answer.ok) << c.cmd << " " << c.args;
        ASSERT_TRUE(answer.value.is_string());
        EXPECT_EQ(answer.value.get<std::string>().substr(0, c.error.size()), c.error) << c.cmd << " " << c.args;
    }
    EXPECT_EQ(call("plugin:menu|items", {{"rid", bar}}).value.size(), 1u);
    EXPECT_EQ(call("plugin:menu|items", {{"rid", sub}}).value.size(), 1u);
    for (const char* mac_only : {"set_as_app_menu", "set_as_help_menu_for_nsapp", "set_as_windows_menu_for_nsapp"})
        EXPECT_EQ(call(std::string("plugin:menu|") + mac_only, {{"rid", sub}}).value, nullptr) << mac_only;
    EXPECT_TRUE(loop().window_menus.empty());
}

TEST_F(MenuCallTest, TheDefaultMenuIsMadeOfReachableResources) {
    CallAnswer made_default = call("plugin:menu|create_default");
    ASSERT_TRUE(made_default.ok) << made_default.value;
    Json top = call("plugin:menu|items", {{"rid", made_default.value["rid"]}}).value;
    std::vector<std::string> names;
    for (const auto& entry : top) names.push_back(entry["text"]);
    EXPECT_EQ(names, (std::vector<std::string>{"File", "Edit", "Window", "Help"}));
    Json edit = call("plugin:menu|items", {{"rid", top[1]["rid"]}}).value;
    EXPECT_EQ(edit[0]["item"], "undo");
    EXPECT_EQ(edit[2]["item"], "separator");
}

}  // namespace
}  // namespace orvel::bridge
