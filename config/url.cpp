#include "url.h"

#include <uriparser/Uri.h>

#include <memory>

namespace orvel {
namespace {

std::string range_text(const UriTextRangeA& range) {
    if (range.first == nullptr || range.afterLast == nullptr) return {};
    return std::string(range.first, static_cast<std::size_t>(range.afterLast - range.first));
}

bool range_present(const UriTextRangeA& range) { return range.first != nullptr; }

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The URL standard's special schemes: their hosts are domains. Any other
// scheme's host is opaque, compared as written.
bool is_special(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
           scheme == "file";
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The standard's forbidden domain code points, in ASCII.
bool forbidden_in_domain(unsigned char c) {
    return c <= 0x20 || c == 0x7F ||
           std::string_view("#/:<>?@[\\]^|%").find(static_cast<char>(c)) != std::string_view::npos;
}

// A domain as the standard's host parser reads an ASCII name: escapes
// decoded, letters in lower case. Where that parser fails (a forbidden code
// point) or would need IDNA (a byte beyond ASCII), this fails too; the web
// views hand such hosts over already in their ASCII (xn--) form.
std::optional<std::string> domain_host(std::string_view written) {
    std::string host;
    for (std::size_t i = 0; i < written.size(); ++i) {
        char c = written[i];
        if (c == '%' && i + 2 < written.size() && hex_value(written[i + 1]) >= 0 && hex_value(written[i + 2]) >= 0) {
            c = static_cast<char>(hex_value(written[i + 1]) * 16 + hex_value(written[i + 2]));
            i += 2;
            if (forbidden_in_domain(static_cast<unsigned char>(c))) return std::nullopt;
        }
        if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
        host += c;
    }
    return lower(std::move(host));
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    return std::nullopt;
}

struct UriDeleter {
    void operator()(UriUriA* uri) const {
        uriFreeUriMembersA(uri);
        delete uri;
    }
};

}  // namespace

std::string Url::origin() const {
    std::string out = scheme + "://" + host;
    if (port) out += ":" + std::to_string(*port);
    return out;
}

Result<Url> parse_url(std::string_view text) {
    std::string owned(text);
    if (owned.find('\0') != std::string::npos) return make_error(ErrorKind::invalid_url, "embedded NUL");

    std::unique_ptr<UriUriA, UriDeleter> uri(new UriUriA{});
    const char* error_pos = nullptr;
    if (uriParseSingleUriA(uri.get(), owned.c_str(), &error_pos) != URI_SUCCESS) {
        auto at = error_pos ? static_cast<std::size_t>(error_pos - owned.c_str()) : 0;
        return make_error(ErrorKind::invalid_url, "malformed address at offset " + std::to_string(at));
    }
    if (!range_present(uri->scheme)) return make_error(ErrorKind::invalid_url, "relative address without a scheme");

    Url url;
    url.text = owned;
    url.scheme = lower(range_text(uri->scheme));
    if (range_present(uri->userInfo)) url.user_info = range_text(uri->userInfo);
    if (uri->hostData.ip6 != nullptr || uri->hostData.ipFuture.first != nullptr) {
        url.host = "[" + lower(range_text(uri->hostText)) + "]";
    } else if (is_special(url.scheme)) {
        auto host = domain_host(range_text(uri->hostText));
        if (!host) return make_error(ErrorKind::invalid_url, "the host is not a domain the URL standard reads as ASCII");
        url.host = std::move(*host);
    } else {
        url.host = range_text(uri->hostText);
    }

    std::string port_text = range_text(uri->portText);
    if (!port_text.empty()) {
        unsigned long value = 0;
        for (char c : port_text) {
            value = value * 10 + static_cast<unsigned long>(c - '0');
            if (value > 65535) return make_error(ErrorKind::invalid_url, "port out of range");
        }
        auto port = static_cast<std::uint16_t>(value);
        if (default_port(url.scheme) != port) url.port = port;
    }

    bool has_authority = range_present(uri->hostText);
    if (uri->absolutePath || has_authority) url.path = "/";
    bool first = true;
    for (const UriPathSegmentA* seg = uri->pathHead; seg != nullptr; seg = seg->next) {
        if (!first) url.path += '/';
        url.path += range_text(seg->text);
        first = false;
    }
    if (range_present(uri->query)) url.query = range_text(uri->query);
    if (range_present(uri->fragment)) url.fragment = range_text(uri->fragment);
    return url;
}

std::string host_of(std::string_view text) {
    auto url = parse_url(text);
    return url ? url.value().host : std::string();
}

}  // namespace orvel
