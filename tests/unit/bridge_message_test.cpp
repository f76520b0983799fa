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
        R"({"id":1,"cmd":"c","args":null,"overLimit":1,"key":"k"})",
        "{\"id\":1,\"cmd\":\"\xff\",\"args\":null,\"key\":\"k\"}",  // invalid UTF-8
        R"({"id":1,"cmd":"c","args":)" + too_deep + R"(,"key":"k"})",
        R"({"id":1,"cmd":"c","args":")" + std::string(kMaxMessageBytes, 'x') + R"(","key":"k"})",
    };
    for (const auto& text : cases) EXPECT_FALSE(decode_bridge_message(text)) << text.substr(0, 80);
    // Nesting up to the limit is fine.
    EXPECT_TRUE(decode_bridge_message(R"({"id":1,"cmd":"c","args":)" + deep.substr(1, deep.size() - 2) + R"(,"key":"k"})"));
}

// The bridge script's compact spelling is read without the full parse; a
// leading space (still the same JSON) always takes the full parse. Both must
// agree on every text, those that look compact but are not included.
TEST(BridgeMessage, TheCompactSpellingReadsAsTheFullParseDoes) {
    const std::string cases[] = {
        R"({"id":7,"cmd":"plugin:app|version","args":null,"key":"k"})",
        R"({"id":-0,"cmd":"c","args":{"a":[1,"\"}"]},"key":""})",
        R"({"id":0,"cmd":"","args":" ,\"key\":\"x","key":"k"})",
        R"({"id":1,"cmd":"c","args":{"q":1,"key":"k"},"key":"real"})",
        R"({"id":1,"cmd":"c","args": [ 1 ] ,"key":"k"})",
        R"({"id":1,"cmd":"c","args":"\ud800","key":"k"})",
        R"({"id":1,"cmd":"c","args":1,"key":"a","key":"b"})",    // a duplicate key
        R"({"id":1,"cmd":"c","args":1,"cmd":"d","key":"b"})",    // a duplicate command
        R"({"id":1,"cmd":"c","args":{"q":1,"key":"k"})",          // no key of its own
        R"({"id":1,"cmd":"c","args":1,"key":"k\"x"})",          // escapes go to the full parse
        R"({"id":1,"cmd":"\u0063","args":1,"key":"k"})",
        R"({"id":1,"cmd":"c","args":,"key":"k"})",
        R"({"id":01,"cmd":"c","args":1,"key":"k"})",
        R"({"id":1e2,"cmd":"c","args":1,"key":"k"})",
        R"({"id":+1,"cmd":"c","args":1,"key":"k"})",
        R"({"id":9223372036854775807,"cmd":"c","args":1,"key":"k"})",
        R"({"id":9223372036854775808,"cmd":"c","args":1,"key":"k"})",
        R"({"id":1,"cmd":"c","args":1,"key":"k"}})",
        R"({"id":1,"cmd":"c","args":1"key":"k"})",
        R"({"id":1,"cmd":"c","key":"k"})",
        R"({"id":1,"cmd":"c"})",
        "{\"id\":1,\"cmd\":\"c\",\"args\":\"\xff\",\"key\":\"k\"}",
        "{\"id\":1,\"cmd\":\"c\xc3\xa9\",\"args\":1,\"key\":\"k\"}",
        "{\"id\":1,\"cmd\":\"c\",\"args\":1,\"key\":\"k\tx\"}",
        std::string(R"({"id":1,"cmd":"c","args":3)") + '\0' + R"(,"id":3,"key":"k"})",  // a raw U+0000
    };
    for (const std::string& text : cases) {
        auto compact = decode_bridge_message(text), full = decode_bridge_message(" " + text);
        ASSERT_EQ(bool(compact), bool(full)) << text;
        if (!compact) continue;
        EXPECT_EQ(compact.value().id, full.value().id) << text;
        EXPECT_EQ(compact.value().cmd, full.value().cmd) << text;
        EXPECT_EQ(compact.value().args, full.value().args) << text;
        EXPECT_EQ(compact.value().key, full.value().key) << text;
    }
}

