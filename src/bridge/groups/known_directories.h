// The user's standard folders by name, as plugin:path|resolve_directory
// answers them: home, data, localData, config, cache, temp, and the app*
// forms (the folder joined with the application identifier). Read from the
// environment the way each system defines them (XDG on Linux; USERPROFILE,
// APPDATA, LOCALAPPDATA and TEMP on Windows). Nothing is created.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvel::bridge {

std::optional<std::string> known_directory(std::string_view name, std::string_view identifier);

}  // namespace orvel::bridge
