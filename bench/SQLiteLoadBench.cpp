// Loading three text columns of a 1,000,000-row SQLite table through the source's own describe-and-load
// path (the wizard's two runs of the query: count and measure, then load into stores sized from the
// measurement), against a bare sqlite3_step loop reading the same columns, in the same run. Reports the
// time ratio (target: <= 2, the source runs the query twice by design) and the peak memory the load adds
// against the bytes of text loaded (target: <= 1.5). The floor for writing the stores is an exact-size
// copy of the same text (the values one after another and an offset per value, as the stores hold
// them), timed and measured the same way in the same run.
//
// A program of its own: a peak of resident memory means nothing in a process whose earlier benchmarks
// left freed memory behind for the load to reuse.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/sqlite/CSQLiteDB.h"
#include "data/stores/CStringMemoryPool.h"
#include "platform/ProcessMemory.h"

namespace
{
constexpr int Rows = 1000000;
const char* const Query = "SELECT name, street, code FROM labels";

// A value of a label's kind that varies from row to row: 12 to 40 bytes.
std::string Value(int row, int column)
{
    static const char* const words[] = {"Amsel", "Birkenweg", "Cedar Court", "Donau",     "Elmstraat",
                                        "Fjord", "Glen Road", "Hafen",       "Iris Lane", "Juniper"};
    std::string text = words[(row * (column + 3)) % 10];
    text += ' ';
    text += std::to_string(row * 7 + column);
    for (int i = 0; i < (row + column) % 4; ++i)
        text += ' ', text += words[(row + i) % 10];
    return text;
}

// The table, written once into a temporary file that is removed when the program ends.
struct BenchTable {
    std::string path;
    std::uint64_t textBytes = 0; // UTF-8 bytes of every value, without terminators

