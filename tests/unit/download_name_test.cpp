#include <gtest/gtest.h>

#include "shell/download_name.h"

namespace orvel::shell {
namespace {

TEST(DownloadName, KeepsOnlyASafeLastComponent) {
    const std::pair<std::string, std::string> cases[] = {
        {"report.pdf", "report.pdf"},
        {"../../.bashrc", "bashrc"},
        {"/etc/passwd", "passwd"},
        {"C:\\Windows\\system.ini", "system.ini"},
        {"a\nb\tc\x7f.txt", "a_b_c_.txt"},
        {"what?<is>:this|*\".txt", "what__is__this___.txt"},
        {" . notes.txt . ", "notes.txt"},
        {"", "download"},
        {"..", "download"},
        {"dir/", "download"},
        {"caf\xc3\xa9.txt", "caf\xc3\xa9.txt"},
        {std::string(300, 'a'), std::string(200, 'a')},
        {std::string(199, 'a') + "\xc3\xa9", std::string(199, 'a')},  // no half character at the cut
    };
    for (const auto& [suggested, expected] : cases) EXPECT_EQ(sanitized_download_name(suggested), expected) << suggested;
}

}  // namespace
}  // namespace orvel::shell
