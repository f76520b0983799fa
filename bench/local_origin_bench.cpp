// Serving the fallback page at the local origin: lookup + Brotli decode +
// answer, per request, with no cache. Printed against a baseline measured in
// the same run: copying the uncompressed page into a new buffer, the least
// any answer has to do.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "app_config.h"
#include "embedded_assets.h"
#include "local_request.h"

namespace {

using namespace orvel;

constexpr std::string_view kPage =
    R"(<!DOCTYPE html><html><head><meta charset="utf-8" /><title>Orvel</title></head><body></body></html>)";

void CopyUncompressedPage(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::uint8_t> copy(kPage.begin(), kPage.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(CopyUncompressedPage);

void FetchFallbackPage(benchmark::State& state) {
    const EmbeddedAssets store;
    for (auto _ : state) {
        auto page = store.fetch("/index.html");
        benchmark::DoNotOptimize(page->data());
    }
}
BENCHMARK(FetchFallbackPage);

// "/chat" misses three times before the fallback page answers: the usual
// request, and the longest path through the handler.
void ServeChatRequest(benchmark::State& state) {
    const EmbeddedAssets store;
    const SecurityConfig security;
    const LocalRequestContext context{store, security, "orvel://localhost", "https://chat.orvel.com"};
    for (auto _ : state) {
        auto response = answer_local_request(context, "orvel://localhost/chat");
        benchmark::DoNotOptimize(response.body.data());
    }
}
BENCHMARK(ServeChatRequest);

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
    if (!t.contains("CopyUncompressedPage")) return 0;
    const double baseline = t.at("CopyUncompressedPage");
    std::printf("\nagainst copying the uncompressed page (%.0f ns):\n", baseline);
    for (const char* name : {"FetchFallbackPage", "ServeChatRequest"}) {
        if (!t.contains(name)) continue;
        std::printf("  %-20s %8.2f us/request  %6.1fx baseline  (target: under 20 us)\n", name, t.at(name) / 1000.0,
                    t.at(name) / baseline);
    }
    benchmark::Shutdown();
    return 0;
}
