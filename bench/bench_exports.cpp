// Nanoseconds per call of every export.

#include <benchmark/benchmark.h>

#include <string>

#include "calls.hpp"

namespace {

void run_call(benchmark::State &state, const kelvorn::bench::Call &call)
{
    char out[16];
    for (auto _ : state) {
        const char *text = call.text;
        // Hides the pointer's value on each pass, so the compiler cannot compute the call once and
        // reuse its result.
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(call.run(text, out));
    }
}

// Its initializer registers the cases before main starts; calls, defined earlier through the
// header, is already filled.
const bool registered = [] {
    for (const auto &call : kelvorn::bench::calls) {
        const std::string name = std::string(call.name) + "/" + kelvorn::bench::size_name(call.size);
        benchmark::RegisterBenchmark(name.c_str(), run_call, call);
    }
    return true;
}();

}  // namespace
