#include <gtest/gtest.h>

#include "bridge/bridge_message.h"
#include "bridge/call_answer.h"

namespace orvel::bridge {
namespace {

TEST(BridgeMessage, DecodesAWellFormedCall) {
    auto message = decode_bridge_message(R"({"id":7,"cmd":"plugin:app|version","args":{"a":[1,2]},"key":"k"})");
    ASSERT_TRUE(message) << message.error().detail;
    EXPECT_EQ(message.value().id, 7);
    EXPECT_EQ(message.value().cmd, "plugin:app|version");
    EXPECT_EQ(message.value().args, Json::parse(R"({"a":[1,2]})"));
    EXPECT_EQ(message.value().key, "k");
}

TEST(BridgeMessage, RefusesMalformedMistypedAndOversizedMessages) {
    const std::string deep = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    const std::string too_deep = "[" + deep + "]";
    const std::string cases[] = {
        "",
        "not json",
        "[]",
        "null",
        R"({"id":1,"cmd":"c","args":null,"key":"k",})",        // trailing comma
        R"({"id":1,"cmd":"c","args":null,"key":"k"} x)",       // trailing text
        R"({"id":1,/*c*/"cmd":"c","args":null,"key":"k"})",    // comment
        R"({"id":"1","cmd":"c","args":null,"key":"k"})",
        R"({"id":1.5,"cmd":"c","args":null,"key":"k"})",
        R"({"id":18446744073709551615,"cmd":"c","args":null,"key":"k"})",
        R"({"id":1,"cmd":7,"args":null,"key":"k"})",
        R"({"id":1,"cmd":"c","args":null,"key":null})",
        R"({"id":1,"cmd":"c","args":null})",
        R"({"id":1,"cmd":"c","key":"k"})",
        R"({"cmd":"c","args":null,"key":"k"})",
        "{\"id\":1,\"cmd\":\"\xff\",\"args\":null,\"key\":\"k\"}",  // invalid UTF-8
        R"({"id":1,"cmd":"c","args":)" + too_deep + R"(,"key":"k"})",
        R"({"id":1,"cmd":"c","args":")" + std::string(kMaxMessageBytes, 'x') + R"(","key":"k"})",
    };
    for (const auto& text : cases) EXPECT_FALSE(decode_bridge_message(text)) << text.substr(0, 80);
    // Nesting up to the limit is fine.
    EXPECT_TRUE(decode_bridge_message(R"({"id":1,"cmd":"c","args":)" + deep.substr(1, deep.size() - 2) + R"(,"key":"k"})"));
}

TEST(BridgeMessage, ErrorsNeverRepeatTheMessage) {
    auto message = decode_bridge_message(R"({"id":"x","cmd":"c","args":null,"key":"SECRET-KEY"})");
    ASSERT_FALSE(message);
    EXPECT_EQ(message.error().describe().find("SECRET"), std::string::npos);
}

TEST(CallAnswer, AnswerTextIsAsciiJsonAndTheSettleScriptQuotesIt) {
    CallAnswer answer{3, false, Json("Command a\xe2\x80\xa8\"</script> not found")};
    std::string text = answer_text(answer);
    EXPECT_EQ(Json::parse(text), Json::parse(R"({"id":3,"ok":false,"value":"Command a\u2028\"</script> not found"})"));
    for (char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    std::string script = settle_script(answer);
    EXPECT_EQ(script, "window.__ORVEL_BRIDGE__.settle(" + Json(text).dump(-1, ' ', true) + ");");
}

}  // namespace
}  // namespace orvel::bridge
