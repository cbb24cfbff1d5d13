// Calls from several threads at once give the results of a single thread.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/exports.hpp"

namespace kelvorn::test {
namespace {

const char *const texts[] = {"", "7992739871", "123456789012", "A1234B", "CODE39", "11111111", "1234567890123", "12A4"};

std::vector<int> results_of_all_calls()
{
    std::vector<int> results;
    for (const Export &e : all_exports) {
        for (const char *text : texts) {
            results.push_back(e.call(text, "dr"));
            results.push_back(e.call(text, "sr"));
        }
    }
    return results;
}

TEST(Concurrency, ThreadsGetTheSingleThreadedResults)
{
    const std::vector<int> expected = results_of_all_calls();
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < mismatches.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 2000; ++round) {
                if (results_of_all_calls() != expected) {
                    ++mismatches[t];
                }
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace kelvorn::test
