#include "content_type.h"

#include <array>

namespace orvel {
namespace {

bool is_space(std::uint8_t b) { return b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D || b == 0x20; }

std::uint8_t upper(std::uint8_t b) { return (b >= 'a' && b <= 'z') ? static_cast<std::uint8_t>(b - 'a' + 'A') : b; }

bool starts_with_nocase(std::span<const std::uint8_t> content, std::string_view pattern) {
    if (content.size() < pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (upper(content[i]) != static_cast<std::uint8_t>(pattern[i])) return false;
    return true;
}

// A byte pattern at the start of the content; '?' in `mask` matches any byte.
struct Signature {
    std::string_view bytes;
    std::string_view mask;  // empty: every byte must match
    std::string_view type;
};

bool matches(std::span<const std::uint8_t> content, const Signature& sig) {
    if (content.size() < sig.bytes.size()) return false;
    for (std::size_t i = 0; i < sig.bytes.size(); ++i) {
        if (!sig.mask.empty() && sig.mask[i] == '?') continue;
        if (content[i] != static_cast<std::uint8_t>(sig.bytes[i])) return false;
    }
    return true;
}

// Markup that starts a document, after optional leading white space; each
// must be followed by a space or ">" (the web's usual sniffing rule).
constexpr std::array<std::string_view, 17> kHtmlOpenings = {
    "<!DOCTYPE HTML", "<HTML", "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE",
    "<A", "<STYLE", "<TITLE", "<B", "<BODY", "<BR", "<P", "<!--",
};

constexpr std::array<Signature, 16> kBinarySignatures = {{
    {"%PDF-", "", "application/pdf"},
    {"%!PS-Adobe-", "", "application/postscript"},
    {"\xFE\xFF", "", "text/plain"},
    {"\xFF\xFE", "", "text/plain"},
    {"\xEF\xBB\xBF", "", "text/plain"},
    {"GIF87a", "", "image/gif"},
    {"GIF89a", "", "image/gif"},
    {"\x89PNG\r\n\x1A\n", "", "image/png"},
    {"\xFF\xD8\xFF", "", "image/jpeg"},
    {"RIFF....WEBPVP", "xxxx????xxxxxx", "image/webp"},
    {std::string_view("\x00\x00\x01\x00", 4), "", "image/vnd.microsoft.icon"},
    {"BM", "", "image/bmp"},
    {std::string_view("\x00" "asm", 4), "", "application/wasm"},
    {"wOFF", "", "font/woff"},
    {"wOF2", "", "font/woff2"},
    {"PK\x03\x04", "", "application/zip"},
}};

}  // namespace

std::string_view sniff_content_type(std::span<const std::uint8_t> content) {
    std::size_t skip = 0;
    while (skip < content.size() && is_space(content[skip])) ++skip;
    const auto text = content.subspan(skip);
    for (std::string_view opening : kHtmlOpenings) {
        if (starts_with_nocase(text, opening) && text.size() > opening.size() &&
            (text[opening.size()] == ' ' || text[opening.size()] == '>'))
            return "text/html";
    }
    if (starts_with_nocase(text, "<?XML")) return "text/xml";
    for (const Signature& sig : kBinarySignatures)
        if (matches(content, sig)) return sig.type;
    return {};
}

std::string_view content_type_for_extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    const std::string_view ext = dot == std::string_view::npos ? name : name.substr(dot + 1);
    if (ext == "css" || ext == "less" || ext == "sass" || ext == "styl") return "text/css";
    if (ext == "csv") return "text/csv";
    if (ext == "html") return "text/html";
    if (ext == "ico") return "image/vnd.microsoft.icon";
    if (ext == "js" || ext == "mjs") return "text/javascript";
    if (ext == "json") return "application/json";
    if (ext == "jsonld") return "application/ld+json";
    if (ext == "mp4") return "video/mp4";
    if (ext == "bin") return "application/octet-stream";
    if (ext == "rtf") return "application/rtf";
    if (ext == "svg") return "image/svg+xml";
    if (ext == "txt") return "text/plain";
    return "text/html";
}

std::string_view content_type_for(std::string_view name, std::span<const std::uint8_t> content) {
    if (name.ends_with(".svg")) return content_type_for_extension(name);
    std::string_view sniffed = sniff_content_type(content);
    if (!sniffed.empty() && sniffed != "text/plain") return sniffed;
    return content_type_for_extension(name);
}

}  // namespace orvel
