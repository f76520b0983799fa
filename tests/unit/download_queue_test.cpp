#include <gtest/gtest.h>

#include "shell/download_queue.h"

namespace orvel::shell {
namespace {

// A burst of downloads: one dialog, three waiting, the rest refused; each
// dialog offers the safe name; a closed window hands back what still waits.
TEST(DownloadQueue, OneDialogAtATimeAShortQueueAndTheRestCancelled) {
    DownloadQueue<int> queue;
    std::vector<int> refused;
    for (int id = 1; id <= 6; ++id) {
        if (!queue.add(id, id == 1 ? "../../evil.exe" : "file.txt")) refused.push_back(id);
        if (id == 1) {
            auto first = queue.next();
            ASSERT_TRUE(first);
            EXPECT_EQ(first->download, 1);
            EXPECT_EQ(first->name, "evil.exe");
        }
    }
    EXPECT_EQ(refused, (std::vector<int>{5, 6}));
    EXPECT_FALSE(queue.next());  // the first dialog is still open

    queue.answered();
    EXPECT_EQ(queue.next()->download, 2);
    queue.remove(3);  // ended by itself while it waited
    queue.answered();
    EXPECT_EQ(queue.next()->download, 4);
    EXPECT_TRUE(queue.add(7, ""));
    EXPECT_EQ(queue.take_all(), std::vector<int>{7});
    queue.answered();
    EXPECT_FALSE(queue.next());
}

}  // namespace
}  // namespace orvel::shell
