// access_compiler --out <tables.cpp> <file.manifest|file.capability>...
// Checks the access data, expands the capabilities and writes the compiled
// tables. Any problem in the data fails the build with the file and line.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "access_expansion.h"
#include "emit_tables.h"

namespace {

bool ends_with(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int fail(const std::string& text) {
    std::fprintf(stderr, "access_compiler: error: %s\n", text.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvel::access_compiler;
    std::string out_path;
    std::vector<ManifestSource> manifests;
    std::vector<CapabilitySource> capabilities;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out_path = argv[++i];
            continue;
        }
        std::ifstream in(arg, std::ios::binary);
        if (!in) return fail("cannot read " + arg);
        std::stringstream text;
        text << in.rdbuf();
        if (ends_with(arg, ".manifest")) {
            auto parsed = parse_manifest(text.str(), arg);
            if (!parsed) return fail(parsed.error().detail);
            manifests.push_back(std::move(parsed).value());
        } else if (ends_with(arg, ".capability")) {
            auto parsed = parse_capability(text.str(), arg);
            if (!parsed) return fail(parsed.error().detail);
            capabilities.push_back(std::move(parsed).value());
        } else {
            return fail(arg + ": expected a .manifest or .capability file");
        }
    }
    if (out_path.empty()) return fail("usage: access_compiler --out <tables.cpp> <files>...");

    auto expanded = expand_access(manifests, capabilities);
    if (!expanded) return fail(expanded.error().detail);

    std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
    out << emit_tables(expanded.value());
    if (!out.flush()) return fail("cannot write " + out_path);
    return 0;
}
