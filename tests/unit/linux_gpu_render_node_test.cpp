// Whether the machine has a GPU render node, which decides the web view's
// compositing policy: only a renderD node counts, not a card or a missing folder.
#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>

#include <string>
#include <vector>

#include "gpu_render_node.h"

namespace orvel::linux_shell {
namespace {

class DriFolder : public ::testing::Test {
protected:
    void SetUp() override {
        gchar* made = g_dir_make_tmp("orvel-dri-XXXXXX", nullptr);
        ASSERT_NE(made, nullptr);
        folder_ = made;
        g_free(made);
    }
    void TearDown() override {
        for (const auto& name : files_) g_unlink((folder_ + "/" + name).c_str());
        g_rmdir(folder_.c_str());
    }
    void add(const std::string& name) {
        ASSERT_TRUE(g_file_set_contents((folder_ + "/" + name).c_str(), "", 0, nullptr));
        files_.push_back(name);
    }
    std::string folder_;
    std::vector<std::string> files_;
};

TEST_F(DriFolder, OnlyARenderNodeCounts) {
    EXPECT_FALSE(has_gpu_render_node(folder_.c_str())) << "empty";
    add("card0");
    EXPECT_FALSE(has_gpu_render_node(folder_.c_str())) << "a primary node is not a render node";
    add("renderD128");
    EXPECT_TRUE(has_gpu_render_node(folder_.c_str()));
}

TEST(GpuRenderNode, MissingFolderMeansNoGpu) {
    EXPECT_FALSE(has_gpu_render_node("/nonexistent/dri"));
}

}  // namespace
}  // namespace orvel::linux_shell
