// Admission of one page call, as the bridge runs it: the lock, key check,
// origin classification, lookup and enforcement. Printed against a baseline
// measured in the same run: the lock plus a bare lookup of the command name
// in the allowed map, the least any admission has to do.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include "resolved_access.h"

namespace {

using namespace orvel;

constexpr std::string_view kKey = "rT0(Xb.Wq[8/Zk@e!4}m";

const ResolvedAccess& record() {
    static const ResolvedAccess access = ResolvedAccess::build(LocalOrigin{LocalOrigin::Form::CustomScheme}).value();
    return access;
}

std::mutex lock;

void LockedLookup(benchmark::State& state) {
    const auto& allowed = record().allowed();
    for (auto _ : state) {
        std::lock_guard guard(lock);
        benchmark::DoNotOptimize(allowed.find(std::string_view("plugin:window|inner_size")));
    }
}
BENCHMARK(LockedLookup);

void admit(benchmark::State& state, std::string_view command, std::string_view page) {
    const PageCall call{command, kKey, page, "main", "main"};
    for (auto _ : state) {
        std::lock_guard guard(lock);
        auto admission = record().admit_call(call, kKey);
        benchmark::DoNotOptimize(admission);
    }
}

void AdmitLocalCall(benchmark::State& state) { admit(state, "plugin:window|inner_size", "orvel://localhost/index.html"); }
BENCHMARK(AdmitLocalCall);

void RefuseRemoteCall(benchmark::State& state) { admit(state, "plugin:window|inner_size", "https://chat.orvel.com/chat"); }
BENCHMARK(RefuseRemoteCall);

// What the per-address memo saves: classifying an address from scratch.
void ClassifyAddressUncached(benchmark::State& state) {
    const LocalOrigin local{LocalOrigin::Form::CustomScheme};
    for (auto _ : state) benchmark::DoNotOptimize(is_local_origin("orvel://localhost/index.html", local));
}
BENCHMARK(ClassifyAddressUncached);

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred) ns_per_op[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ns_per_op;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto& t = reporter.ns_per_op;
    if (!t.contains("LockedLookup")) return 0;
    const double baseline = t.at("LockedLookup");
    std::printf("\nagainst a locked lookup of the name (%.0f ns):\n", baseline);
    for (const char* name : {"AdmitLocalCall", "RefuseRemoteCall"}) {
        if (!t.contains(name)) continue;
        std::printf("  %-18s %8.0f ns/call  %6.1fx baseline  (target: under 200 ns)\n", name, t.at(name), t.at(name) / baseline);
    }
    benchmark::Shutdown();
    return 0;
}
