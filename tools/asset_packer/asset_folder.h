// Reads the asset folder: every file under it, keyed as the client looks it up.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "result.h"

namespace orvel::packer {

struct AssetFile {
    std::string key;  // "/" + path relative to the folder, "/" between components
    std::string content;
};

// Every file under `folder`, ordered by key. Fails on a file that cannot be
// read, a path that is not UTF-8, and two files that give the same key.
Result<std::vector<AssetFile>> read_asset_folder(const std::filesystem::path& folder);

}  // namespace orvel::packer
