// The asset packer as the build runs it: bad asset folders stop the build
// with a message that names the problem and leave no map behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace orvel {
namespace {

namespace fs = std::filesystem;

struct PackerRun {
    int status;
    std::string output;
};

PackerRun run_packer(const fs::path& folder, const fs::path& out) {
    std::string command = std::string(ORVEL_ASSET_PACKER_PATH) + " '" + folder.string() + "' '" + out.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    return {pclose(pipe), output};
}

void write(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

class AssetPacker : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvel-packer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(AssetPacker, RejectsBadFoldersWithAClearMessage) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string message;  // empty: packing succeeds
    } cases[] = {
        {"a good folder", [](const fs::path& d) { write(d / "index.html", "<p>"); write(d / "js/app.js", ""); }, ""},
        {"unreadable file (dangling link)",
         [](const fs::path& d) { write(d / "index.html", "<p>"); fs::create_symlink(d / "nowhere", d / "gone.js"); },
         "asset_packer: error: cannot read asset: FOLDER/gone.js: No such file or directory"},
        {"unreadable file (a pipe, which would block the build)",
         [](const fs::path& d) { write(d / "index.html", "<p>"); ASSERT_EQ(mkfifo((d / "pipe").c_str(), 0600), 0); },
         "asset_packer: error: cannot read asset: FOLDER/pipe: not a regular file"},
        {"colliding keys", [](const fs::path& d) { write(d / "a/b.txt", "1"); write(d / "a\\b.txt", "2"); },
         "asset_packer: error: asset key collides: \"/a/b.txt\" names both FOLDER/"},
        {"non-UTF-8 path", [](const fs::path& d) { write(d / "ok.html", "<p>"); write(d / "\xFF.html", "<p>"); },
         "asset_packer: error: asset path is not UTF-8: FOLDER/\\xFF.html"},
        {"missing folder", [](const fs::path& d) { fs::remove(d); },
         "asset_packer: error: cannot read asset: FOLDER: No such file or directory"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = root_ / ("case" + std::to_string(n++));
        const fs::path out = root_ / (folder.filename().string() + ".cpp");
        fs::create_directories(folder);
        c.make(folder);

        PackerRun run = run_packer(folder, out);
        if (c.message.empty()) {
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_TRUE(fs::exists(out));
            continue;
        }
        std::string expected = c.message;
        expected.replace(expected.find("FOLDER"), 6, folder.string());
        EXPECT_NE(run.status, 0);
        EXPECT_EQ(run.output.rfind(expected, 0), 0u) << run.output;
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
}  // namespace orvel
