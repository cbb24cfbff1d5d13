// The C++ API over long data in memory, against memchr over a buffer of the
// same size: check(), verify() and a Stream fed in 64 KiB pieces, for every
// scheme, at 1 MB; and for the schemes with kernels, the scalar engine
// alone (what check() runs without them: the digit test, then the engine's
// scalar loop); check() and verify() of Luhn and the 3-1 weights at 100 MB.
//
// Google Benchmark measures CPU time; every case runs five times (unless
// the arguments say otherwise) and the table printed at the end gives the
// medians: GB/s, and how many times memchr's time over the same size each
// takes (memchr looks for a byte the buffer does not hold, so it reads all
// of it).
//   build/bench/bin/kelvorn_long_data [Google Benchmark's options]

#include <benchmark/benchmark.h>

#include <kelvorn/kelvorn.hpp>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kelvorn;

constexpr std::size_t one_mb = 1'000'000;
constexpr std::size_t hundred_mb = 100'000'000;

template <typename E>
constexpr bool has_kernels = requires(const E &engine, typename E::State &state)
{
    engine.template add_blocks<true>(state, std::uint64_t{0}, std::string_view{});
};

// A mode where the scheme takes one.
Options options_of(Scheme scheme) { return {scheme.info().kind == Kind::digits_with_mode ? "dr" : ""}; }

// The bytes a scheme accepts as data. An identifier's engine values no
// byte by itself (what a position takes depends on its format), and its
// few dozen characters are not measured here: it has none.
std::string members_of(Scheme scheme)
{
    return detail::with_entry(scheme.index(), [](const auto &entry) {
        std::string members;
        if constexpr (detail::Engine<typename std::remove_cvref_t<decltype(entry)>::Engine>) {
            for (unsigned byte = 1; byte < 256; ++byte) {
                if (entry.engine.value_of(byte) != detail::no_value) {
                    members.push_back(static_cast<char>(byte));
                }
            }
        }
        return members;
    });
}

std::string random_text(const std::string &members, std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string text(size, '\0');
    for (char &c : text) {
        c = members[random() % members.size()];
    }
    return text;
}

// Data of `size` bytes for a scheme and its complete code, made once.
struct Data {
    std::string data;
    std::string code;
};

const Data &data_of(Scheme scheme, std::size_t size)
{
    static std::map<std::pair<std::size_t, std::size_t>, Data> made;
    Data &data = made[{scheme.index(), size}];
    if (data.data.empty()) {
        data.data = random_text(members_of(scheme), size, static_cast<unsigned>(scheme.index()));
        data.code.resize(size + 2);
        const Completion completion = complete(scheme, data.data, data.code, options_of(scheme));
        data.code.resize(completion.size);
    }
    return data;
}

void set_bytes(benchmark::State &state, std::size_t size)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void memchr_over(benchmark::State &state, std::size_t size)
{
    const std::string &buffer = data_of(all_schemes[3], size).data;
    for (auto _ : state) {
        const void *found = std::memchr(buffer.data(), 'x', buffer.size());
        benchmark::DoNotOptimize(found);
    }
    set_bytes(state, size);
}

void check_of(benchmark::State &state, Scheme scheme, std::size_t size)
{
    const Data &data = data_of(scheme, size);
    for (auto _ : state) {
        const Check result = check(scheme, data.data, options_of(scheme));
        benchmark::DoNotOptimize(result);
        if (!result) {
            state.SkipWithError("refused");
        }
    }
    set_bytes(state, size);
}

void verify_of(benchmark::State &state, Scheme scheme, std::size_t size)
{
    const Data &data = data_of(scheme, size);
    for (auto _ : state) {
        const Verdict verdict = verify(scheme, data.code, options_of(scheme));
        benchmark::DoNotOptimize(verdict);
        if (!verdict) {
            state.SkipWithError("not valid");
        }
    }
    set_bytes(state, size);
}

void stream_of(benchmark::State &state, Scheme scheme, std::size_t size)
{
    const Data &data = data_of(scheme, size);
    constexpr std::size_t piece = 65536;
    for (auto _ : state) {
        Stream stream(scheme, options_of(scheme));
        for (std::size_t at = 0; at < size; at += piece) {
            stream.feed(std::string_view(data.data).substr(at, piece));
        }
        const Check result = stream.check();
        benchmark::DoNotOptimize(result);
    }
    set_bytes(state, size);
}

// The scalar engine alone, reading strictly as check() does: the digit test
// over the data, then the engine's scalar loop.
template <typename E>
void scalar_of(benchmark::State &state, const Entry<E> &entry, std::size_t size)
{
    const Data &data = data_of(find(entry.tag), size);
    for (auto _ : state) {
        typename E::State sums{};
        int value = -1;
        if (detail::all_digits(data.data)) {
            entry.engine.add_text_scalar(sums, 0, data.data);
            value = entry.engine.check_value(sums, data.data.size(), detail::Mode::remainder);
        }
        benchmark::DoNotOptimize(value);
    }
    set_bytes(state, size);
}

// Medians of the repetitions, by case name, in nanoseconds of CPU time.
class Medians : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> medians;
};

std::string name(const std::string &what, Scheme scheme, std::size_t size)
{
    return what + "/" + std::string(scheme.tag()) + "/" + std::to_string(size);
}

