#include <gtest/gtest.h>

#include <filesystem>

#include "bridge/groups/path_syntax.h"

namespace orvel::bridge {
namespace {

// POSIX syntax must give what the C++ library gives on this system.
TEST(PathSyntax, PosixMatchesTheLibrary) {
    const char* const paths[] = {
        "", ".", "..", "/", "///a", "a", "a/", "a//b", "/a/b/", "a/./b", "a/../b", "a/b/..", "a/b/../",
        "../a/../..", "./", ".profile", "a/.hidden", "file.tar.gz", "dir.d/", "/..", "/../a", "a/.", "a/..",
        "..a/b", "a/b/./../c/", "x/../../y", "a/b/c/../../..", "../.", "/x/./y/../z/", "a\\b", "é/ü.txt",
    };
    for (const char* text : paths) {
        SCOPED_TRACE(text);
        std::filesystem::path library(text);
        PathText ours(text, PathSyntax::Posix);
        EXPECT_EQ(ours.is_absolute(), library.is_absolute());
        EXPECT_EQ(ours.parent_path(), library.parent_path().string());
        EXPECT_EQ(ours.filename(), library.filename().string());
        EXPECT_EQ(ours.extension(), library.extension().string());
        EXPECT_EQ(ours.lexically_normal(), library.lexically_normal().string());
    }
    // The one place the library (GCC 12) keeps a doubled separator; the normal
    // form has a single one.
    EXPECT_EQ(PathText("//", PathSyntax::Posix).lexically_normal(), "/");

    const std::pair<const char*, const char*> joins[] = {
        {"", "a"}, {"a", ""}, {"a", "b"}, {"a/", "b"}, {"a", "/b"}, {"/", "b"}, {"/x", "../y"}, {"a//", "./b/"},
    };
    for (auto [base, more] : joins) {
        SCOPED_TRACE(std::string(base) + " / " + more);
        PathText ours(base, PathSyntax::Posix);
        ours /= more;
        EXPECT_EQ(ours.text(), (std::filesystem::path(base) / more).string());
    }
}

TEST(PathSyntax, WindowsRootsSeparatorsAndNormalForm) {
    struct Case {
        const char* path;
        bool absolute;
        const char* parent;
        const char* filename;
        const char* extension;
        const char* normal;
    };
    const Case cases[] = {
        {"C:\\a\\b.txt", true, "C:\\a", "b.txt", ".txt", "C:\\a\\b.txt"},
        {"C:/a/./b/../c", true, "C:/a/./b/..", "c", "", "C:\\a\\c"},
        {"C:a", false, "C:", "a", "", "C:a"},
        {"C:", false, "C:", "", "", "C:"},
        {"C:\\", true, "C:\\", "", "", "C:\\"},
        {"C:\\..\\a", true, "C:\\..", "a", "", "C:\\a"},
        {"C:x\\..\\..", false, "C:x\\..", "..", "", "C:.."},
        {"\\a", false, "\\", "a", "", "\\a"},
        {"\\\\server\\share\\x", true, "\\\\server\\share", "x", "", "\\\\server\\share\\x"},
        {"//server/share/../x", true, "//server/share/..", "x", "", "\\\\server\\x"},
        {"a/b\\c.d/", false, "a/b\\c.d", "", "", "a\\b\\c.d\\"},
        {"a\\..\\..\\b", false, "a\\..\\..", "b", "", "..\\b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PathText path(c.path, PathSyntax::Windows);
        EXPECT_EQ(path.is_absolute(), c.absolute);
        EXPECT_EQ(path.parent_path(), c.parent);
        EXPECT_EQ(path.filename(), c.filename);
        EXPECT_EQ(path.extension(), c.extension);
        EXPECT_EQ(path.lexically_normal(), c.normal);
    }
    const std::tuple<const char*, const char*, const char*> joins[] = {
        {"C:\\a", "b", "C:\\a\\b"},     {"C:\\a", "D:\\b", "D:\\b"}, {"C:\\a", "\\b", "C:\\b"},
        {"C:\\a", "D:b", "D:b"},        {"C:\\a", "C:b", "C:\\a\\b"}, {"a/", "b", "a/b"},
        {"C:", "b", "C:b"},             {"", "a", "a"},
    };
    for (auto [base, more, joined] : joins) {
        SCOPED_TRACE(std::string(base) + " / " + more);
        PathText path(base, PathSyntax::Windows);
        path /= more;
        EXPECT_EQ(path.text(), joined);
    }
}

}  // namespace
}  // namespace orvel::bridge
