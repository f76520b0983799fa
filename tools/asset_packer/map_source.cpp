#include "map_source.h"

#include <sstream>

namespace orvel::packer {
namespace {

// A string literal holding exactly `bytes`. Octal escapes end after three
// digits, so a following character is never taken into the escape.
std::string cpp_literal(const std::string& bytes) {
    std::ostringstream out;
    out << "std::string_view(\"";
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\' && c != '?') {
            out << c;
        } else {
            out << '\\' << static_cast<char>('0' + (b >> 6)) << static_cast<char>('0' + ((b >> 3) & 7))
                << static_cast<char>('0' + (b & 7));
        }
    }
    out << "\", " << bytes.size() << ")";
    return out.str();
}

template <class T>
void write_numbers(std::ostringstream& out, const std::vector<T>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << (i % 16 == 0 ? "    " : " ") << static_cast<unsigned long long>(values[i]) << "u,";
        if (i % 16 == 15 || i + 1 == values.size()) out << "\n";
    }
}

}  // namespace

std::string asset_map_source(const std::vector<PackedAsset>& assets, const PerfectHash& hash) {
    std::ostringstream out;
    out << "// Generated at build time by asset_packer. Do not edit.\n"
           "#include \"asset_map.h\"\n\n"
           "namespace orvel {\nnamespace {\n\n";

    for (std::size_t i = 0; i < assets.size(); ++i) {
        out << "constexpr std::uint8_t kAsset" << i << "[] = {\n";
        write_numbers(out, assets[i].brotli);
        out << "};\n\n";
    }

    if (assets.empty()) {
        out << "constexpr std::span<const AssetEntry> kEntries{};\n\n";
    } else {
        out << "constexpr AssetEntry kEntries[] = {\n";
        for (std::size_t i = 0; i < assets.size(); ++i)
            out << "    {" << cpp_literal(assets[i].key) << ", std::span<const std::uint8_t>(kAsset" << i << "), "
                << assets[i].decoded_size << "u},\n";
        out << "};\n\n";
    }

    out << "constexpr std::uint32_t kPilots[] = {\n";
    write_numbers(out, hash.pilots);
    out << "};\n\nconstexpr std::uint32_t kSlots[] = {\n";
    write_numbers(out, hash.slots);
    out << "};\n\n"
           "// Content-security hash sources: none for every page, none per page.\n"
           "constexpr std::span<const std::string_view> kGlobalHashes{};\n"
           "constexpr std::span<const PageHashes> kPageHashes{};\n\n"
           "}  // namespace\n\n"
           "const AssetMap& embedded_asset_map() {\n"
           "    static constexpr AssetMap map{\n"
           "        .seed = "
        << hash.seed
        << "u,\n"
           "        .entries = kEntries,\n"
           "        .pilots = kPilots,\n"
           "        .slots = kSlots,\n"
           "        .global_hashes = kGlobalHashes,\n"
           "        .page_hashes = kPageHashes,\n"
           "    };\n"
           "    return map;\n"
           "}\n\n"
           "}  // namespace orvel\n";
    return out.str();
}

}  // namespace orvel::packer
