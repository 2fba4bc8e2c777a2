// The data layer alone, without the window: each search's query opened,
// counted, walked back from the first row and read as the result list reads
// it. It tells the cost of the gazetteer apart from the cost of the widgets.
#include "bench/AllocationCounter.h"
#include "bench/GeneratedGazetteer.h"
#include "data/Database.h"
#include "data/GazetteerQueries.h"
#include "lookup/FixedLengthText.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

dao::DatabaseRef g_database;

// popola_combo's walk: count, back to the first row, then read every row
// unless there are more than 300.
void walk(const dao::Query& query, benchmark::State& state)
{
    std::int64_t rows = 0;
    std::uint64_t countingAllocations = 0;
    std::uint64_t allAllocations = 0;
    for (auto _ : state) {
        const std::uint64_t start = bench::allocationCount();
        const dao::RecordsetRef recordset = g_database->OpenRecordset(query);
        rows = 0;
        const std::uint64_t counting = bench::allocationCount();
        while (!recordset->Eof()) {
            ++rows;
            recordset->MoveNext();
        }
        countingAllocations = bench::allocationCount() - counting;
        recordset->MoveFirst();
        allAllocations = bench::allocationCount() - start;
        if (rows > 300) {
            recordset->Close();
            allAllocations = bench::allocationCount() - start;
            continue;
        }
        FixedLengthText<4> identifier;
        while (!recordset->Eof()) {
            identifier = recordset->Fields(u"idComuni").Value.toText();
            QString entry
                = identifier.text() + QStringLiteral(" - ") + recordset->Fields(u"ComuneoStato").Value.concatText();
            benchmark::DoNotOptimize(entry);
            benchmark::DoNotOptimize(recordset->Fields(u"capoluogo").Value.equals(2));
            recordset->MoveNext();
        }
        allAllocations = bench::allocationCount() - start;
    }
    state.counters["rows"] = static_cast<double>(rows);
    // Allocations of the last walk: in the counting pass alone, and in all.
    state.counters["allocs_counting"] = static_cast<double>(countingAllocations);
    state.counters["allocs_all"] = static_cast<double>(allAllocations);
}

using dao::SearchMode;
namespace queries = dao::queries;

void registerAll()
{
    struct Case {
        const char* name;
        dao::Query query;
    };
    const std::vector<Case> cases{
        {"name = Roma", queries::comuneSearch(SearchMode::norm, QStringLiteral("Roma"))},
        {"CAP = 20123", queries::capSearch(SearchMode::norm, QStringLiteral("20123"), true)},
        {"CAP = 00100", queries::capSearch(SearchMode::norm, QStringLiteral("00100"), true)},
        {"prefix = 0033", queries::prefissoSearch(SearchMode::norm, QStringLiteral("0033"))},
        {"name like pom*", queries::comuneSearch(SearchMode::meta, QStringLiteral("pom*"))},
        {"name like *pom*", queries::comuneSearch(SearchMode::meta, QStringLiteral("*pom*"))},
        {"name like ?oma", queries::comuneSearch(SearchMode::meta, QStringLiteral("?oma"))},
        {"name like castel*", queries::comuneSearch(SearchMode::meta, QStringLiteral("castel*"))},
        {"CAP like 20*", queries::capSearch(SearchMode::meta, QStringLiteral("20*"), true)},
        {"CAP like 001*", queries::capSearch(SearchMode::meta, QStringLiteral("001*"), true)},
        {"prefix like 0471*", queries::prefissoSearch(SearchMode::meta, QStringLiteral("0471*"))},
        {"name like *", queries::comuneSearch(SearchMode::meta, QStringLiteral("*"))},
        {"prefix like 0*", queries::prefissoSearch(SearchMode::meta, QStringLiteral("0*"))},
        {"details of 1772", queries::dettaglio(1772)},
    };
    for (const Case& c : cases)
        benchmark::RegisterBenchmark(c.name, [query = c.query](benchmark::State& state) { walk(query, state); })
            ->Unit(benchmark::kMicrosecond)
            // On a shared machine the fastest repetition is the one least disturbed.
            ->ComputeStatistics("min",
                                [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Google Benchmark reads its own --benchmark_* options and --help; anything
    // left over is a mistyped option.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("comuni1.MDB"));
    try {
        bench::writeGeneratedGazetteer(QStringLiteral(TARVOSIL_SOURCE_DATA), path);
        g_database = dao::DBEngine().OpenDatabase(path);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cannot prepare the gazetteer: %s\n", error.what());
        return 1;
    }
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_database.reset();
    return 0;
}
