/*
 * Decides from paths alone whether the sandbox's folders can be bound, asking the caller's kind_of
 * what is at each path instead of reading the disk itself. The checks run in a fixed order and the
 * first problem found is the text returned. Most folders may be missing if the nearest existing
 * ancestor is a folder; the session bus's folders, taken from the bus address, get a stricter
 * test.
 */
#include "shell/sandbox_folders.h"

namespace orvel::shell {
namespace {

std::string parent_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The size test keeps the index in range and makes a folder not below itself. The slash test keeps
// siblings apart: /var/tmpfoo is not below /var/tmp.
bool is_below(const std::string& path, std::string_view folder) {
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// Empty when `folder` is a folder, or missing with a folder as the nearest
// part of its path that exists.
std::string path_problem(const std::string& folder, const PathKindOf& kind_of) {
    // Climbs only while paths are missing: for /a/b/c with only /a present, it asks about /a/b/c,
    // /a/b, then /a, whose kind decides.
    for (std::string at = without_trailing_slashes(folder);; at = parent_of(at)) {
        switch (kind_of(at)) {
            case PathKind::folder: return {};
            case PathKind::missing: break;
            case PathKind::not_folder:
                return at == folder ? folder + " is not a folder" : folder + " lies under " + at + ", which is not a folder";
            case PathKind::unreadable: return at + " cannot be read";
        }
        // The parent of / is / again, so a missing root would loop forever without this exit.
        if (at == "/") return {};
    }
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs two hex digits after the sign: %2C gives 2 * 16 + 12 = 44, a comma, while a
        // cut-off %2 is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 && hex_digit(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> bus_socket_paths(std::string_view address) {
    std::vector<std::string> paths;
    while (!address.empty()) {
        const auto end = address.find(';');
        std::string_view entry = address.substr(0, end);
        address = end == std::string_view::npos ? std::string_view{} : address.substr(end + 1);
        if (!entry.starts_with("unix:")) continue;
        entry.remove_prefix(5);
        while (!entry.empty()) {
            const auto comma = entry.find(',');
            std::string_view key = entry.substr(0, comma);
            entry = comma == std::string_view::npos ? std::string_view{} : entry.substr(comma + 1);
            // Decoded only after the splits at semicolons and commas, so an escaped comma stays
            // part of the path.
            if (key.starts_with("path=")) paths.push_back(percent_decoded(key.substr(5)));
        }
    }
    return paths;
}

std::string sandbox_folder_problem(const SandboxFolders& folders, const PathKindOf& kind_of) {
    for (const std::string& folder : folders.bound_below)
        if (std::string problem = path_problem(folder, kind_of); !problem.empty()) return problem;
    const std::string runtime = without_trailing_slashes(folders.runtime);
    // Tested before the lookup below, which would accept an existing folder here.
    for (std::string_view linked : {"/var/tmp", "/var/run"})
        if (runtime == linked || is_below(runtime, linked))
            return runtime + " lies under " + std::string(linked) + ", which the sandbox replaces with a link";
    if (std::string problem = path_problem(runtime, kind_of); !problem.empty()) return problem;
    if (std::string problem = path_problem("/tmp", kind_of); !problem.empty()) return problem;
    // The bus's socket folder is bound as it is: it must exist.
    if (folders.session_bus)
        for (const std::string& socket : bus_socket_paths(*folders.session_bus))
            if (kind_of(parent_of(socket)) != PathKind::folder)
                return "the session bus's folder " + parent_of(socket) + " does not exist";
    return {};
}

}  // namespace orvel::shell
