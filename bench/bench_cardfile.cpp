// Reading and writing a full card file (10,000 cards), next to baselines that
// only move the same bytes: reading the file into memory, and writing it the
// way the card writer does (temporary file, flush to disk, rename).
#include "data/CardFile.h"
#include "platform/FileIO.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace ql;

namespace {

// Builds kMaxCards cards numbered from 1, each with side texts that carry its number, the same two
// sort keys, one list bit and attribute bits from the number's low byte; card 25, for example,
// gets ListBits 1u << (25 % 24) = 2 and AttrBits 25, while card 256 gets AttrBits 0.
CardStore fullStore()
{
    CardStore s;
    // Reserving first keeps the push_back loop from reallocating.
    s.Cards.reserve(kMaxCards);
    // snprintf cuts any text longer than 39 characters; the longest numbered text here is well
    // short of that.
    char side1[40];
    char side2[40];
    for (uint32_t i = 1; i <= static_cast<uint32_t>(kMaxCards); ++i) {
        CardRecord c;
        c.CardNo = i;
        std::snprintf(side1, sizeof side1, "la palabra n\xFAmero %u", i);
        std::snprintf(side2, sizeof side2, "the word number %u", i);
        setField(c.Side1, side1);
        setField(c.Side2, side2);
        setField(c.SortKey1, "bLWLMdLAYhXPdaAB$1001");
        setField(c.SortKey2, "YhXMPdAB$1001");
        // The list bit cycles through bits 0 to 23; card 24 wraps back to bit 0.
        c.ListBits = 1u << (i % 24);
        c.AttrBits = static_cast<uint8_t>(i);
        s.Cards.push_back(c);
    }
    s.LastCardNo = kMaxCards;
    return s;
}

// A folder for the benchmark's files, removed at exit.
struct BenchFolder {
    fs::path dir;
    BenchFolder()
    {
        const char* base = std::getenv("QUILLORY_BENCH_DIR");
        // An empty QUILLORY_BENCH_DIR counts as unset. mkdtemp replaces the trailing XXXXXX in
        // place, so the template must be a writable string.
        std::string tmpl = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "quillory-bench-XXXXXX";
        if (!::mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            // Without the folder no benchmark can run, so the process stops.
            std::exit(1);
        }
        dir = tmpl;
    }
    // Deletes the folder together with every file the benchmarks wrote into it.
    ~BenchFolder() { fs::remove_all(dir); }
};

struct Fixture {
    // Declared first so it is built before the constructor body uses folder.dir, and destroyed
    // last.
    BenchFolder folder;
    CardStore store = fullStore();
    std::string bytes;
    fs::path file;
    Fixture()
    {
        // Encoded once; the reading, parsing and writing benchmarks all move these same bytes, so
        // their throughputs compare directly.
        bytes = encodeCardFile(store);
        file = folder.dir / "Full.qlc";
        // The reading benchmarks need this file, so a failed write ends the run.
        if (!writeFileAtomically(file, bytes))
            std::exit(1);
    }
};

Fixture& fixture()
{
    // Built on the first call, before any timed loop starts, and destroyed at exit, which removes
    // the folder.
    static Fixture f;
    return f;
}

void setBytes(benchmark::State& state)
{
    // Bytes processed is iterations times the encoded size; 50 iterations over N bytes report 50N.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fixture().bytes.size()));
}

// ---- reading

// The program keeps one card table for its whole life and reads files into it.
void BM_ReadCardFile(benchmark::State& state)
{
    Fixture& f = fixture();
    // Declared outside the loop, so every read after the first reuses the table's memory.
    CardStore s;
    for (auto _ : state) {
        const CardReadResult r = readCardFile(f.file, s);
        if (r.status != CardReadStatus::Ok || s.cardCount() != kMaxCards)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(s.Cards.data());
    }
    setBytes(state);
}
BENCHMARK(BM_ReadCardFile)->Unit(benchmark::kMillisecond);

// The first read of a process: the table's memory is new.
void BM_ReadCardFileFreshStore(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // A new table each iteration, so each read fills memory that has not been used yet.
        CardStore s;
        const CardReadResult r = readCardFile(f.file, s);
        if (r.status != CardReadStatus::Ok || s.cardCount() != kMaxCards)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(s.Cards.data());
    }
    setBytes(state);
}
BENCHMARK(BM_ReadCardFileFreshStore)->Unit(benchmark::kMillisecond);

void BM_ReadBaseline(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        std::string bytes;
        if (readWholeFile(f.file, bytes) != FileReadStatus::Ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    setBytes(state);
}
BENCHMARK(BM_ReadBaseline)->Unit(benchmark::kMillisecond);

void BM_ParseInMemory(benchmark::State& state)
{
    Fixture& f = fixture();
    CardStore s;
    for (auto _ : state) {
        parseCardFile(f.bytes, s);
        benchmark::DoNotOptimize(s.Cards.data());
    }
    setBytes(state);
}
BENCHMARK(BM_ParseInMemory)->Unit(benchmark::kMillisecond);

// ---- writing

void BM_WriteCardFile(benchmark::State& state)
{
    Fixture& f = fixture();
    const fs::path out = f.folder.dir / "Written.qlc";
    for (auto _ : state)
        if (!writeCardFile(out, f.store))
            state.SkipWithError("write failed");
    setBytes(state);
}
// Real time counts the time spent waiting for the flush to disk, which CPU time leaves out.
BENCHMARK(BM_WriteCardFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteBaseline(benchmark::State& state)
{
    Fixture& f = fixture();
    // A different name from Written.qlc, so the two write benchmarks never replace the same file.
    const fs::path out = f.folder.dir / "Copied.qlc";
    for (auto _ : state)
        if (!writeFileAtomically(out, f.bytes))
            state.SkipWithError("write failed");
    setBytes(state);
}
BENCHMARK(BM_WriteBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeInMemory(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        std::string bytes = encodeCardFile(f.store);
        benchmark::DoNotOptimize(bytes.data());
    }
    setBytes(state);
}
BENCHMARK(BM_EncodeInMemory)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
