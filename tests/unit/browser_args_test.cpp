#include <gtest/gtest.h>

#include "app_config.h"
#include "shell/browser_args.h"
#include "shell/debugger_variables.h"

namespace orvel::shell {
namespace {

constexpr const char* kDefault =
    "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection --autoplay-policy=no-user-gesture-required";

TEST(BrowserArguments, MainWindowGetsExactlyTheDefaultText) {
    auto args = browser_arguments(main_window_spec().value());
    ASSERT_TRUE(args);
    EXPECT_EQ(args.value(), kDefault);
    EXPECT_EQ(args.value().size(), 105u);
}

TEST(BrowserArguments, ProxyAndOverrideRules) {
    struct Case {
        const char* proxy;
        const char* expected_suffix;  // nullptr: "Invalid proxy url"
    };
    const Case cases[] = {
        {"http://proxy.example:3128", " --proxy-server=http://proxy.example:3128"},
        {"socks5://127.0.0.1:1080", " --proxy-server=socks5://127.0.0.1:1080"},
        {"http://proxy.example", " --proxy-server=http://proxy.example:80"},
        {"https://proxy.example:443", nullptr},
        {"ftp://proxy.example:21", nullptr},
        {"socks5:relative", nullptr},
    };
    for (const Case& c : cases) {
        WindowSpec spec;
        spec.proxyUrl = parse_url(c.proxy).value();
        auto args = browser_arguments(spec);
        if (c.expected_suffix) {
            ASSERT_TRUE(args) << c.proxy;
            EXPECT_EQ(args.value(), std::string(kDefault) + c.expected_suffix);
        } else {
            ASSERT_FALSE(args) << c.proxy;
            EXPECT_EQ(args.error().detail, "Invalid proxy url");
        }
    }

    WindowSpec replaced;
    replaced.additionalBrowserArgs = "--lang=vi";
    replaced.proxyUrl = parse_url("http://proxy.example:3128").value();
    EXPECT_EQ(browser_arguments(replaced).value(), "--lang=vi");  // nothing of the default part is kept
}

// What the trace names in an administrator's or user's added arguments.
TEST(BrowserArguments, RemoteDebuggingSwitchesAreFound) {
    using Names = std::vector<std::string>;
    const struct {
        const char* arguments;
        Names switches;
    } cases[] = {
        {"--remote-debugging-port=9222", {"--remote-debugging-port"}},
        {"  --lang=vi\t-remote-debugging-pipe --remote-debugging-port=1 --remote-debugging-port=2",
         {"-remote-debugging-pipe", "--remote-debugging-port"}},
        {"\"--remote-debugging-address=0.0.0.0\"", {"--remote-debugging-address"}},
        {kDefault, {}},
        {"--no-remote-debugging-port --x=--remote-debugging-port", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(remote_debugging_switches(c.arguments), c.switches) << c.arguments;
}

}  // namespace
}  // namespace orvel::shell
