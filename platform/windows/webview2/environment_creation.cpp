#include "environment_creation.h"

#include <windows.h>

#include <cstdio>

#include "com_base.h"

namespace orvel::win::webview2 {
namespace {

std::optional<std::wstring> environment_variable(const wchar_t* name) {
    DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    DWORD written = GetEnvironmentVariableW(name, value.data(), size);
    if (written >= size) return std::nullopt;
    value.resize(written);
    return value;
}

std::filesystem::path client_dll_in(const std::filesystem::path& version_folder) {
    return version_folder / L"EBWebView" / L"x64" / L"EmbeddedBrowserWebView.dll";
}

}  // namespace

Result<RuntimeLocation> locate_runtime() {
    if (auto folder = environment_variable(L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER"); folder && !folder->empty())
        return RuntimeLocation{client_dll_in(*folder), kFixedVersionRuntime};
    return make_error("runtime error", "Could not find the webview runtime, make sure it is installed");
}

std::optional<std::wstring> effective_user_data_folder(const std::optional<std::wstring>& preferred) {
    if (auto folder = environment_variable(L"WEBVIEW2_USER_DATA_FOLDER"); folder && !folder->empty()) return folder;
    return preferred;
}

Result<void> start_environment_creation(const RuntimeLocation& runtime, const std::optional<std::wstring>& user_data_folder,
                                        ICoreWebView2EnvironmentOptions* options,
                                        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    // Never unloaded: the runtime's objects live in it until the process ends.
    HMODULE client = LoadLibraryW(runtime.client_dll.c_str());
    if (!client)
        return make_error("runtime error", describe_failure("Loading the webview runtime's client library",
                                                            HRESULT_FROM_WIN32(GetLastError())));
    auto create = reinterpret_cast<CreateEnvironmentFunction>(
        reinterpret_cast<void*>(GetProcAddress(client, kCreateEnvironmentExport)));
    if (!create)
        return make_error("runtime error", describe_failure("Finding the webview runtime's creation function",
                                                            HRESULT_FROM_WIN32(GetLastError())));
    HRESULT started = create(true, runtime.runtime_type, user_data_folder ? user_data_folder->c_str() : nullptr,
                             options, handler);
    if (FAILED(started)) return make_error("runtime error", describe_failure("Creating the webview environment", started));
    return {};
}

std::string describe_failure(const char* what, HRESULT code) {
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(code));
    std::string text = std::string(what) + " failed (" + number;
    LPWSTR message = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<LPWSTR>(&message), 0, nullptr);
    if (length > 0) {
        std::wstring words(message, length);
        while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ')) words.pop_back();
        text += ": " + com::to_utf8(words);
    }
    LocalFree(message);
    return text + ")";
}

}  // namespace orvel::win::webview2
