#include "bridge/groups/known_directories.h"

#include "bridge/groups/path_syntax.h"
#include "shell/environment_text.h"

namespace orvel::bridge {
namespace {

std::optional<std::string> env(const char* name) { return shell::environment_text(name); }

std::string join(const std::string& base, std::string_view more) {
    PathText path{base};
    path /= more;
    return path.text();
}

std::optional<std::string> base_directory(std::string_view name) {
#if defined(_WIN32)
    if (name == "home") return env("USERPROFILE");
    if (name == "data" || name == "config") return env("APPDATA");
    if (name == "localData" || name == "cache") return env("LOCALAPPDATA");
    if (name == "temp") return env("TEMP");
#else
    auto home = env("HOME");
    auto xdg = [&](const char* variable, const char* fallback) -> std::optional<std::string> {
        if (auto set = env(variable); set && PathText(*set).is_absolute()) return set;
        if (home) return join(*home, fallback);
        return std::nullopt;
    };
    if (name == "home") return home;
    if (name == "data" || name == "localData") return xdg("XDG_DATA_HOME", ".local/share");
    if (name == "config") return xdg("XDG_CONFIG_HOME", ".config");
    if (name == "cache") return xdg("XDG_CACHE_HOME", ".cache");
    if (name == "temp") return env("TMPDIR").value_or("/tmp");
#endif
    return std::nullopt;
}

}  // namespace

std::optional<std::string> known_directory(std::string_view name, std::string_view identifier) {
    static constexpr std::pair<std::string_view, std::string_view> app_forms[] = {
        {"appData", "data"}, {"appLocalData", "localData"}, {"appConfig", "config"}, {"appCache", "cache"}};
    for (auto [app_name, base_name] : app_forms)
        if (name == app_name) {
            auto base = base_directory(base_name);
            if (!base) return std::nullopt;
            return join(*base, identifier);
        }
    return base_directory(name);
}

}  // namespace orvel::bridge
