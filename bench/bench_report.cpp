// The progress report on a full card table (10,000 cards in one list): filling
// the chart (marks, counts, Known List, totals), and filling the grid's model
// from it as the window does when a list, activity or account is chosen. The
// goal is well under 20 ms for a fill.
#include "users/ProgressReport.h"
#include "users/ReportModel.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <random>

using namespace ql;

namespace {

CardStore fullList()
{
    std::mt19937 gen(20240611u);
    CardStore s;
    s.Cards.reserve(kMaxCards);
    for (uint32_t i = 1; i <= static_cast<uint32_t>(kMaxCards); ++i) {
        CardRecord c;
        c.CardNo = i;
        c.ListBits = 1u | (1u << (gen() % 8));
        setField(c.Side1, "palabra " + std::to_string(i));
        setField(c.Side2, "word " + std::to_string(i));
        for (uint32_t& h : c.History)
            h = gen();
        s.Cards.push_back(c);
    }
    return s;
}

const KnownRule kRule{4, 6, 10};

void BM_FillReport(benchmark::State& state)
{
    const CardStore store = fullList();
    ReportChart chart;
    for (auto _ : state) {
        FillReport(store, 1u, SlotFlash, kRule, chart);
        benchmark::DoNotOptimize(chart.totals);
    }
    state.counters["rows"] = static_cast<double>(chart.rows.size());
}
BENCHMARK(BM_FillReport)->Unit(benchmark::kMillisecond);

// What the window does on a change: the chart, the model reset, the four
// totals and the texts of the rows in sight.
void BM_FillReportModel(benchmark::State& state)
{
    const CardStore store = fullList();
    ReportChart chart;
    ReportModel model(store, chart);
    model.setFont(QApplication::font());
    QString text;
    for (auto _ : state) {
        FillReport(store, 1u, SlotFlash, kRule, chart);
        model.refresh();
        text = model.fitted(chart.totals.correct, kTotalPixels) + model.fitted(chart.totals.attempts, kTotalPixels) +
               model.fitted(chart.totals.percent, kTotalPixels) + model.fitted(chart.totals.known, kTotalPixels);
        for (int row = 0; row < kReportDataRows; ++row)
            for (int column = 0; column < kReportColumns; ++column)
                text = model.data(model.index(row, column)).toString();
        benchmark::DoNotOptimize(text.size());
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_FillReportModel)->Unit(benchmark::kMillisecond);

// Every cell of all 10,000 rows, as scrolling from top to bottom asks for them.
void BM_ReportModelAllCells(benchmark::State& state)
{
    const CardStore store = fullList();
    ReportChart chart;
    ReportModel model(store, chart);
    model.setFont(QApplication::font());
    FillReport(store, 1u, SlotFlash, kRule, chart);
    model.refresh();
    qsizetype length = 0;
    for (auto _ : state) {
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < kReportColumns; ++column)
                length += model.data(model.index(row, column)).toString().size();
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_ReportModelAllCells)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
