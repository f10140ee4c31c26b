#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

// Runs our build and the peer's in turn within each iteration, so both see the same machine load, and
// reports the mean time of each and the ratio ours / peer in the counters.
template <typename Ours, typename Peer>
void MeasureAgainstPeer(benchmark::State& state, const std::string& peerName, Ours buildOurs, Peer buildPeer)
{
    using Clock = std::chrono::steady_clock;
    double ours = 0.0;
    double peer = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        buildOurs();
        const auto middle = Clock::now();
        buildPeer();
        const auto end = Clock::now();
        ours += std::chrono::duration<double, std::micro>(middle - start).count();
        peer += std::chrono::duration<double, std::micro>(end - middle).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / iterations;
    state.counters[peerName + "_us"] = peer / iterations;
    state.counters["ratio"] = peer > 0.0 ? ours / peer : 0.0;
}
