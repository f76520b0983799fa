// The offline page: the words and the button are there, the policy lets it
// fetch nothing, and a host or address of any spelling stays text.
#include "shell/offline_page.h"

#include <gtest/gtest.h>

namespace orvel::shell {
namespace {

using std::chrono::seconds;

TEST(OfflinePage, SaysWhatHappensAndWhenAndOffersTryAgain) {
    const std::string html = offline_page_html({"chat.orvel.com", "https://chat.orvel.com/chat", seconds(3), seconds(15)});
    for (const char* part : {"Orvel cannot reach the chat service", "<strong>chat.orvel.com</strong>",
                             "checks again in 3 s", "data-every=\"15\"", ">Try again</button>",
                             "data-address=\"https://chat.orvel.com/chat\"",
                             "default-src 'none'", "form-action 'none'", "base-uri 'none'"})
        EXPECT_NE(html.find(part), std::string::npos) << part;
}

TEST(OfflinePage, ValuesStayText) {
    const std::string html =
        offline_page_html({"<img src=x onerror=alert(1)>", "https://h/\"><script>x()</script>'", seconds(3), seconds(3)});
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_EQ(html.find("<script>x()"), std::string::npos);
    EXPECT_NE(html.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
    EXPECT_NE(html.find("data-address=\"https://h/&quot;&gt;&lt;script&gt;x()&lt;/script&gt;&#39;\""), std::string::npos);
}

}  // namespace
}  // namespace orvel::shell
