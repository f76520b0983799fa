#include "webview2_loader_overrides.h"

#include <windows.h>
#include <objbase.h>

#include <array>
#include <vector>

#include "executable_path.h"
#include "system_function.h"

namespace orvel::win::webview2 {
namespace {

struct Setting {
    const wchar_t* variable;
    const wchar_t* policy;
    bool wildcard_allowed;  // "*" may name every application
};

constexpr Setting kBrowserFolder{L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", L"BrowserExecutableFolder", true};
constexpr Setting kUserDataFolder{L"WEBVIEW2_USER_DATA_FOLDER", L"UserDataFolder", false};
constexpr Setting kArguments{L"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS", L"AdditionalBrowserArguments", true};
constexpr Setting kReleaseChannels{L"WEBVIEW2_RELEASE_CHANNELS", L"ReleaseChannels", true};
constexpr Setting kSearchKind{L"WEBVIEW2_CHANNEL_SEARCH_KIND", L"ChannelSearchKind", true};
// The older setting ChannelSearchKind replaced: "1" reverses the order.
constexpr Setting kChannelPreference{L"WEBVIEW2_RELEASE_CHANNEL_PREFERENCE", L"ReleaseChannelPreference", true};

constexpr std::array<const Setting*, 6> kSettings{&kBrowserFolder, &kUserDataFolder,  &kArguments,
                                                  &kReleaseChannels, &kSearchKind, &kChannelPreference};

// Empty when the variable exists with no text: the reference's rule is
// whether a variable exists.
std::optional<std::wstring> variable_text(const wchar_t* name) {
    // Even an empty variable needs room for its terminator.
    DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) return std::nullopt;
    std::wstring value(n, L'\0');
    n = GetEnvironmentVariableW(name, value.data(), n);
    value.resize(n);
    return value;
}

std::wstring executable_file_name() {
    std::wstring path = executable_path();
    return path.substr(path.find_last_of(L"\\/") + 1);
}

// The names a policy value may have for this process, most specific first.
std::vector<std::wstring> application_ids() {
    std::vector<std::wstring> ids;
    using GetAppIdFn = HRESULT(WINAPI*)(PWSTR*);
    if (auto get = system_function<GetAppIdFn>(L"shell32.dll", "GetCurrentProcessExplicitAppUserModelID")) {
        PWSTR id = nullptr;
        if (SUCCEEDED(get(&id)) && id && *id) ids.emplace_back(id);
        CoTaskMemFree(id);
    }
    ids.push_back(executable_file_name());
    return ids;
}

// The value's text, empty when it is an empty string. A value of another
// type is passed over as if absent: the reference says nothing of it, and so
// it always was.
std::optional<std::wstring> registry_value(HKEY key, const std::wstring& name) {
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return std::nullopt;
    if (type == REG_DWORD && bytes == sizeof(DWORD)) {
        DWORD number = 0;
        if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &bytes) !=
            ERROR_SUCCESS)
            return std::nullopt;
        // Through the narrow form: the wide one is the C runtime's wide printf.
        std::string digits = std::to_string(number);
        return std::wstring(digits.begin(), digits.end());
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    value.resize(wcsnlen(value.c_str(), value.size()));
    return value;
}

// The first value that exists, even empty, ends the search.
std::optional<std::wstring> policy_text(const Setting& setting, const std::vector<std::wstring>& ids) {
    const std::wstring path = std::wstring(L"Software\\Policies\\Microsoft\\Edge\\WebView2\\") + setting.policy;
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
        std::optional<std::wstring> found;
        for (const std::wstring& id : ids)
            if ((found = registry_value(key, id))) break;
        if (!found && setting.wildcard_allowed) found = registry_value(key, L"*");
        RegCloseKey(key);
        if (found) return found;
    }
    return std::nullopt;
}

}  // namespace

unsigned parse_release_channels(std::wstring_view list) {
    unsigned channels = 0;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(L',', start);
        if (comma == std::wstring_view::npos) comma = list.size();
        std::wstring_view entry = list.substr(start, comma - start);
        while (!entry.empty() && entry.front() == L' ') entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == L' ') entry.remove_suffix(1);
        bool channel = entry.size() == 1 && entry[0] >= L'0' && entry[0] <= L'3';
        channels |= 1u << (channel ? entry[0] - L'0' : 0);
        start = comma + 1;
    }
    return channels;
}

LoaderOverrides read_loader_overrides() {
    // The registry is read only when none of the variables exists, even
    // empty. The reference lists WEBVIEW2_RELEASE_CHANNEL_PREFERENCE among
    // them up to its 1.0.2420.47 version, the two channel variables after.
    bool any_variable = false;
    for (const Setting* setting : kSettings) any_variable = any_variable || variable_text(setting->variable);
    const std::vector<std::wstring> ids = any_variable ? std::vector<std::wstring>{} : application_ids();
    // An empty value is found, and then means what the reference gives it, or
    // where it gives nothing, what it always meant here: no override.
    auto read = [&](const Setting& setting) {
        auto text = any_variable ? variable_text(setting.variable) : policy_text(setting, ids);
        return text && !text->empty() ? text : std::nullopt;
    };

    LoaderOverrides overrides;
    // Empty: the installed runtime, as an empty browserExecutableFolder.
    overrides.browser_executable_folder = read(kBrowserFolder);
    // Empty: the reference does not say; our own folder stays.
    overrides.user_data_folder = read(kUserDataFolder);
    // Empty: nothing to append.
    overrides.additional_browser_arguments = read(kArguments);
    // Empty: the reference does not say whether "" is no entry or one
    // invalid one (stable); every channel stays.
    if (auto channels = read(kReleaseChannels)) overrides.release_channels = parse_release_channels(*channels);
    // Only "1" reverses the order. Which of the two settings wins is not in
    // the reference: the newer one, when it has text.
    if (auto kind = read(kSearchKind))
        overrides.least_stable_first = *kind == L"1";
    else if (auto preference = read(kChannelPreference))
        overrides.least_stable_first = *preference == L"1";
    return overrides;
}

}  // namespace orvel::win::webview2
