#include <gtest/gtest.h>

#include "bridge/embedded_scripts.h"
#include "bridge/init_scripts.h"

namespace orvel::bridge {
namespace {

TEST(InitScripts, ConfigurationGoesInAsJsonAndTheKeyOnce) {
    const std::string key = "a\"b\\c</script>de.fg-hij";
    auto scripts = init_scripts({.key = key, .window_label = "main\"x", .webview_label = "main", .transport = "/*T*/"});
    ASSERT_EQ(scripts.size(), 2u);
    const std::string& bridge = scripts[0];
    EXPECT_EQ(bridge.find("__ORVEL_CONFIG__"), std::string::npos);
    EXPECT_EQ(bridge.find("/*__ORVEL_TRANSPORT__*/"), std::string::npos);
    EXPECT_NE(bridge.find("/*T*/"), std::string::npos);
    const std::string quoted_key = R"("key":"a\"b\\c</script>de.fg-hij")";
    auto at = bridge.find(quoted_key);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(bridge.find("a\\\"b", at + quoted_key.size()), std::string::npos);  // once only
    EXPECT_NE(bridge.find(R"("windowLabel":"main\"x")"), std::string::npos);
    EXPECT_NE(bridge.find(R"("freezePrototype":false)"), std::string::npos);
#if defined(_WIN32)
    EXPECT_NE(bridge.find(R"("os":"windows")"), std::string::npos);
#else
    EXPECT_NE(bridge.find(R"("os":"linux")"), std::string::npos);
#endif
    EXPECT_NE(bridge.find("os: config.os"), std::string::npos);  // the page can read it
    EXPECT_EQ(scripts[1], embedded::drag_region_js);
    EXPECT_NE(scripts[1].find("data-orvel-drag-region"), std::string::npos);
}

}  // namespace
}  // namespace orvel::bridge
