#include "shell/browser_args.h"

namespace orvel::shell {

Result<std::string> browser_arguments(const WindowSpec& spec) {
    if (spec.additionalBrowserArgs) return *spec.additionalBrowserArgs;

    std::string args = "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection";
    args += " --autoplay-policy=no-user-gesture-required";
    if (spec.proxyUrl) {
        const Url& proxy = *spec.proxyUrl;
        // The parser drops a scheme's default port, so put it back for the runtime.
        std::uint16_t port = proxy.port.value_or(proxy.scheme == "http" ? 80 : 1080);
        if ((proxy.scheme != "http" && proxy.scheme != "socks5") || proxy.host.empty())
            return make_error(ErrorKind::runtime, "Invalid proxy url");
        args += " --proxy-server=" + proxy.scheme + "://" + proxy.host + ":" + std::to_string(port);
    }
    return args;
}

}  // namespace orvel::shell
