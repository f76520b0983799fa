#include "access_sources.h"

#include <sstream>

namespace orvel::access_compiler {
namespace {

std::string trim(const std::string& s) {
    auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(s);
    while (std::getline(in, piece, sep))
        if (auto t = trim(piece); !t.empty()) out.push_back(t);
    return out;
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

Error error_at(const SourceLine& at, const std::string& what) { return make_error(ErrorKind::access_data, at.where() + ": " + what); }

// Calls `each(section, line_text, at)` for every meaningful line.
template <class F>
Result<void> for_each_line(const std::string& text, const std::string& file, F&& each) {
    std::istringstream in(text);
    std::string raw, section;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        SourceLine at{file, number};
        if (line.front() == '[') {
            if (line.back() != ']') return error_at(at, "unterminated section header `" + line + "`");
            section = line.substr(1, line.size() - 2);
            continue;
        }
        if (auto done = each(section, line, at); !done) return done;
    }
    return {};
}

}  // namespace

Result<ManifestSource> parse_manifest(const std::string& text, const std::string& file) {
    ManifestSource manifest;
    manifest.at = {file, 1};
    auto done = for_each_line(text, file, [&](const std::string& section, const std::string& line, const SourceLine& at)
                                                  -> Result<void> {
        if (section.empty()) {
            auto eq = line.find('=');
            if (eq == std::string::npos || trim(line.substr(0, eq)) != "key")
                return error_at(at, "expected `key = <manifest key>`");
            manifest.key = trim(line.substr(eq + 1));
            manifest.at = at;
            return {};
        }
        if (section == "commands") {
            manifest.commands.push_back({line, at});
            return {};
        }
        if (section == "default") {
            manifest.has_default = true;
            manifest.default_bundle.push_back({line, at});
            return {};
        }
        if (section == "permissions") {
            auto eq = line.find('=');
            if (eq == std::string::npos) return error_at(at, "expected `<identifier> = allow|deny <command>...`");
            PermissionSource permission{trim(line.substr(0, eq)), {}, {}, at};
            auto parts = words(line.substr(eq + 1));
            if (parts.size() < 2 || (parts[0] != "allow" && parts[0] != "deny"))
                return error_at(at, "permission `" + permission.identifier + "` must say `allow` or `deny` and name commands");
            auto& list = parts[0] == "allow" ? permission.allow : permission.deny;
            list.assign(parts.begin() + 1, parts.end());
            manifest.permissions.push_back(std::move(permission));
            return {};
        }
        return error_at(at, "unknown section [" + section + "]");
    });
    if (!done) return done.error();
    // An empty [default] section still declares the bundle.
    if (text.find("[default]") != std::string::npos) manifest.has_default = true;
    if (manifest.key.empty()) return error_at(manifest.at, "manifest has no `key`");
    return manifest;
}

Result<CapabilitySource> parse_capability(const std::string& text, const std::string& file) {
    CapabilitySource capability;
    capability.at = {file, 1};
    auto done = for_each_line(text, file, [&](const std::string& section, const std::string& line, const SourceLine& at)
                                                  -> Result<void> {
        if (!section.empty()) return error_at(at, "a capability has no sections");
        auto eq = line.find('=');
        if (eq == std::string::npos) return error_at(at, "expected `<field> = <value>`");
        std::string field = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        if (field == "identifier") capability.identifier = value;
        else if (field == "description") capability.description = value;
        else if (field == "windows") capability.windows = split(value, ',');
        else if (field == "webviews") capability.webviews = split(value, ',');
        else if (field == "permissions") {
            for (auto& reference : split(value, ',')) capability.permissions.push_back({reference, at});
        } else if (field == "context") {
            auto parts = words(value);
            if (parts.size() == 1 && parts[0] == "local") capability.local = true;
            else if (parts.size() == 2 && parts[0] == "remote") {
                capability.local = false;
                capability.remote_pattern = parts[1];
            } else return error_at(at, "context must be `local` or `remote <address pattern>`");
        } else return error_at(at, "unknown capability field `" + field + "`");
        return {};
    });
    if (!done) return done.error();
    if (capability.identifier.empty()) return error_at(capability.at, "capability has no `identifier`");
    return capability;
}

}  // namespace orvel::access_compiler
