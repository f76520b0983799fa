// Call admission over the product's access record, and over small tables
// for the rules the product's data never reaches (denials, remote grants,
// the app-level check flag, web-view patterns).
#include <gtest/gtest.h>

#include "refusal_texts.h"
#include "resolved_access.h"

namespace orvel {
namespace {

constexpr std::string_view kKey = "0123456789abcdefghij";
constexpr const char* kLocalPage = "orvel://localhost/index.html";
constexpr const char* kChatPage = "https://chat.orvel.com/chat";

const ResolvedAccess& product() {
    static const ResolvedAccess record = ResolvedAccess::build(LocalOrigin{LocalOrigin::Form::CustomScheme}).value();
    return record;
}

using Verdict = Admission::Verdict;

Admission admit(const ResolvedAccess& access, std::string_view command, std::string_view page,
                std::string_view window = "main", std::string_view key = kKey, std::string_view webview = "main") {
    return access.admit_call(PageCall{command, key, page, window, webview}, kKey);
}

TEST(Admission, LocalPagesOfMainPassForEveryListedNameAndRemotePagesForNone) {
    for (const auto& [name, grants] : product().allowed()) {
        auto local = admit(product(), name, kLocalPage);
        EXPECT_EQ(local.verdict, Verdict::Admitted) << name;
        EXPECT_EQ(local.grants.size(), 1u) << name;
        auto remote = admit(product(), name, kChatPage);
        EXPECT_EQ(remote.verdict, Verdict::Refused) << name;
        EXPECT_EQ(remote.refusal, "Command " + name + " not allowed by ACL");
    }
}

struct AdmissionCase {
    const char* what;
    const char* command;
    const char* page;
    const char* window;
    Verdict verdict;
    const char* refusal;  // for Refused
};

TEST(Admission, EdgeCases) {
    const AdmissionCase cases[] = {
        {"local inner_size", "plugin:window|inner_size", kLocalPage, "main", Verdict::Admitted, ""},
        {"remote inner_size", "plugin:window|inner_size", kChatPage, "main", Verdict::Refused,
         "Command plugin:window|inner_size not allowed by ACL"},
        {"start_dragging local", "plugin:window|start_dragging", kLocalPage, "main", Verdict::Refused,
         "Command plugin:window|start_dragging not allowed by ACL"},
        {"start_dragging remote", "plugin:window|start_dragging", kChatPage, "main", Verdict::Refused,
         "Command plugin:window|start_dragging not allowed by ACL"},
        {"set_size local", "plugin:window|set_size", kLocalPage, "main", Verdict::Refused,
         "Command plugin:window|set_size not allowed by ACL"},
        {"window Main", "plugin:window|inner_size", kLocalPage, "Main", Verdict::Refused,
         "Command plugin:window|inner_size not allowed by ACL"},
        {"window main2", "plugin:app|version", kLocalPage, "main2", Verdict::Refused,
         "Command plugin:app|version not allowed by ACL"},
        {"unprefixed local", "greet", kLocalPage, "main", Verdict::Admitted, ""},
        {"unprefixed local, other window", "greet", kLocalPage, "other", Verdict::Admitted, ""},
        {"unprefixed remote", "greet", kChatPage, "main", Verdict::Refused, "Command greet not allowed by ACL"},
        {"unknown group local", "plugin:nosuch|thing", kLocalPage, "main", Verdict::Refused,
         "Command plugin:nosuch|thing not allowed by ACL"},
        {"tray local", "plugin:tray|new", kLocalPage, "main", Verdict::Admitted, ""},
        {"extra piece", "plugin:window|inner_size|x", kLocalPage, "main", Verdict::Refused,
         "Command plugin:window|inner_size|x not allowed by ACL"},
        {"no bar", "plugin:window", kLocalPage, "main", Verdict::Refused, "Command plugin:window not allowed by ACL"},
        {"case differs", "plugin:Window|inner_size", kLocalPage, "main", Verdict::Refused,
         "Command plugin:Window|inner_size not allowed by ACL"},
        {"channel fetch remote", "plugin:__orvel_channel__|fetch", kChatPage, "main", Verdict::Admitted, ""},
        {"channel fetch, any window", "plugin:__orvel_channel__|fetch", kChatPage, "x", Verdict::Admitted, ""},
        {"channel fetch extra piece", "plugin:__orvel_channel__|fetch|x", kChatPage, "main", Verdict::Refused,
         "Command plugin:__orvel_channel__|fetch|x not allowed by ACL"},
        {"channel other command", "plugin:__orvel_channel__|other", kChatPage, "main", Verdict::Refused,
         "Command plugin:__orvel_channel__|other not allowed by ACL"},
        {"look-alike host", "plugin:app|version", "orvel://localhost.evil.com/", "main", Verdict::Refused,
         "Command plugin:app|version not allowed by ACL"},
        {"unparsable page address", "plugin:app|version", "", "main", Verdict::Refused,
         "Command plugin:app|version not allowed by ACL"},
    };
    for (const auto& c : cases) {
        auto admission = admit(product(), c.command, c.page, c.window);
        EXPECT_EQ(admission.verdict, c.verdict) << c.what;
        EXPECT_EQ(admission.refusal, c.refusal) << c.what;
    }
}

TEST(Admission, WrongOrMissingKeyDropsTheCall) {
    for (std::string_view key : {std::string_view(""), std::string_view("0123456789abcdefghiJ"),
                                 std::string_view("0123456789abcdefghi"), std::string_view("0123456789abcdefghijk")}) {
        for (const char* page : {kLocalPage, kChatPage}) {
            auto admission = admit(product(), "plugin:app|version", page, "main", key);
            EXPECT_EQ(admission.verdict, Verdict::Dropped) << key;
            EXPECT_TRUE(admission.refusal.empty());
        }
    }
    // The channel fetch is exempt from the access check, not from the key.
    EXPECT_EQ(admit(product(), "plugin:__orvel_channel__|fetch", kChatPage, "main", "wrong").verdict, Verdict::Dropped);
}

TEST(Admission, ParsesTheNameForDispatch) {
    struct NameCase {
        const char* full;
        bool group_command;
        const char* group;
        const char* command;
    };
    const NameCase cases[] = {
        {"plugin:window|inner_size", true, "window", "inner_size"},
        {"plugin:window|inner_size|x", true, "window", "inner_size"},
        {"plugin:window", true, "window", ""},
        {"plugin:window|", true, "window", ""},
        {"plugin:|x", true, "", "x"},
        {"greet", false, "", ""},
        {"Plugin:window|x", false, "", ""},
    };
    for (const auto& c : cases) {
        auto name = parse_command_name(c.full);
        EXPECT_EQ(name.is_group_command, c.group_command) << c.full;
        EXPECT_EQ(name.group, c.group) << c.full;
        EXPECT_EQ(name.command, c.command) << c.full;
    }
}

// A hand-made record: remote grants, a web-view pattern and denials.
constexpr std::string_view kMain[] = {"main"};
constexpr std::string_view kSide[] = {"side-*"};
constexpr compiled::Grant kAllowed[] = {
    {"plugin:demo|both", true, "", kMain, {}},
    {"plugin:demo|both", false, "https://chat.orvel.com/*", kMain, {}},
    {"plugin:demo|denied_local", true, "", kMain, {}},
    {"plugin:demo|denied_remote", true, "", kMain, {}},
    {"plugin:demo|webview_only", true, "", {}, kSide},
};
constexpr compiled::Grant kDenied[] = {
    {"plugin:demo|denied_local", true, "", kSide, {}},  // labels play no part in a denial
    {"plugin:demo|denied_remote", false, "*", kMain, {}},
};

ResolvedAccess demo(bool app_check = false) {
    return ResolvedAccess::from_tables(kAllowed, kDenied, {}, LocalOrigin{LocalOrigin::Form::CustomScheme}, app_check)
        .value();
}

TEST(Admission, GrantContextsDenialsAndWebViewPatterns) {
    const auto access = demo();
    struct Case {
        const char* command;
        const char* page;
        const char* webview;
        std::size_t grants;  // 0: refused
    };
    const Case cases[] = {
        {"plugin:demo|both", kLocalPage, "main", 1},
        {"plugin:demo|both", kChatPage, "main", 1},
        {"plugin:demo|both", "https://chat.orvel.com.evil/chat", "main", 0},
        {"plugin:demo|denied_local", kLocalPage, "main", 0},
        {"plugin:demo|denied_remote", kLocalPage, "main", 1},  // a remote denial does not touch local pages
        {"plugin:demo|webview_only", kLocalPage, "side-left", 1},
        {"plugin:demo|webview_only", kLocalPage, "main", 0},
    };
    for (const auto& c : cases) {
        auto admission = access.admit_call(PageCall{c.command, kKey, c.page, "main", c.webview}, kKey);
        EXPECT_EQ(admission.grants.size(), c.grants) << c.command << " from " << c.page;
        EXPECT_EQ(admission.verdict, c.grants ? Verdict::Admitted : Verdict::Refused) << c.command << " from " << c.page;
    }
}

TEST(Admission, AppLevelCheckFlagSubjectsUnprefixedLocalCallsToTheList) {
    EXPECT_EQ(demo(false).admit_call(PageCall{"greet", kKey, kLocalPage, "main", "main"}, kKey).verdict, Verdict::Admitted);
    auto checked = demo(true).admit_call(PageCall{"greet", kKey, kLocalPage, "main", "main"}, kKey);
    EXPECT_EQ(checked.verdict, Verdict::Refused);
    EXPECT_EQ(checked.refusal, not_allowed_text("greet"));
}

TEST(Admission, RefusalTexts) {
    EXPECT_EQ(not_allowed_text("plugin:window|inner_size"), "Command plugin:window|inner_size not allowed by ACL");
    EXPECT_EQ(group_not_found_text("tray"), "plugin tray not found");
    EXPECT_EQ(command_not_found_text("new"), "Command new not found");
}

}  // namespace
}  // namespace orvel
