// The List Viewer on two full tables (a source and an open file of 10,000
// cards each): classifying the source, filling every grid's rows, marking the
// present cards, and searching.
#include "lists/CardCompare.h"
#include "lists/CardRows.h"
#include "lists/SourceTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

using namespace ql;

namespace {

constexpr int kCards = 10000;

// Words of code-page letters with the odd accent, some with an article, some
// phrases, every tenth an infinitive.
std::string word(std::mt19937& gen)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz\xE1\xE9\xED\xF3\xFA\xF1";
    const int n = 3 + static_cast<int>(gen() % 9);
    std::string w;
    for (int i = 0; i < n; ++i)
        w += letters[gen() % (sizeof letters - 1)];
    return w;
}

std::string text(std::mt19937& gen, int i)
{
    switch (i % 7) {
    case 0: return "el " + word(gen);
    case 1: return word(gen) + " " + word(gen);
    case 2: return word(gen) + " de " + word(gen);
    default: return word(gen);
    }
}

struct Tables {
    SourceTable source;
    CardStore store;
};

// The open file holds half of the source's cards (a third of them with
// another side-2 text), and as many of its own; both shuffled.
const Tables& tables()
{
    static const Tables t = [] {
        std::mt19937 gen(20240611u);
        Tables out;
        for (int i = 0; i < kCards; ++i) {
            CardRecord c;
            c.CardNo = static_cast<uint32_t>(i + 1);
            setField(c.Side1, text(gen, i).substr(0, 35));
            setField(c.Side2, text(gen, i + 3).substr(0, 35));
            c.ListBits = 1u << (gen() % 8);
            c.AttrBits = i % 10 == 0 ? AttrVerb : 0;
            rebuildKeys(c, Spanish, English);
            SourceCard s;
            std::memcpy(s.Side1, c.Side1, kTextField);
            std::memcpy(s.Side2, c.Side2, kTextField);
            std::memcpy(s.SortKey1, c.SortKey1, kTextField);
            std::memcpy(s.SortKey2, c.SortKey2, kTextField);
            s.ListBits = c.ListBits;
            s.AttrBits = c.AttrBits;
            out.source.Cards.push_back(s);
            if (i % 2 == 0) {
                CardRecord own = c;
                if (i % 3 == 0)
                    setField(own.Side2, word(gen));
                out.store.Cards.push_back(own);
            } else {
                CardRecord own{};
                own.CardNo = static_cast<uint32_t>(kCards + i + 1);
                setField(own.Side1, text(gen, i).substr(0, 35));
                setField(own.Side2, word(gen));
                own.ListBits = gen() % 5 == 0 ? 0 : 1u << (gen() % 8);
                rebuildKeys(own, Spanish, English);
                out.store.Cards.push_back(own);
            }
        }
        std::shuffle(out.source.Cards.begin(), out.source.Cards.end(), gen);
        std::shuffle(out.store.Cards.begin(), out.store.Cards.end(), gen);
        return out;
    }();
    return t;
}

// Everything the viewer computes when a source file has been read and the
// window is shown: categories, the four category pages and the Lists page, the
// present marks (the open file sorted on the way), and the Entire File and
// Single List rows (a list, the orphans, the duplicates).
void BM_ClassifyFillAndMark(benchmark::State& state)
{
    const Tables& t = tables();
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SourceTable source = t.source; // unsorted, as read
        CardStore store = t.store;     // in card-number order, as opened
        state.ResumeTiming();
        for (SourceCard& c : source.Cards)
            c.Category = ClassifyCard(fieldText(c.Side1), c.AttrBits, Spanish);
        fillSourcePages(source);
        fillListRows(source, 0);
        MarkPresentCards(source, store);
        rows = entireFileRows(store).size();
        rows += singleListRows(store, 2).size();
        rows += singleListRows(store, kOrphanCards).size();
        rows += singleListRows(store, kDuplicateCards).size();
        benchmark::DoNotOptimize(source.PresentCount1);
        benchmark::DoNotOptimize(rows);
    }
    SourceTable source = t.source;
    CardStore store = t.store;
    for (SourceCard& c : source.Cards)
        c.Category = ClassifyCard(fieldText(c.Side1), c.AttrBits, Spanish);
    fillSourcePages(source);
    MarkPresentCards(source, store);
    state.counters["present1"] = source.PresentCount1;
    state.counters["present2"] = source.PresentCount2;
    state.counters["phrases"] = source.categoryCount(CatPhrases);
}
BENCHMARK(BM_ClassifyFillAndMark)->Unit(benchmark::kMillisecond);

// ClassifyCard alone over the 10,000 source texts.
void BM_Classify(benchmark::State& state)
{
    const Tables& t = tables();
    for (auto _ : state) {
        int sum = 0;
        for (const SourceCard& c : t.source.Cards)
            sum += ClassifyCard(fieldText(c.Side1), c.AttrBits, Spanish);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Classify)->Unit(benchmark::kMicrosecond);

// A search that finds nothing walks all 10,000 cards (the slowest click).
void BM_SearchSource(benchmark::State& state)
{
    SourceTable source = tables().source;
    fillSourcePages(source);
    SourceSearch search;
    for (auto _ : state) {
        search.reset();
        const SearchStep step = search.next(source, "zzzq");
        benchmark::DoNotOptimize(step.kind);
    }
}
BENCHMARK(BM_SearchSource)->Unit(benchmark::kMicrosecond);

void BM_SearchOpenFile(benchmark::State& state)
{
    CardStore store = tables().store;
    sortBySide1(store.Cards);
    CardSearch search;
    for (auto _ : state) {
        search.reset();
        const SearchStep step = search.next(store, "zzzq");
        benchmark::DoNotOptimize(step.kind);
    }
}
BENCHMARK(BM_SearchOpenFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
