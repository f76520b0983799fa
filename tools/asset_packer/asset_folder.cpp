#include "asset_folder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "asset_key.h"
#include "utf8.h"

namespace orvel::packer {
namespace {

namespace fs = std::filesystem;

// The path's bytes with anything outside printable ASCII written as \xNN,
// so a message about a bad name can always be printed.
std::string printable(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 0xF];
        }
    }
    return out;
}

Error read_error(const fs::path& path, const std::string& why) {
    return make_error(ErrorKind::cannot_read_asset, printable(path.string()) + ": " + why);
}

Result<std::string> read_file(const fs::path& path) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec) return read_error(path, ec.message());
    if (!fs::is_regular_file(status)) return read_error(path, "not a regular file");

    std::ifstream in(path, std::ios::binary);
    if (!in) return read_error(path, std::strerror(errno));
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return read_error(path, "read failed");
    return content.str();
}

}  // namespace

Result<std::vector<AssetFile>> read_asset_folder(const fs::path& folder) {
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec);
    if (ec) return read_error(folder, ec.message());

    std::map<std::string, AssetFile> by_key;
    std::map<std::string, std::string> source_of_key;
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code probe;  // a broken link is reported when it is read
        if (it->is_directory(probe)) continue;

        const std::string relative = path.lexically_relative(folder).generic_string();
        if (!is_valid_utf8(relative))
            return make_error(ErrorKind::asset_path_not_utf8, printable(path.string()));

        std::string key = asset_key_from_path(relative);
        if (auto seen = source_of_key.find(key); seen != source_of_key.end())
            return make_error(ErrorKind::asset_key_collides,
                              "\"" + key + "\" names both " + seen->second + " and " + path.string());

        auto content = read_file(path);
        if (!content) return content.error();
        source_of_key.emplace(key, path.string());
        by_key.emplace(key, AssetFile{key, std::move(content).value()});
    }
    if (ec) return read_error(folder, ec.message());

    std::vector<AssetFile> files;
    for (auto& [key, file] : by_key) files.push_back(std::move(file));
    return files;
}

}  // namespace orvel::packer
