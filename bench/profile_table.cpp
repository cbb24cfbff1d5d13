// The error-detection table of every scheme at its typical length, as
// `kelvorn --profile --all` computes it: processor time (user and system,
// getrusage) for each scheme's profile and for the whole table, the median
// of five runs.
//   build/bench/bin/kelvorn_profile_table

#include <kelvorn/profile.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double processor_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main()
{
    constexpr int runs = 5;
    std::array<std::vector<double>, kelvorn::scheme_count> by_scheme;
    std::vector<double> totals;
    std::uint64_t cases = 0;
    for (int run = 0; run < runs; ++run) {
        const double start = processor_seconds();
        cases = 0;
        for (const kelvorn::Scheme scheme : kelvorn::all_schemes) {
            const double before = processor_seconds();
            const kelvorn::Profile profile = kelvorn::profile(scheme);
            by_scheme[scheme.index()].push_back(processor_seconds() - before);
            for (const kelvorn::Tally &tally : profile.tallies) {
                cases += tally.cases;
            }
        }
        totals.push_back(processor_seconds() - start);
    }
    std::printf("%-16s %8s\n", "scheme", "seconds");
    for (const kelvorn::Scheme scheme : kelvorn::all_schemes) {
        std::printf("%-16s %8.3f\n", std::string(scheme.tag()).c_str(), median(by_scheme[scheme.index()]));
    }
    std::printf("whole table: %.2f s of processor time (median of %d), %llu cases judged\n", median(totals), runs,
                static_cast<unsigned long long>(cases));
}
