// The access data as written for the build: permission manifests and
// capabilities in a small line-based text form, read without judging them.
// Checking and expansion happen in access_expansion.h.
#pragma once

#include <string>
#include <vector>

#include "result.h"

namespace orvel::access_compiler {

// Where a value came from, for build errors that point at a line.
struct SourceLine {
    std::string file;
    int line = 0;
    std::string where() const { return file + ":" + std::to_string(line); }
};

struct NamedLine {
    std::string text;
    SourceLine at;
};

struct PermissionSource {
    std::string identifier;
    std::vector<std::string> allow;  // command names
    std::vector<std::string> deny;
    SourceLine at;
};

// One manifest file:
//   key = core:window
//   [commands]      one command name per line
//   [permissions]   "<identifier> = allow|deny <command> [<command> ...]"
//   [default]       one bundle member per line, in stored order
// '#' starts a comment line; blank lines are ignored.
struct ManifestSource {
    std::string key;
    std::vector<NamedLine> commands;
    std::vector<PermissionSource> permissions;
    std::vector<NamedLine> default_bundle;
    bool has_default = false;
    SourceLine at;
};

// One capability file: "field = value" lines; list fields are separated by
// commas. context is "local" or "remote <address pattern>".
struct CapabilitySource {
    std::string identifier;
    std::string description;
    bool local = true;
    std::string remote_pattern;
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    std::vector<NamedLine> permissions;
    SourceLine at;
};

Result<ManifestSource> parse_manifest(const std::string& text, const std::string& file);
Result<CapabilitySource> parse_capability(const std::string& text, const std::string& file);

}  // namespace orvel::access_compiler
