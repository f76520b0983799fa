// Finding an installed web view runtime: the environment's fixed folder and
// the installer's registry records, each against the minimum version.
#include <gtest/gtest.h>

#include "runtime_folders.h"
#include "webview2_loader.h"

namespace orvel::win::webview2 {
namespace {

using win::testing::ScopedEnvironment;
using win::testing::ScratchFolder;

constexpr const wchar_t* kFolderVariable = L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";
constexpr const wchar_t* kStable = L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr const wchar_t* kBeta = L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}";

TEST(RuntimeSearch, NothingInstalledMeansNoRuntime) {
    // A fresh Wine prefix has no runtime: this is the missing-runtime case.
    EXPECT_FALSE(available_browser_version());
}

TEST(RuntimeSearch, FixedFolderFromTheEnvironmentAgainstTheMinimum) {
    struct Case {
        const char* version;
        bool found;
    };
    ScratchFolder scratch(L"fixed");
    for (auto [version, found] : {Case{"120.0.2210.91", true}, Case{"86.0.616.0", true}, Case{"86.0.615.99", false}}) {
        auto folder = scratch.add_runtime(version, version);
        ScopedEnvironment variable(kFolderVariable, folder.wstring());
        auto runtime = find_runtime();
        ASSERT_EQ(runtime.ok(), found) << version;
        if (!found) continue;
        EXPECT_EQ(runtime.value().version, std::filesystem::path(version).wstring());
        EXPECT_TRUE(runtime.value().fixed);
        EXPECT_EQ(available_browser_version().value(), runtime.value().version);
    }
}

TEST(RuntimeSearch, FixedFolderWithoutTheClientLibraryIsNoRuntime) {
    ScratchFolder scratch(L"empty");
    ScopedEnvironment variable(kFolderVariable, scratch.path().wstring());
    EXPECT_FALSE(find_runtime());
}

TEST(RuntimeSearch, RelativeFixedFolderIsNextToTheExecutable) {
    auto folder = win::testing::test_binary_folder() / "relative-runtime";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "EBWebView" / "x64");
    std::filesystem::copy_file(win::testing::test_binary_folder() / "runtime-120.0.2210.91.dll",
                               folder / "EBWebView" / "x64" / "EmbeddedBrowserWebView.dll");
    ScopedEnvironment variable(kFolderVariable, L"relative-runtime");
    auto runtime = find_runtime();
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(runtime);
    EXPECT_EQ(runtime.value().version, L"120.0.2210.91");
}

// Installer records under HKEY_CURRENT_USER, removed again afterwards.
class InstalledRuntime : public ::testing::Test {
protected:
    void record(const wchar_t* key, const std::filesystem::path& folder) {
        HKEY handle = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr,
                                  &handle, nullptr),
                  ERROR_SUCCESS);
        std::wstring text = folder.wstring();
        RegSetValueExW(handle, L"EBWebView", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
        written_.push_back(key);
    }
    void TearDown() override {
        for (const wchar_t* key : written_) RegDeleteKeyExW(HKEY_CURRENT_USER, key, KEY_WOW64_32KEY, 0);
    }
    ScratchFolder scratch_{L"installed"};
    std::vector<const wchar_t*> written_;
};

TEST_F(InstalledRuntime, StableChannelIsFoundByItsFolderName) {
    record(kStable, scratch_.add_runtime("Application\\120.0.2210.91", "120.0.2210.91"));
    auto runtime = find_runtime();
    ASSERT_TRUE(runtime);
    EXPECT_EQ(runtime.value().version, L"120.0.2210.91");
    EXPECT_FALSE(runtime.value().fixed);
}

TEST_F(InstalledRuntime, TooOldStableGivesWayToBeta) {
    record(kStable, scratch_.add_runtime("Stable\\86.0.615.99", "86.0.615.99"));
    record(kBeta, scratch_.add_runtime("Beta\\120.0.2210.91", "120.0.2210.91"));
    auto runtime = find_runtime();
    ASSERT_TRUE(runtime);
    EXPECT_EQ(runtime.value().version, L"120.0.2210.91 beta");
}

TEST_F(InstalledRuntime, RecordWithoutTheClientLibraryIsSkipped) {
    auto folder = scratch_.path() / "Gone" / "120.0.2210.91";
    std::filesystem::create_directories(folder);
    record(kStable, folder);
    EXPECT_FALSE(find_runtime());
}

}  // namespace
}  // namespace orvel::win::webview2