struct Row {
    Scheme scheme;
    bool kernels;
};

std::vector<Row> rows()
{
    std::vector<Row> table;
    for (const Scheme scheme : all_schemes) {
        if (scheme.info().data_limit < one_mb) {
            continue;  // WM11, mod11-x and the identifiers: a few dozen characters at most, measured call by call
        }
        const bool kernels = detail::with_entry(scheme.index(), [](const auto &entry) {
            return has_kernels<typename std::remove_cvref_t<decltype(entry)>::Engine>;
        });
        table.push_back({scheme, kernels});
    }
    return table;
}

template <typename E>
void register_scalar(const Entry<E> &entry)
{
    if constexpr (has_kernels<E>) {
        benchmark::RegisterBenchmark(name("scalar", find(entry.tag), one_mb).c_str(),
                                     [&entry](benchmark::State &state) { scalar_of(state, entry, one_mb); });
    }
}

void register_all()
{
    benchmark::RegisterBenchmark("memchr/1000000", [](benchmark::State &state) { memchr_over(state, one_mb); });
    benchmark::RegisterBenchmark("memchr/100000000", [](benchmark::State &state) { memchr_over(state, hundred_mb); });
    for (const Row &row : rows()) {
        const Scheme scheme = row.scheme;
        benchmark::RegisterBenchmark(name("check", scheme, one_mb).c_str(),
                                     [scheme](benchmark::State &state) { check_of(state, scheme, one_mb); });
        benchmark::RegisterBenchmark(name("verify", scheme, one_mb).c_str(),
                                     [scheme](benchmark::State &state) { verify_of(state, scheme, one_mb); });
        benchmark::RegisterBenchmark(name("stream", scheme, one_mb).c_str(),
                                     [scheme](benchmark::State &state) { stream_of(state, scheme, one_mb); });
        if (row.kernels) {
            detail::with_entry(scheme.index(), [](const auto &entry) { register_scalar(entry); });
        }
    }
    for (const Scheme scheme : {find("luhn"), find("M10W31")}) {
        benchmark::RegisterBenchmark(name("check", scheme, hundred_mb).c_str(),
                                     [scheme](benchmark::State &state) { check_of(state, scheme, hundred_mb); });
        benchmark::RegisterBenchmark(name("verify", scheme, hundred_mb).c_str(),
                                     [scheme](benchmark::State &state) { verify_of(state, scheme, hundred_mb); });
    }
}

// "10.3 GB/s, 7.2x": the speed and the times memchr's.
std::string cell(const std::map<std::string, double> &medians, const std::string &key, std::size_t size)
{
    const auto found = medians.find(key);
    const auto reference = medians.find("memchr/" + std::to_string(size));
    if (found == medians.end() || reference == medians.end() || found->second <= 0) {
        return "";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f GB/s, %.1f×", static_cast<double>(size) / found->second,
                  found->second / reference->second);
    return text;
}

void print_table(const std::map<std::string, double> &medians)
{
    if (medians.count("memchr/1000000") == 0 || medians.count("memchr/100000000") == 0) {
        return;  // the ratios need memchr at both sizes
    }
    std::printf("\nmemchr: %.1f GB/s over 1 MB, %.1f GB/s over 100 MB (CPU time, medians)\n\n",
                one_mb / medians.at("memchr/1000000"), hundred_mb / medians.at("memchr/100000000"));
    std::printf(
        "| Scheme | check() | verify() | Stream | scalar engine | kernels ÷ scalar |\n|---|---|---|---|---|---|\n");
    for (const Row &row : rows()) {
        const Scheme scheme = row.scheme;
        const std::string check_key = name("check", scheme, one_mb);
        std::string gain;
        const auto scalar = medians.find(name("scalar", scheme, one_mb));
        const auto kernels = medians.find(check_key);
        if (scalar != medians.end() && kernels != medians.end()) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f×", scalar->second / kernels->second);
            gain = text;
        }
        std::printf("| %s | %s | %s | %s | %s | %s |\n", std::string(scheme.tag()).c_str(),
                    cell(medians, check_key, one_mb).c_str(),
                    cell(medians, name("verify", scheme, one_mb), one_mb).c_str(),
                    cell(medians, name("stream", scheme, one_mb), one_mb).c_str(),
                    cell(medians, name("scalar", scheme, one_mb), one_mb).c_str(), gain.c_str());
    }
    std::printf("\nAt 100 MB:\n\n| Scheme | check() | verify() |\n|---|---|---|\n");
    for (const Scheme scheme : {find("luhn"), find("M10W31")}) {
        std::printf("| %s | %s | %s |\n", std::string(scheme.tag()).c_str(),
                    cell(medians, name("check", scheme, hundred_mb), hundred_mb).c_str(),
                    cell(medians, name("verify", scheme, hundred_mb), hundred_mb).c_str());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // Five repetitions of at least 0.1 s each unless the arguments say
    // otherwise; later arguments win.
    std::vector<char *> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string min_time = "--benchmark_min_time=0.1";
    std::string only_aggregates = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1, {repetitions.data(), min_time.data(), only_aggregates.data()});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    register_all();
    Medians reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    print_table(reporter.medians);
    return 0;
}