TEST(BridgeMessage, LoneSurrogateEscapesReadAsReplacementCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("\ud800")", "\xEF\xBF\xBD"},
        {R"("a\uDC00b")", "a\xEF\xBF\xBD" "b"},
        {R"("\ud800\ud800\udc00")", "\xEF\xBF\xBD\xF0\x90\x80\x80"},  // a lone one, then a pair
        {R"("\udbff x")", "\xEF\xBF\xBD x"},
        {R"("\\ud800")", "\\ud800"},  // an escaped backslash, then plain text
        {R"("\u00e9\ud83d\ude00")", "\xC3\xA9\xF0\x9F\x98\x80"},
    };
    for (const auto& [text, expected] : cases) {
        auto value = parse_json(text);
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(value->get<std::string>(), expected) << text;
    }
    auto message = decode_bridge_message(R"({"id":2,"cmd":"c","args":{"\udc00":["\ud800"]},"key":"k"})");
    ASSERT_TRUE(message) << message.error().detail;
    EXPECT_EQ(message.value().args, Json::parse("{\"\xEF\xBF\xBD\":[\"\xEF\xBF\xBD\"]}"));
    // Outside strings nothing changes: this stays invalid.
    EXPECT_FALSE(parse_json(R"([\ud800])"));
}

TEST(BridgeMessage, OverLimitMessagesAreToldApartAndTheirEnvelopeRead) {
    const std::string big = R"({"id":9,"cmd":"plugin:app|version","args":")" + std::string(kMaxMessageBytes, 'x') +
                            R"(","key":"k\"ey"})";
    const std::string deep = R"({"id":-3,"cmd":"a\u00e9","args":)" + std::string(100, '[') + std::string(100, ']') +
                             R"(,"key":"k"})";
    for (const std::string& text : {big, deep}) {
        auto decoded = decode_bridge_message(text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, ErrorKind::page_message_over_limit);
    }
    auto envelope = read_call_envelope(big, big);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->id, 9);
    EXPECT_EQ(envelope->cmd, "plugin:app|version");
    EXPECT_EQ(envelope->key, "k\"ey");
    envelope = read_call_envelope(deep, deep);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->id, -3);
    EXPECT_EQ(envelope->cmd, "a\xC3\xA9");

    const char* unreadable[] = {
        R"({"id":"9","cmd":"c","args":0,"key":"k"})",
        R"({ "id":9,"cmd":"c","args":0,"key":"k"})",
        R"({"id":9,"cmd":"c"})",
        R"({"id":9,"cmd":7,"args":0,"key":"k"})",
        R"({"id":9,"cmd":"c","args":0,"key":"k"} )",
        R"({"id":9,"cmd":"c","args":0,"key":k})",
        R"({"id":99999999999999999999,"cmd":"c","args":0,"key":"k"})",
        R"({"id":9,"cmd":"c","args":0,"key":"k"x"})",
    };
    for (const char* text : unreadable) EXPECT_FALSE(read_call_envelope(text, text)) << text;
    EXPECT_EQ(decode_bridge_message(R"({"id":1,"cmd":"c","args":null,"key":"k",})").error().kind, ErrorKind::malformed_page_message);
}

TEST(BridgeMessage, ErrorsNeverRepeatTheMessage) {
    auto message = decode_bridge_message(R"({"id":"x","cmd":"c","args":null,"key":"SECRET-KEY"})");
    ASSERT_FALSE(message);
    EXPECT_EQ(message.error().describe().find("SECRET"), std::string::npos);
}

TEST(CallAnswer, AnswerTextIsAsciiJson) {
    CallAnswer answer{3, false, Json("Command a\xe2\x80\xa8\"</script> not found")};
    std::string text = answer_text(answer);
    EXPECT_EQ(Json::parse(text), Json::parse(R"({"id":3,"ok":false,"value":"Command a\u2028\"</script> not found"})"));
    for (char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

}  // namespace
}  // namespace orvel::bridge
