// Throw-away folders laid out like installed web view runtimes, holding one
// of the stand-in client libraries built next to the tests.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace orvel::win::testing {

inline std::filesystem::path test_binary_folder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

class ScratchFolder {
public:
    explicit ScratchFolder(const std::wstring& name)
        : path_(std::filesystem::temp_directory_path() / (L"orvel-test-" + name)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

    // <folder>\EBWebView\x64\EmbeddedBrowserWebView.dll carrying `version`.
    std::filesystem::path add_runtime(const std::filesystem::path& folder, const std::string& version) const {
        auto library_folder = path_ / folder / "EBWebView" / "x64";
        std::filesystem::create_directories(library_folder);
        std::filesystem::copy_file(test_binary_folder() / ("runtime-" + version + ".dll"),
                                   library_folder / "EmbeddedBrowserWebView.dll");
        return path_ / folder;
    }

private:
    std::filesystem::path path_;
};

// Sets an environment variable for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const std::wstring& value) : name_(name) {
        SetEnvironmentVariableW(name_, value.c_str());
    }
    ~ScopedEnvironment() { SetEnvironmentVariableW(name_, nullptr); }

private:
    const wchar_t* name_;
};

}  // namespace orvel::win::testing
