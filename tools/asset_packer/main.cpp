// asset_packer <asset folder> <output .cpp>
//
// Packs every file under the asset folder into the client's constant asset
// map: each file as one complete Brotli stream, looked up through a perfect
// hash. Runs at build time; any bad input stops the build with a message.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "asset_folder.h"
#include "brotli_compress.h"
#include "map_source.h"
#include "perfect_hash.h"

namespace {

int fail(const orvel::Error& error) {
    std::fprintf(stderr, "asset_packer: error: %s\n", error.describe().c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvel::packer;
    if (argc != 3) {
        std::fprintf(stderr, "usage: asset_packer <asset folder> <output .cpp>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1], output = argv[2];
    std::error_code ec;
    std::filesystem::remove(output, ec);  // a failed run leaves no earlier map behind

    auto files = read_asset_folder(folder);
    if (!files) return fail(files.error());

    std::vector<PackedAsset> packed;
    std::vector<std::string> keys;
    for (const AssetFile& file : files.value()) {
        auto stream = brotli_compress(file.content);
        if (!stream) return fail(stream.error());
        packed.push_back({file.key, std::move(stream).value(), file.content.size()});
        keys.push_back(file.key);
    }
    auto hash = build_perfect_hash(keys);
    if (!hash) return fail(hash.error());

    // Written beside the target and renamed, so a failed run never leaves a
    // half-written map for the next build to compile.
    const std::filesystem::path partial = output.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << asset_map_source(packed, hash.value());
        if (!out.flush()) return fail(orvel::make_error(orvel::ErrorKind::cannot_write, partial.string()));
    }
    std::filesystem::rename(partial, output, ec);
    if (ec) return fail(orvel::make_error(orvel::ErrorKind::cannot_write, output.string() + ": " + ec.message()));
    return 0;
}
