// The start-up sequence end to end on the headless shell: each failure path
// with its exit status and its text on stderr.
#include <gtest/gtest.h>

#include "fatal.h"
#include "headless_window_loop.h"
#include "shell/platform.h"
#include "startup.h"

namespace orvel {
namespace {

shell::Platform headless_platform() {
    shell::Platform platform = shell::native_platform();
    platform.create_window_loop = []() -> Result<std::unique_ptr<shell::WindowLoop>> {
        return std::unique_ptr<shell::WindowLoop>(std::make_unique<shell::HeadlessWindowLoop>());
    };
    return platform;
}

class FailingGroup final : public CommandGroup {
public:
    using CommandGroup::CommandGroup;

protected:
    Result<void> setup(App&, const std::optional<std::string>&) override {
        return make_error(ErrorKind::broken, "refused to start");
    }
};

using StartupDeathTest = ::testing::Test;

TEST_F(StartupDeathTest, NormalEndOfTheLoopExitsWithZeroAfterCreatingMain) {
    EXPECT_EXIT(run_client(headless_platform()), ::testing::ExitedWithCode(0),
                "created window 'main' titled 'Orvel'");
}

TEST_F(StartupDeathTest, StartupThreadCannotBeCreated) {
    auto platform = headless_platform();
    platform.run_on_thread = [](const shell::ThreadOptions& options, std::function<void()>) -> Result<void> {
        EXPECT_EQ(options.stack_size, 8u * 1024 * 1024);
        return make_error(ErrorKind::os, "Resource temporarily unavailable (os error 11)");
    };
    EXPECT_EXIT(run_client(platform), ::testing::ExitedWithCode(101),
                "thread 'main' failed at .*startup.cpp:[0-9]+:[0-9]+:\n"
                "unable to create thread with 8MiB stack: Resource temporarily unavailable \\(os error 11\\)\n$");
}

TEST_F(StartupDeathTest, StartupJobFailureIsReportedByBothThreads) {
    StartupOptions options;
    options.build_context = [](EmbeddedAssets, const IconLoader&) -> Result<AppContext> {
        return make_error(ErrorKind::invalid_url, "malformed address at offset 0");
    };
    EXPECT_EXIT(run_client(headless_platform(), std::move(options)), ::testing::ExitedWithCode(101),
                "^thread 'context-builder' failed at .*startup.cpp:[0-9]+:[0-9]+:\n"
                "failed to build the application context: invalid url: malformed address at offset 0\n"
                "building the generated application context failed during creation\n$");
}

TEST_F(StartupDeathTest, ChannelGroupFailureStopsAssemblyBeforeAnyWindow) {
    StartupOptions options;
    options.channel_group = [] { return std::make_unique<FailingGroup>(kChannelGroupName); };
    // The whole of stderr: the one fatal report and no window creation.
    EXPECT_EXIT(run_client(headless_platform(), std::move(options)), ::testing::ExitedWithCode(101),
                "^thread 'main' failed at .*startup.cpp:[0-9]+:[0-9]+:\n"
                "khong khoi dong duoc Orvel: plugin initialization error: `__orvel_channel__`: refused to start\n$");
}

TEST_F(StartupDeathTest, WindowLoopCreationFailureStopsAssembly) {
    auto platform = headless_platform();
    platform.create_window_loop = []() -> Result<std::unique_ptr<shell::WindowLoop>> {
        return make_error(ErrorKind::os, "no display");
    };
    EXPECT_EXIT(run_client(platform), ::testing::ExitedWithCode(101),
                "khong khoi dong duoc Orvel: os error: no display\n$");
}

TEST_F(StartupDeathTest, ReservedGroupNamesAreFatal) {
    for (const char* name : kReservedGroupNames) {
        StartupOptions options;
        options.builtin_groups = [name] {
            CommandGroupList groups;
            groups.emplace_back(new FailingGroup(name));  // report names this line
            return groups;
        };
        EXPECT_EXIT(run_client(headless_platform(), std::move(options)), ::testing::ExitedWithCode(101),
                    std::string("thread 'main' failed at .*startup_test.cpp:[0-9]+:[0-9]+:\n"
                                "command group name `") + name + "` is reserved\n$");
    }
}

TEST(Assembly, RegistersGroupsInOrderAndInitialisesEachOnce) {
    struct CountingGroup final : CommandGroup {
        explicit CountingGroup(std::string name, int& setups) : CommandGroup(std::move(name)), setups_(setups) {}
        Result<void> setup(App&, const std::optional<std::string>& settings) override {
            EXPECT_FALSE(settings);  // the per-group map is empty
            ++setups_;
            return {};
        }
        int& setups_;
    };
    int setups = 0;
    AssemblySettings settings{.bridge_key = "k"};
    settings.channel_group = [&setups] { return std::make_unique<CountingGroup>(kChannelGroupName, setups); };
    auto context = build_app_context(EmbeddedAssets{}, {}).value();
    auto app = assemble(std::move(context), std::move(settings), headless_platform()).value();

    std::vector<std::string> names;
    for (auto& group : app->groups) names.push_back(group->name());
    EXPECT_EQ(names, (std::vector<std::string>{"path", "event", "window", "webview", "app", "resources", "image",
                                               "menu", kChannelGroupName}));
    EXPECT_EQ(setups, 1);  // the second pass does not repeat the one-time set-up
    EXPECT_TRUE(app->windows->loop().runtime_present());
}

}  // namespace
}  // namespace orvel
