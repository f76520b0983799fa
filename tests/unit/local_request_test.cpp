// Requests at the local origin, end to end through the real store: path
// rules, the four lookups, content types, Access-Control-Allow-Origin, and
// the security headers that only a configured policy adds.
#include <gtest/gtest.h>

#include <string>

#include "app_config.h"
#include "build_settings.h"
#include "content_security.h"
#include "embedded_assets.h"
#include "local_request.h"
#include "test_asset_map.h"

namespace orvel {
namespace {

constexpr std::string_view kPage =
    R"(<!DOCTYPE html><html><head><meta charset="utf-8" /><title>Orvel</title></head><body></body></html>)";
constexpr std::string_view kOrigin = "orvel://localhost";
const std::string kLongPath(100000, 'a');

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

SecurityConfig client_security() { return build_app_config().value().security; }

TEST(LocalRequest, AnswersUnderTheClientsOwnConfiguration) {
    enum class Store { Embedded, Empty };
    struct Case {
        const char* what;
        Store store;
        std::string address;
        int status;
        std::string type;
        std::string body;
    } cases[] = {
        {"empty address", Store::Embedded, "", 200, "text/html", std::string(kPage)},
        {"bare origin", Store::Embedded, "orvel://localhost", 200, "text/html", std::string(kPage)},
        {"root", Store::Embedded, "orvel://localhost/", 200, "text/html", std::string(kPage)},
        {"chat page", Store::Embedded, "orvel://localhost/chat", 200, "text/html", std::string(kPage)},
        {"several components", Store::Embedded, "orvel://localhost/a/b/", 200, "text/html", std::string(kPage)},
        {"svg goes by extension", Store::Embedded, "orvel://localhost/x.svg", 200, "image/svg+xml", std::string(kPage)},
        {"query and fragment", Store::Embedded, "orvel://localhost/index.html?q=1#f", 200, "text/html", std::string(kPage)},
        {"query never names the type", Store::Embedded, "orvel://localhost/page?x.svg", 200, "text/html", std::string(kPage)},
        {"percent-encoded", Store::Embedded, "orvel://localhost/%69ndex.html", 200, "text/html", std::string(kPage)},
        {"invalid escapes", Store::Embedded, "orvel://localhost/%zz%4%", 200, "text/html", std::string(kPage)},
        {"invalid UTF-8", Store::Embedded, "orvel://localhost/%ff%c0.svg", 200, "image/svg+xml", std::string(kPage)},
        {"very long path", Store::Embedded, "orvel://localhost/" + kLongPath, 200, "text/html", std::string(kPage)},
        {"another origin", Store::Embedded, "https://localhost/x.svg", 200, "text/html", std::string(kPage)},

        // With nothing stored, the 500 answer shows which name the path gave.
        {"empty address", Store::Empty, "", 500, "text/plain", "asset not found: index.html"},
        {"root", Store::Empty, "orvel://localhost/", 500, "text/plain", "asset not found: index.html"},
        {"chat page", Store::Empty, "orvel://localhost/chat", 500, "text/plain", "asset not found: chat"},
        {"one trailing slash dropped", Store::Empty, "orvel://localhost/a/b//", 500, "text/plain", "asset not found: a/b/"},
        {"query and fragment cut", Store::Empty, "orvel://localhost/x.svg?q=1/#f", 500, "text/plain", "asset not found: x.svg"},
        {"fragment before query", Store::Empty, "orvel://localhost/x#a?b", 500, "text/plain", "asset not found: x"},
        {"percent-encoded", Store::Empty, "orvel://localhost/%69ndex%2Ehtml", 500, "text/plain", "asset not found: index.html"},
        {"invalid escapes kept", Store::Empty, "orvel://localhost/%zz%4%", 500, "text/plain", "asset not found: %zz%4%"},
        {"invalid byte", Store::Empty, "orvel://localhost/%ff", 500, "text/plain", "asset not found: \uFFFD"},
        {"truncated sequence", Store::Empty, "orvel://localhost/%e2%82A", 500, "text/plain", "asset not found: \uFFFDA"},
        {"surrogate", Store::Empty, "orvel://localhost/%ed%a0%80", 500, "text/plain", "asset not found: \uFFFD\uFFFD\uFFFD"},
        {"valid UTF-8 kept", Store::Empty, "orvel://localhost/%e2%82%ac", 500, "text/plain", "asset not found: \u20AC"},
        {"very long path", Store::Empty, "orvel://localhost/" + kLongPath, 500, "text/plain", "asset not found: " + kLongPath},
    };

    const SecurityConfig security = client_security();
    const std::string origin(build::kChatOrigin);  // the main window's origin
    EmbeddedAssets embedded;
    testing::TestAssetMap nothing({});
    EmbeddedAssets empty(nothing.map());

    for (const Case& c : cases) {
        const AssetStore& store = c.store == Store::Embedded ? static_cast<const AssetStore&>(embedded) : empty;
        LocalResponse response = answer_local_request({store, security, std::string(kOrigin), origin}, c.address);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(response.status, c.status);
        // Exactly these two headers: no policy and no extra headers are configured.
        EXPECT_EQ(response.headers, (ResponseHeaders{{"Access-Control-Allow-Origin", origin}, {"Content-Type", c.type}}));
        EXPECT_EQ(text_of(response.body), c.body);
    }
}

TEST(LocalRequest, LookupsAndContentTypesOverSeveralAssets) {
    testing::TestAssetMap map(testing::packed({
        {"/index.html", std::string(kPage)},
        {"/chat.html", "<p>chat</p>"},
        {"/docs/index.html", "<html>docs"},
        {"/x.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
        {"/notes.txt", "plain words"},
        {"/bom.css", "\xEF\xBB\xBF" "body{}"},
        {"/logo.css", "\x89PNG\r\n\x1A\n...."},
        {"/broken.html", "<p>\xFF</p>"},
    }));
    EmbeddedAssets store(map.map());
    struct Case {
        std::string path, type, body;
    } cases[] = {
        {"/chat", "text/html", "<p>chat</p>"},                 // name + ".html"
        {"/docs/", "text/html", "<html>docs"},                 // name + "/index.html"
        {"/docs/index", "text/html", "<html>docs"},            // name + ".html"
        {"/x.svg", "image/svg+xml", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
        {"/notes.txt", "text/plain", "plain words"},           // no signature: the extension
        {"/bom.css", "text/css", "\xEF\xBB\xBF" "body{}"},     // a text/plain signature never wins
        {"/logo.css", "image/png", "\x89PNG\r\n\x1A\n...."},   // any other signature does
        {"/broken.html", "text/html", "<p>\uFFFD</p>"},        // pages are made valid UTF-8
        {"/missing", "text/html", std::string(kPage)},         // the fallback page
    };
    const SecurityConfig security;
    for (const Case& c : cases) {
        auto response = answer_local_request({store, security, std::string(kOrigin), "null"}, std::string(kOrigin) + c.path);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.header("Content-Type"), c.type);
        EXPECT_EQ(text_of(response.body), c.body);
    }
}

TEST(LocalRequest, ConfiguredPolicyAndHeadersAreSent) {
    testing::TestAssetMap map(testing::packed({{"/index.html", std::string(kPage)}, {"/x.svg", "<svg/>"}}),
                              {"'sha256-G'"}, {{"/index.html", {"'sha256-P'"}}});
    EmbeddedAssets store(map.map());
    SecurityConfig security;
    security.csp = ContentSecurityPolicy{std::map<std::string, std::vector<std::string>>{{"default-src", {"'self'"}}}};
    security.headers = ResponseHeaders{{"X-Frame-Options", "DENY"}, {"Cross-Origin-Opener-Policy", "same-origin"}};
    const std::string origin = "https://chat.orvel.com";

    auto page = answer_local_request({store, security, std::string(kOrigin), origin}, "orvel://localhost/chat");
    EXPECT_EQ(page.headers, (ResponseHeaders{
                                {"Access-Control-Allow-Origin", origin},
                                {"X-Frame-Options", "DENY"},
                                {"Cross-Origin-Opener-Policy", "same-origin"},
                                {"Content-Type", "text/html"},
                                {"Content-Security-Policy", "default-src 'self'; script-src 'self' 'sha256-G' 'sha256-P'"},
                            }));

    // Not a page: the extra headers, but no policy.
    auto image = answer_local_request({store, security, std::string(kOrigin), origin}, "orvel://localhost/x.svg");
    EXPECT_EQ(image.headers, (ResponseHeaders{
                                 {"Access-Control-Allow-Origin", origin},
                                 {"X-Frame-Options", "DENY"},
                                 {"Cross-Origin-Opener-Policy", "same-origin"},
                                 {"Content-Type", "image/svg+xml"},
                             }));
}

TEST(ContentSecurity, HashesJoinTheSourcesThatGovernScripts) {
    using Map = std::map<std::string, std::vector<std::string>>;
    struct Case {
        ContentSecurityPolicy policy;
        std::vector<std::string_view> hashes;
        std::string header;
    } cases[] = {
        {std::string("default-src 'self'; img-src *"), {}, "default-src 'self'; img-src *"},
        {std::string(" script-src 'self' ;img-src * "), {"'sha256-H'"}, "script-src 'self' 'sha256-H'; img-src *"},
        {Map{{"default-src", {"'self'"}}, {"img-src", {"*", "data:"}}}, {}, "default-src 'self'; img-src * data:"},
        {Map{{"default-src", {"'none'"}}, {"script-src", {"'self'"}}}, {"'sha256-H'"}, "default-src 'none'; script-src 'self' 'sha256-H'"},
        {Map{{"img-src", {"*"}}}, {"'sha256-H'"}, "img-src *"},  // scripts unrestricted already
    };
    for (const Case& c : cases) EXPECT_EQ(content_security_header(c.policy, c.hashes), c.header);
}

}  // namespace
}  // namespace orvel
