// Handling one live status message: parse it and merge it into a page of 100 cards; and one frame's
// worth of messages followed by the single change per card that the views hear of.
// Target: at least 100,000 messages per second (items_per_second in the output).
#include "residentcardmodel.h"
#include "statusmessage.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

QJsonArray page(int cards)
{
    QJsonArray records;
    for (int i = 0; i < cards; ++i) {
        records.append(QJsonObject{
            {"id", QString::number(1000 + i)},
            {"name", QStringLiteral("住户%1").arg(i)},
            {"sex", i % 2},
            {"roomCode", QString::number(100 + i / 4)},
            {"bedCode", QString::number(i % 4 + 1)},
            {"bedAlarmStatus", 0},
            {"networkStatus", "online"},
            {"deviceCode", QStringLiteral("DEV%1").arg(i)},
            {"heartRateLimit", QJsonObject{{"max", 120}, {"min", 50}}},
            {"monitor", QJsonObject{{"heartRate", 70}, {"breathRate", 16}, {"motionStatus", 0}}}});
    }
    return records;
}

QList<QByteArray> messages(int count, int cards)
{
    QList<QByteArray> out;
    for (int i = 0; i < count; ++i) {
        // Ids as numbers against text ids on the cards, so the by-value comparison is exercised.
        out << QStringLiteral(
                   R"({"customer":{"id":%1,"name":"住户","roomCode":"101","bedCode":"2","bedAlarmStatus":%2},)"
                   R"("networkStatus":"online","heartRate":%3,"breathRate":%4,"motionStatus":%5,)"
                   R"("isAlarm":false,"message":""})")
                   .arg(1000 + (i * 37) % (cards + 10)) // some ids are not on the page
                   .arg(i % 3)
                   .arg(60 + i % 30)
                   .arg(12 + i % 8)
                   .arg(i % 4)
                   .toUtf8();
    }
    return out;
}

void handleStatusMessage(benchmark::State &state)
{
    const int cards = int(state.range(0));
    ResidentCardModel model;
    model.setRecords(page(cards));
    const QList<QByteArray> input = messages(1024, cards);
    qsizetype i = 0;
    for (auto _ : state) {
        const std::optional<StatusMessage> message = StatusMessage::parse(input.at(i++ & 1023));
        if (message)
            benchmark::DoNotOptimize(model.applyStatus(*message));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(handleStatusMessage)->Arg(100)->Arg(30);

// A burst of N messages within one frame, then the frame's flush; `changes` is the number of
// dataChanged signals per burst, at most one per card whatever N is.
void burstThenFrame(benchmark::State &state)
{
    const int burst = int(state.range(0));
    ResidentCardModel model;
    model.setRecords(page(100));
    const QList<QByteArray> input = messages(1024, 100);
    qint64 changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
    qsizetype i = 0;
    for (auto _ : state) {
        for (int n = 0; n < burst; ++n) {
            if (const std::optional<StatusMessage> message = StatusMessage::parse(input.at(i++ & 1023)))
                model.applyStatus(*message);
        }
        model.flush();
    }
    state.SetItemsProcessed(state.iterations() * burst);
    state.counters["changes"] = benchmark::Counter(double(changes) / double(state.iterations()));
}
BENCHMARK(burstThenFrame)->Arg(4)->Arg(200)->Arg(5000);

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Bursts of 50,000 messages, each parsed and merged, in frames of 100: what the process holds
// afterwards beyond what it held before the first burst (rss_growth_kb, after the last burst).
void burstMemory(benchmark::State &state)
{
    ResidentCardModel model;
    model.setRecords(page(100));
    const QList<QByteArray> input = messages(1024, 100);
    const qint64 before = residentKb();
    qsizetype i = 0;
    for (auto _ : state) {
        for (int n = 0; n < 50000; ++n) {
            if (const std::optional<StatusMessage> message = StatusMessage::parse(input.at(i++ & 1023)))
                model.applyStatus(*message);
            if (n % 100 == 99)
                model.flush();
        }
    }
    state.SetItemsProcessed(state.iterations() * 50000);
    state.counters["rss_growth_kb"] = benchmark::Counter(double(residentKb() - before));
}
BENCHMARK(burstMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
