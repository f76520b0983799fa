// The window host on the headless loop: which windows open, when the run
// ends and with which status, and what each window's plan carries.
#include <gtest/gtest.h>

#include <string>

#include "app.h"
#include "fixture_app.h"
#include "headless_window_loop.h"
#include "shell/web_view_session.h"
#include "shell/window_host.h"

namespace orvel::shell {
namespace {

constexpr const char* kKey = "rT0(Xb.Wq[8/Zk@e!4}m";

class WindowHostTest : public ::testing::Test {
protected:
    std::shared_ptr<App> app = make_headless_app(kKey);
    WindowHost& host = *app->windows;
    HeadlessWindowLoop& loop = static_cast<HeadlessWindowLoop&>(host.loop());
    const WindowSpec& main_spec = app->config.windows.at(0);
};

TEST_F(WindowHostTest, ALabelOpensOnceAndTheLastCloseEndsTheRunWithZero) {
    ASSERT_TRUE(host.open(main_spec));
    auto again = host.open(main_spec);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().describe(), "runtime error: a window with label `main` already exists");
    EXPECT_EQ(loop.opened.size(), 1u);

    WindowSpec second = main_spec;
    second.label = "second";
    ASSERT_TRUE(host.open(second));
    loop.windows.at("main")->close();
    EXPECT_FALSE(loop.exit_requested());  // one is still open
    EXPECT_FALSE(host.set_window_menu("main", MenuView{}));  // gone from the host too
    loop.windows.at("second")->close();
    EXPECT_TRUE(loop.exit_requested());
    EXPECT_EQ(loop.exit_code(), 0);
    EXPECT_EQ(host.open_count(), 0u);
}

TEST_F(WindowHostTest, QuitClosesEveryWindow) {
    WindowSpec second = main_spec;
    second.label = "second";
    ASSERT_TRUE(host.open(main_spec));
    ASSERT_TRUE(host.open(second));
    loop.windows.at("second")->reports().menu_host().quit();
    EXPECT_EQ(host.open_count(), 0u);
    EXPECT_TRUE(loop.exit_requested());
    EXPECT_EQ(loop.exit_code(), 0);
}

TEST_F(WindowHostTest, NewWindowRequestsOpenNothingAndThePageClosesOnlyItsWebView) {
    ASSERT_TRUE(host.open(main_spec));
    WebViewSession& session = loop.windows.at("main")->session();
    for (const char* target : {"https://elsewhere.example/", "https://chat.orvel.com/chat", "orvel://localhost/"})
        EXPECT_FALSE(session.new_window_requested(target)) << target;
    EXPECT_TRUE(session.page_close_requested());
    EXPECT_EQ(loop.opened.size(), 1u);
}

TEST_F(WindowHostTest, ThePlanCarriesTheDefinitionAndTheBridgeScriptsWithTheKey) {
    ASSERT_TRUE(host.open(main_spec));
    const WindowPlan& plan = loop.opened.at(0);
    EXPECT_EQ(plan.label, "main");
    EXPECT_EQ(plan.title, "Orvel");
    EXPECT_EQ(plan.width, 1200);
    EXPECT_EQ(plan.limits.min_width, 900);
    EXPECT_TRUE(plan.center);
    EXPECT_EQ(plan.icon.has_value(), app->default_window_icon.has_value());
    ASSERT_EQ(plan.init_scripts.size(), 2u);
    EXPECT_NE(plan.init_scripts[0].find(kKey), std::string::npos);
    EXPECT_EQ(plan.init_scripts[1].find(kKey), std::string::npos);  // the drag-region watcher has no key
    EXPECT_EQ(plan.data_folder_name, "com.orvel.chat");
    EXPECT_FALSE(plan.settings.devtools_enabled);
    EXPECT_TRUE(plan.local_request_filters.empty());  // Linux serves its own scheme
}

TEST_F(WindowHostTest, MenusReachOnlyOpenWindows) {
    auto missing = host.popup_menu("main", MenuView{}, std::nullopt);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().describe(), "menu error: window not found");
    ASSERT_TRUE(host.open(main_spec));
    ASSERT_TRUE(host.set_window_menu("main", MenuView{}));
    EXPECT_TRUE(loop.window_menus.at("main").has_value());
}

using WindowHostDeathTest = WindowHostTest;

TEST_F(WindowHostDeathTest, AWindowThatCannotOpenAtStartEndsTheProcessWith101) {
    loop.fail_to_open = make_error(ErrorKind::runtime, "Creating the webview controller failed");
    EXPECT_EXIT((void)host.run(), ::testing::ExitedWithCode(101),
                "Failed to setup app: runtime error: Creating the webview controller failed");
}

TEST_F(WindowHostDeathTest, TheRunOpensMainAndEndsWithZeroOnTermination) {
    EXPECT_EXIT(
        {
            loop.fail_to_open.reset();
            int code = host.run();
            loop.events.terminate_requested();
            std::exit(code + (loop.exit_requested() && loop.exit_code() == 0 && host.open_count() == 0 ? 0 : 7));
        },
        ::testing::ExitedWithCode(0), "created window 'main' titled 'Orvel'");
}

}  // namespace
}  // namespace orvel::shell
