// Lookup and decompression of every entry of the packed resource table; the figure that matters is
// bytes_per_second (uncompressed output).
#include "resourcetable.h"

#include <benchmark/benchmark.h>

static void BM_LookupAndDecompressAll(benchmark::State &state)
{
    const ResourceTable &table = ResourceTable::builtIn();
    // The key list is fetched before the loop, so building it is not part of the measured time.
    const QStringList keys = table.keys();
    // The sum runs over all iterations, not one pass, because SetBytesProcessed expects the total
    // that it then divides by the measured time.
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QString &key : keys) {
            auto resource = table.lookup(key);
            // Without this the optimiser could drop work whose result is barely used.
            benchmark::DoNotOptimize(resource);
            bytes += resource ? resource->bytes.size() : 0;
        }
    }
    state.SetBytesProcessed(bytes);
    state.counters["entries"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_LookupAndDecompressAll)->Unit(benchmark::kMillisecond);

static void BM_LookupLargest(benchmark::State &state)
{
    const ResourceTable &table = ResourceTable::builtIn();
    const QString key = table.assets().value(QStringLiteral("login-bg"));
    qint64 bytes = 0;
    for (auto _ : state) {
        auto resource = table.lookup(key);
        benchmark::DoNotOptimize(resource);
        // A key without a resource adds 0 bytes, so a miss lowers the reported rate instead of
        // crashing the run.
        bytes += resource ? resource->bytes.size() : 0;
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_LookupLargest)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
