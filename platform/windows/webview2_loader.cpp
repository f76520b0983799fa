#include "webview2_loader.h"

#include <windows.h>

#include <array>
#include <optional>
#include <vector>

#include "executable_path.h"
#include "debug_trace.h"
#include "hresult_text.h"
#include "missing_runtime_dialog.h"
#include "shell/browser_version.h"
#include "webview2_interfaces.h"
#include "webview2_loader_overrides.h"
#include "wide_text.h"

namespace orvel::win::webview2 {
namespace {

struct Channel {
    const wchar_t* app_id;  // the runtime's updater product id
    const wchar_t* suffix;
};

// Most stable first; the first channel with a usable install wins.
constexpr std::array<Channel, 4> kChannels{{
    {L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}", L""},
    {L"{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}", L" beta"},
    {L"{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}", L" dev"},
    {L"{65C35B14-6C1D-4122-AC46-7148CC9D6497}", L" canary"},
}};

constexpr const wchar_t* kClientLibrary = L"\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";

Error not_found() { return make_error(ErrorKind::runtime, "no WebView2 runtime found"); }

bool file_exists(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool acceptable(const std::wstring& version) {
    auto parsed = shell::parse_browser_version(to_utf8(version));
    return parsed && *parsed >= shell::kMinimumBrowserVersion;
}

std::optional<std::wstring> registry_text(HKEY root, const std::wstring& path, const wchar_t* name) {
    HKEY key = nullptr;
    // The updater writes its machine-wide keys in the 32-bit view.
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, bytes = 0;
    std::optional<std::wstring> text;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && type == REG_SZ) {
        std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &bytes) ==
            ERROR_SUCCESS) {
            value.resize(wcsnlen(value.c_str(), value.size()));
            text = std::move(value);
        }
    }
    RegCloseKey(key);
    return text;
}

std::wstring executable_folder() {
    std::wstring path = executable_path();
    return path.substr(0, path.find_last_of(L"\\/"));
}

// The product version in a DLL's version resource (US English, Unicode).
std::optional<std::wstring> file_product_version(const std::wstring& file) {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
    if (size == 0) return std::nullopt;
    std::vector<std::uint8_t> data(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return std::nullopt;
    wchar_t* text = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\StringFileInfo\\040904B0\\ProductVersion", reinterpret_cast<void**>(&text),
                        &length) ||
        length == 0)
        return std::nullopt;
    return std::wstring(text, wcsnlen(text, length));
}

Result<RuntimeInstall> fixed_runtime(std::wstring folder) {
    bool relative = folder.size() < 2 || (folder[1] != L':' && !(folder[0] == L'\\' && folder[1] == L'\\'));
    if (relative) folder = executable_folder() + L"\\" + folder;
    // The Edge browser's own folder is not a web view runtime.
    if (folder.find(L"\\Edge\\Application\\") != std::wstring::npos)
        return make_error(ErrorKind::runtime, "the Edge browser folder cannot host a web view");
    auto library = folder + kClientLibrary;
    if (!file_exists(library)) return not_found();
    auto version = file_product_version(library);
    if (!version || !acceptable(*version)) return not_found();
    return RuntimeInstall{std::move(folder), std::move(*version), true};
}

}  // namespace

Result<RuntimeInstall> find_runtime() {
    LoaderOverrides overrides = read_loader_overrides();
    // A named folder wins over any channel choice.
    if (overrides.browser_executable_folder) return fixed_runtime(std::move(*overrides.browser_executable_folder));

    std::array<std::size_t, kChannels.size()> order{0, 1, 2, 3};
    if (overrides.least_stable_first) order = {3, 2, 1, 0};
    for (std::size_t index : order) {
        if (!(overrides.release_channels & (1u << index))) continue;
        const Channel& channel = kChannels[index];
        std::wstring key = std::wstring(L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\") + channel.app_id;
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            auto folder = registry_text(root, key, L"EBWebView");
            if (!folder || folder->empty()) continue;
            while (!folder->empty() && (folder->back() == L'\\' || folder->back() == L'/')) folder->pop_back();
            std::wstring version = folder->substr(folder->find_last_of(L"\\/") + 1);
            if (!acceptable(version) || !file_exists(*folder + kClientLibrary)) continue;
            return RuntimeInstall{std::move(*folder), version + channel.suffix, false};
        }
    }
    return not_found();
}

Result<std::wstring> available_browser_version() {
    auto runtime = find_runtime();
    if (!runtime) return runtime.error();
    return std::move(runtime).value().version;
}

std::optional<std::wstring> effective_user_data_folder(const std::optional<std::wstring>& preferred) {
    if (auto folder = read_loader_overrides().user_data_folder) return folder;
    return preferred;
}

std::wstring effective_browser_arguments(const std::wstring& ours) {
    auto added = read_loader_overrides().additional_browser_arguments;
    if (!added) return ours;
    return ours.empty() ? *added : ours + L" " + *added;
}

Result<void> start_environment_creation(const RuntimeInstall& runtime, const std::optional<std::wstring>& user_data_folder,
                                        ICoreWebView2EnvironmentOptions* options,
                                        ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    // Never unloaded: the runtime's objects live in it until the process ends.
    // Its own dependencies come from its folder and System32, never from the
    // executable's folder or the search path.
    HMODULE client = LoadLibraryExW((runtime.folder + kClientLibrary).c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    trace_step(L"LoadLibraryExW (runtime client library)", client ? S_OK : HRESULT_FROM_WIN32(GetLastError()));
    // A client library that is there but cannot be opened is a runtime the
    // user does not have: the same dialog as for no runtime at all.
    if (!client) return make_error(ErrorKind::missing_runtime, kMissingRuntimeError);
    auto create = reinterpret_cast<CreateEnvironmentFunction>(
        reinterpret_cast<void*>(GetProcAddress(client, kCreateEnvironmentExport)));
    trace_step(L"GetProcAddress (creation function)", create ? S_OK : HRESULT_FROM_WIN32(GetLastError()));
    if (!create) return make_error(ErrorKind::missing_runtime, kMissingRuntimeError);
    HRESULT started = create(true, runtime.fixed ? kFixedVersionRuntime : kInstalledRuntime,
                             user_data_folder ? user_data_folder->c_str() : nullptr, options, handler);
    trace_step(L"CreateWebViewEnvironmentWithOptionsInternal", started);
    if (FAILED(started)) return runtime_failure("Creating the webview environment", started);
    return {};
}

}  // namespace orvel::win::webview2
