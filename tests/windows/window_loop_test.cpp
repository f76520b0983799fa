// The Win32 window loop under the window host, with the runtime double
// standing in for WebView2: the main window's placement, size limits, icons
// and close; and the loop's exit codes.
#include <gtest/gtest.h>

#include <cmath>

#include "app.h"
#include "dpi.h"
#include "runtime_folders.h"
#include "win32_window_loop.h"
#include "window_icon.h"

namespace orvel::win {
namespace {

using win::testing::ScopedEnvironment;
using win::testing::ScratchFolder;

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        auto loop = Win32WindowLoop::create();
        ASSERT_TRUE(loop);
        ASSERT_TRUE(loop.value()->runtime_present());
        auto context = build_app_context(EmbeddedAssets{}, load_default_window_icon);
        ASSERT_TRUE(context);
        app_ = std::make_shared<App>(std::move(context).value(), AssemblySettings{});
        app_->windows = std::make_unique<shell::WindowHost>(*app_, std::move(loop).value());
        spec_ = app_->config.windows.at(0);
    }
    // The host goes with its windows, whatever else still holds the record.
    void TearDown() override { app_->windows.reset(); }
    shell::WindowHost& host() { return *app_->windows; }
    static HWND main_window() { return FindWindowW(L"orvel-window", L"Orvel"); }
    HWND open_main() {
        auto created = host().open(spec_);
        EXPECT_TRUE(created) << (created ? "" : created.error().describe());
        return main_window();
    }

    // The double stays loaded once a web view was created, so it is used in
    // place, next to the test binaries.
    ScopedEnvironment runtime_{L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER",
                               (win::testing::test_binary_folder().parent_path() / "runtime").wstring()};
    std::shared_ptr<App> app_;
    WindowSpec spec_;
};

TEST_F(MainWindow, OpensCentredWithItsInnerSizeAndTitle) {
    HWND hwnd = open_main();
    ASSERT_TRUE(hwnd);
    double scale = primary_monitor_dpi() / 96.0;
    RECT client{}, outer{};
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(client.right, std::lround(1200 * scale));
    EXPECT_EQ(client.bottom, std::lround(800 * scale));
    RECT area = primary_work_area();
    EXPECT_EQ(outer.left, area.left + (area.right - area.left - (outer.right - outer.left)) / 2);
    EXPECT_EQ(outer.top, area.top + (area.bottom - area.top - (outer.bottom - outer.top)) / 2);
    wchar_t title[16];
    GetWindowTextW(hwnd, title, 16);
    EXPECT_STREQ(title, L"Orvel");
    EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(MainWindow, CarriesTheLogoAsItsSmallIconOnly) {
    HWND hwnd = open_main();
    ASSERT_TRUE(hwnd);
    auto small = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
    ASSERT_TRUE(small);
    EXPECT_FALSE(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
    EXPECT_FALSE(GetClassLongPtrW(hwnd, GCLP_HICON));
    auto pixels = read_icon_pixels(small, 32, 32);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->pixels, app_->default_window_icon->pixels);
}

TEST_F(MainWindow, NeverShrinksBelowTheMinimumInnerSize) {
    HWND hwnd = open_main();
    ASSERT_TRUE(hwnd);
    SetWindowPos(hwnd, nullptr, 0, 0, 100, 100, SWP_NOZORDER | SWP_NOMOVE);
    RECT client{};
    GetClientRect(hwnd, &client);
    double scale = primary_monitor_dpi() / 96.0;
    EXPECT_EQ(client.right, std::lround(900 * scale));
    EXPECT_EQ(client.bottom, std::lround(600 * scale));
}

TEST_F(MainWindow, SecondWindowWithTheSameLabelIsRefused) {
    ASSERT_TRUE(open_main());
    EXPECT_FALSE(host().open(spec_));
}

TEST_F(MainWindow, ClosingTheLastWindowEndsTheLoopWithZero) {
    HWND hwnd = nullptr;
    int code = host().loop().run({.started =
                                      [&] {
                                          hwnd = open_main();
                                          PostMessageW(hwnd, WM_CLOSE, 0, 0);
                                      },
                                  .terminate_requested = {}});
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(host().is_open("main"));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(MainWindow, RequestedExitCodeEndsTheLoop) {
    int code = host().loop().run({.started =
                                      [&] {
                                          open_main();
                                          host().loop().exit(7);
                                      },
                                  .terminate_requested = {}});
    EXPECT_EQ(code, 7);
}

TEST(WindowLoop, RuntimePresenceIsRecordedWhenTheLoopIsCreated) {
    auto loop = Win32WindowLoop::create();
    ASSERT_TRUE(loop);
    EXPECT_FALSE(loop.value()->runtime_present());
    // A runtime that appears later does not change the recorded answer.
    ScratchFolder scratch(L"late");
    ScopedEnvironment runtime(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", scratch.add_runtime("r", "120.0.2210.91").wstring());
    EXPECT_FALSE(loop.value()->runtime_present());
}

}  // namespace
}  // namespace orvel::win
