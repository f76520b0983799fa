// Folder names the page asks for come back as UTF-8, whatever the ANSI code
// page, and an empty variable counts as unset.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "bridge/groups/known_directories.h"

namespace {

class SavedVariable {
public:
    explicit SavedVariable(const wchar_t* name) : name_(name) {
        wchar_t buffer[32768];
        const DWORD length = GetEnvironmentVariableW(name, buffer, 32768);
        if (length > 0 && length < 32768) old_ = std::wstring(buffer, length);
    }
    ~SavedVariable() { SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }

private:
    const wchar_t* name_;
    std::optional<std::wstring> old_;
};

TEST(KnownDirectories, NonAsciiFolderNamesComeBackAsUtf8) {
    SavedVariable profile(L"USERPROFILE");
    SavedVariable app_data(L"APPDATA");
    ASSERT_TRUE(SetEnvironmentVariableW(L"USERPROFILE", L"C:\\Users\\Jos\u00e9 \u65e5\u672c"));
    ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", L"C:\\Users\\Jos\u00e9 \u65e5\u672c\\AppData\\Roaming"));
    EXPECT_EQ(orvel::bridge::known_directory("home", "com.orvel.desktop"), "C:\\Users\\Jos\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac");
    EXPECT_EQ(orvel::bridge::known_directory("appData", "com.orvel.desktop"),
              "C:\\Users\\Jos\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\\AppData\\Roaming\\com.orvel.desktop");
}

TEST(KnownDirectories, AnEmptyVariableIsUnset) {
    SavedVariable temp(L"TEMP");
    ASSERT_TRUE(SetEnvironmentVariableW(L"TEMP", L""));
    EXPECT_EQ(orvel::bridge::known_directory("temp", "com.orvel.desktop"), std::nullopt);
}

}  // namespace