    BenchTable()
    {
        char name[] = "/tmp/quillon-bench-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            std::abort();
        close(fd);
        path = name;
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE labels (name TEXT, street TEXT, code TEXT); BEGIN;", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO labels VALUES (?, ?, ?)", -1, &insert, nullptr);
        for (int row = 0; row < Rows; ++row) {
            std::string values[3];
            for (int column = 0; column < 3; ++column) {
                values[column] = Value(row, column);
                textBytes += values[column].size();
                sqlite3_bind_text(insert, column + 1, values[column].data(),
                                  static_cast<int>(values[column].size()), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(insert) != SQLITE_DONE)
                std::abort();
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~BenchTable() { std::remove(path.c_str()); }
};

const BenchTable& Table()
{
    static const BenchTable table;
    return table;
}

// The source's path, as the wizard takes it: describe (count and measure), stores of the measured size,
// load. The stores are returned so that they are alive when the peak is read.
std::vector<ColumnBinding> LoadThroughTheSource()
{
    CSQLiteDB source(wxString::FromUTF8(Table().path));
    wxArrayString names;
    std::vector<ColumnBinding> bindings;
    int rows = 0;
    if (!source.GetSQLiteColumnNames(Query, names, bindings, rows) || rows != Rows)
        std::abort();
    // The stores announce themselves on the standard output: kept out of the benchmark's table.
    std::streambuf* out = std::cout.rdbuf(nullptr);
    for (ColumnBinding& binding : bindings) {
        binding.pPool = std::make_unique<CStringMemoryPool>(binding.nValueBytes.value_or(0), rows);
        binding.bSelected = true;
    }
    std::cout.rdbuf(out);
    if (!source.GetSQLiteData(Query, bindings))
        std::abort();
    for (const ColumnBinding& binding : bindings)
        if (binding.pPool->GetValueCount() != Rows)
            std::abort();
    return bindings;
}

// The same columns read with nothing around them: open, prepare, step, read each value.
std::uint64_t BareLoop()
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(Table().path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, Query, -1, &statement, nullptr);
    std::uint64_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        for (int column = 0; column < 3; ++column) {
            const unsigned char* text = sqlite3_column_text(statement, column);
            benchmark::DoNotOptimize(text);
            bytes += static_cast<std::uint64_t>(sqlite3_column_bytes(statement, column));
        }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return bytes;
}

// Writing as many bytes as the stores hold (values and offsets) into fresh memory: what the load pays
// the system for its memory, apart from any code. On a virtual machine this can be most of the load.
double FreshMemoryMilliseconds(std::uint64_t bytes)
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<unsigned char[]> memory(new unsigned char[bytes]);
    std::memset(memory.get(), 1, bytes);
    benchmark::DoNotOptimize(memory.get());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The text of every value of the query in row order, held once so that copying it costs no reading.
struct TextToCopy {
    std::string bytes;
    std::vector<std::uint32_t> lengths;
};

const TextToCopy& SameText()
{
    static const TextToCopy text = [] {
        TextToCopy all;
        all.bytes.reserve(Table().textBytes);
        all.lengths.reserve(3 * static_cast<size_t>(Rows));
        for (int row = 0; row < Rows; ++row)
            for (int column = 0; column < 3; ++column) {
                const std::string value = Value(row, column);
                all.bytes += value;
                all.lengths.push_back(static_cast<std::uint32_t>(value.size()));
            }
        return all;
    }();
    return text;
}

// The stores' contents at their exact size, copied from the text in memory: fresh memory written once,
// value by value, with the offset of each value beside it.
struct ExactCopy {
    std::unique_ptr<char[]> values;
    std::unique_ptr<std::uint64_t[]> offsets;
};

ExactCopy CopyExactly(const TextToCopy& text)
{
    ExactCopy copy;
    copy.values.reset(new char[text.bytes.size()]);
    copy.offsets.reset(new std::uint64_t[text.lengths.size()]);
    std::uint64_t offset = 0;
    for (size_t k = 0; k < text.lengths.size(); ++k) {
        copy.offsets[k] = offset;
        std::memcpy(copy.values.get() + offset, text.bytes.data() + offset, text.lengths[k]);
        offset += text.lengths[k];
    }
    benchmark::DoNotOptimize(copy.values.get());
    return copy;
}

void BM_SQLiteLoad_Ratio(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::uint64_t textBytes = Table().textBytes;
    const TextToCopy& sameText = SameText();
    double source = 0.0, bare = 0.0, fresh = 0.0, copied = 0.0, memoryRatio = 0.0, copyPeak = 0.0;
    for (auto _ : state) {
        ResetPeakMemory();
        const std::uint64_t before = ResidentMemory();
        const auto start = Clock::now();
        std::uint64_t held = 0;
        {
            const std::vector<ColumnBinding> loaded = LoadThroughTheSource();
            const auto middle = Clock::now();
            source += std::chrono::duration<double, std::milli>(middle - start).count();
            const double peak = static_cast<double>(PeakResidentMemory() - before);
            memoryRatio = std::max(memoryRatio, peak / static_cast<double>(textBytes));
            for (const ColumnBinding& binding : loaded)
                held += binding.pPool->GetUsed() + binding.pPool->GetValueCount() * sizeof(std::uint64_t);
        }
        const auto bareStart = Clock::now();
        if (BareLoop() != textBytes)
            std::abort();
        bare += std::chrono::duration<double, std::milli>(Clock::now() - bareStart).count();
        fresh += FreshMemoryMilliseconds(held);

        ResetPeakMemory();
        const std::uint64_t beforeCopy = ResidentMemory();
        const auto copyStart = Clock::now();
        {
            const ExactCopy copy = CopyExactly(sameText);
            copied += std::chrono::duration<double, std::milli>(Clock::now() - copyStart).count();
            copyPeak = std::max(copyPeak, static_cast<double>(PeakResidentMemory() - beforeCopy));
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["source_ms"] = source / iterations;
    state.counters["bare_ms"] = bare / iterations;
    state.counters["ratio"] = bare > 0.0 ? source / bare : 0.0;
    // The same ratio without the time the system takes to hand out the stores' memory.
    state.counters["fresh_memory_ms"] = fresh / iterations;
    state.counters["ratio_without_fresh_memory"] = bare > 0.0 ? (source - fresh) / bare : 0.0;
    state.counters["text_MB"] = static_cast<double>(textBytes) / 1048576.0;
    state.counters["peak_over_text"] = memoryRatio;
    // Against the floor: the same text copied into memory of its exact size.
    state.counters["copy_ms"] = copied / iterations;
    state.counters["ratio_to_read_and_copy"] = bare + copied > 0.0 ? source / (bare + copied) : 0.0;
    state.counters["copy_peak_MB"] = copyPeak / 1048576.0;
    state.counters["peak_over_copy_peak"] =
        copyPeak > 0.0 ? memoryRatio * static_cast<double>(textBytes) / copyPeak : 0.0;
}
BENCHMARK(BM_SQLiteLoad_Ratio)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
