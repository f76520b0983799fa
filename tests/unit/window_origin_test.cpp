// The origin each web view's local answers allow, from the address the web
// view was created with.
#include <gtest/gtest.h>

#include "app_config.h"
#include "build_settings.h"
#include "shell/window_origin.h"

namespace orvel::shell {
namespace {

const LocalOrigin kLinux{LocalOrigin::Form::CustomScheme};
const LocalOrigin kWindows{LocalOrigin::Form::LocalhostHost};

TEST(WindowOrigin, MainWindowAllowsTheChatService) {
    const WindowSpec main = build_app_config().value().windows.at(0);
    EXPECT_EQ(window_origin(main.url, LocalOrigin::of_this_platform()), build::kChatOrigin);
}

TEST(WindowOrigin, FromTheAddressTheWebViewWasCreatedWith) {
    auto web = [](const char* text) { return WindowAddress{WebAddress{parse_url(text).value()}}; };
    struct Case {
        WindowAddress address;
        const LocalOrigin& local;
        std::string origin;
    } cases[] = {
        {web("https://chat.orvel.com/chat"), kLinux, "https://chat.orvel.com"},
        {web("https://Chat.Orvel.com:443/chat?x#y"), kLinux, "https://chat.orvel.com"},
        {web("http://127.0.0.1:8443/chat"), kWindows, "http://127.0.0.1:8443"},
        {web("data:text/html,hi"), kLinux, "null"},
        {web("orvel://localhost/index.html"), kLinux, "orvel://localhost"},
        {web("custom://anything/x"), kWindows, "http://custom.localhost"},
        {LocalPage{"index.html"}, kLinux, "orvel://localhost"},
        {LocalPage{"index.html"}, kWindows, "http://orvel.localhost"},
    };
    for (const Case& c : cases) EXPECT_EQ(window_origin(c.address, c.local), c.origin);
}

TEST(WindowOrigin, LocalOriginSpellings) {
    EXPECT_EQ(local_origin_of("orvel", kLinux), "orvel://localhost");
    EXPECT_EQ(local_origin_of("orvel", kWindows), "http://orvel.localhost");
    EXPECT_EQ(local_origin_of("orvel", kWindows, true), "https://orvel.localhost");
}

}  // namespace
}  // namespace orvel::shell
