#include <gtest/gtest.h>

#include "local_origin.h"

namespace orvel {
namespace {

struct OriginCase {
    const char* address;
    bool linux_local;    // orvel://localhost
    bool windows_local;  // http(s)://orvel.localhost
};

TEST(LocalOrigin, ClassifiesAddressesForBothWebViews) {
    const OriginCase cases[] = {
        {"orvel://localhost/index.html", true, false},
        {"orvel://localhost", true, false},
        {"orvel://LOCALHOST/a?b#c", true, false},
        {"orvel://localhost.evil.com/", false, false},
        {"orvel://evil.com/", false, false},
        {"other://localhost/", false, false},
        {"http://orvel.localhost/index.html", false, true},
        {"https://orvel.localhost/", false, true},
        {"http://orvel.localhost:8080/", false, true},
        {"HTTP://Orvel.LocalHost/", false, true},
        {"ftp://orvel.localhost/", false, false},
        {"ws://orvel.localhost/", false, false},
        {"http://orvel.localhost.evil.com/", false, false},
        {"https://orvel.localhost.evil.com/", false, false},
        {"http://evil.orvel.localhost/", false, false},     // not a registered protocol
        {"http://other.localhost/", false, false},
        {"http://localhost/", false, false},
        {"http://orvel.localhost@evil.com/", false, false},  // user info, the host is evil.com
        {"https://chat.orvel.com/chat", false, false},
        {"https://chat.orvel.com.evil/chat", false, false},
        {"data:text/html,<p>orvel://localhost/</p>", false, false},
        {"about:blank", false, false},
        {"", false, false},
        {"not a url", false, false},
        {"/index.html", false, false},
    };
    const LocalOrigin linux_origin{LocalOrigin::Form::CustomScheme};
    const LocalOrigin windows_origin{LocalOrigin::Form::LocalhostHost};
    for (const auto& c : cases) {
        EXPECT_EQ(is_local_origin(c.address, linux_origin), c.linux_local) << "linux: " << c.address;
        EXPECT_EQ(is_local_origin(c.address, windows_origin), c.windows_local) << "windows: " << c.address;
    }
}

TEST(LocalOrigin, AnotherRegisteredProtocolIsLocalOnlyInTheLocalScheme) {
    LocalOrigin windows_origin{LocalOrigin::Form::LocalhostHost};
    windows_origin.custom_protocols.push_back("media");
    EXPECT_TRUE(is_local_origin("http://media.localhost/x", windows_origin));
    EXPECT_TRUE(is_local_origin("https://media.localhost/x", windows_origin));
    EXPECT_FALSE(is_local_origin("media://localhost/x", windows_origin));
}

}  // namespace
}  // namespace orvel
