// The start-up sequence's Windows parts: the main thread's set-up before
// main, the start-up thread, and the failure paths with real threads.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <limits>

#include "startup.h"
#include "startup_thread.h"
#include "thread_description.h"

namespace orvel {
namespace {

TEST(MainThread, IsNamedAndKeepsAStackGuaranteeBeforeMain) {
    EXPECT_EQ(win::thread_description(GetCurrentThread()), L"main");
    ULONG guarantee = 0;  // 0 asks without changing it
    ASSERT_TRUE(SetThreadStackGuarantee(&guarantee));
    EXPECT_EQ(guarantee, 20480u);
}

TEST(StartupThread, RunsTheJobOnANamedThreadWithAnEightMiBReservation) {
    DWORD caller = GetCurrentThreadId(), worker = 0;
    ULONG_PTR low = 0, high = 0;
    std::wstring name;
    auto ran = win::run_on_thread({kStartupThreadName, kStartupStackSize}, [&] {
        worker = GetCurrentThreadId();
        name = win::thread_description(GetCurrentThread());
        GetCurrentThreadStackLimits(&low, &high);
    });
    ASSERT_TRUE(ran);
    EXPECT_NE(worker, 0u);
    EXPECT_NE(worker, caller);
    EXPECT_EQ(name, L"context-builder");
    EXPECT_EQ(high - low, kStartupStackSize);
}

// A reservation no address space can hold makes thread creation fail for real.
shell::Platform platform_whose_thread_cannot_start() {
    auto platform = shell::native_platform();
    platform.run_on_thread = [](const shell::ThreadOptions& options, std::function<void()> job) {
        return win::run_on_thread({options.name, std::numeric_limits<std::size_t>::max() / 2}, std::move(job));
    };
    return platform;
}

TEST(StartupThread, CreationFailureCarriesTheSystemsText) {
    auto ran = platform_whose_thread_cannot_start().run_on_thread({"x", 0}, [] {});
    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.error().kind, ErrorKind::os);
    EXPECT_NE(ran.error().detail.find(" (os error "), std::string::npos) << ran.error().detail;
}

using StartupDeathTest = ::testing::Test;

TEST_F(StartupDeathTest, ThreadThatCannotBeCreatedEndsWith101) {
    EXPECT_EXIT(run_client(platform_whose_thread_cannot_start()), ::testing::ExitedWithCode(101),
                "thread 'main' failed at .*startup.cpp:\\d+:\\d+:\nunable to create thread with 8MiB stack: .+ "
                "\\(os error \\d+\\)\n$");
}

TEST_F(StartupDeathTest, FailedJobIsReportedByBothThreads) {
    StartupOptions options;
    options.build_context = [](EmbeddedAssets, const IconLoader&) -> Result<AppContext> {
        return make_error(ErrorKind::invalid_url, "bad address");
    };
    EXPECT_EXIT(run_client(shell::native_platform(), std::move(options)), ::testing::ExitedWithCode(101),
                "^thread 'context-builder' failed at .*startup.cpp:\\d+:\\d+:\n"
                "failed to build the application context: invalid url: bad address\n"
                "building the generated application context failed during creation\n$");
}

}  // namespace
}  // namespace orvel
