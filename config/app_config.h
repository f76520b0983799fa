// The compiled-in configuration: identity, the window list, build, security
// and packaging settings, and the per-group settings map. Built from
// constants once per run by the start-up job.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "result.h"
#include "window_spec.h"

namespace orvel {

struct IdentityConfig {
    std::optional<std::string> productName;
    std::optional<std::string> version;
    std::string identifier;
    std::optional<std::string> mainBinaryName;  // unused by the client
    std::optional<std::string> schema;          // unused by the client
};

// Where the embedded front end came from: a folder (UTF-8), or a web address.
using FrontendSource = std::variant<std::string, Url>;

struct BuildConfig {
    FrontendSource frontendDist = std::string("../dist");
    std::optional<std::string> devUrl;
    std::optional<std::string> beforeDevCommand;
    std::optional<std::string> beforeBuildCommand;
    std::vector<std::string> features;
    bool removeUnusedCommands = false;
    bool additionalWatchFolders = true;
};

// Either one policy text or a map from directive to its sources.
using ContentSecurityPolicy = std::variant<std::string, std::map<std::string, std::vector<std::string>>>;

// Extra response headers for the local origin, in the order they are sent.
using ResponseHeaders = std::vector<std::pair<std::string, std::string>>;

enum class PagePattern { Plain, Isolated };

struct SecurityConfig {
    std::optional<ContentSecurityPolicy> csp;
    std::optional<ContentSecurityPolicy> devCsp;
    std::optional<ResponseHeaders> headers;
    bool freezePrototype = false;
    bool dangerousDisableAssetCspModification = false;
    std::vector<std::string> assetProtocolScope;
    std::vector<std::string> capabilities;
    PagePattern pattern = PagePattern::Plain;
};

struct DownloadBootstrapper { bool silent = true; };
struct EmbedBootstrapper { bool silent = true; };
struct OfflineInstaller { bool silent = true; };
struct FixedRuntime { std::string path; };  // UTF-8
struct SkipRuntimeInstall {};
using WebviewInstallMode =
    std::variant<DownloadBootstrapper, EmbedBootstrapper, OfflineInstaller, FixedRuntime, SkipRuntimeInstall>;

struct PixelPair {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

struct PackagingConfig {
    bool active = true;
    std::vector<std::string> icon;
    WebviewInstallMode webviewInstallMode = DownloadBootstrapper{};
    // Installer inputs the running client never reads.
    std::string macosMinimumSystemVersion;
    std::string iosMinimumSystemVersion;
    std::string packageRelease;
    std::uint32_t androidMinSdkVersion = 0;
    PixelPair installerWindowSize;
    PixelPair installerAppPosition;
    PixelPair installerApplicationFolderPosition;
    std::vector<std::string> resources;
    std::vector<std::string> externalBinaries;
};

struct AppConfig {
    IdentityConfig identity;
    std::vector<WindowSpec> windows;
    BuildConfig build;
    SecurityConfig security;
    PackagingConfig packaging;
    std::map<std::string, std::string> plugins;  // group name -> its settings as JSON text
};

// The client's configuration. Fails only when a compiled-in value does not
// parse (the window address).
Result<AppConfig> build_app_config();

// The window `main` on its own, for callers that need the definition only.
Result<WindowSpec> main_window_spec();

}  // namespace orvel
