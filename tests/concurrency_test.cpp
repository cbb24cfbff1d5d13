// Calls from several threads at once give the results of a single thread.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "support/exports.hpp"

namespace kelvorn::test {
namespace {

// The 13-digit text is longer than the exports accept, so the compared results include the refusal
// -1 as well as check values.
const char *const texts[] = {"", "7992739871", "123456789012", "A1234B", "CODE39", "11111111", "1234567890123", "12A4"};

// The order is fixed: by export, then by text, "dr" before "sr". Two runs can therefore be
// compared element by element.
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

#ifdef _WIN32
// CreateThread hands its function a single pointer, so the work and the thread's index travel
// together. The job does not own the work, which must outlive the thread.
struct ThreadJob {
    const std::function<void(std::size_t)> *work;
    std::size_t index;
};

DWORD WINAPI run_thread_job(LPVOID param)
{
    const auto *job = static_cast<const ThreadJob *>(param);
    (*job->work)(job->index);
    return 0;
}
#endif

// Runs `work(t)` on `count` threads at once: the platform's own threads on
// Windows, where hosts call the DLL from threads they made themselves.
void run_on_threads(std::size_t count, const std::function<void(std::size_t)> &work)
{
#ifdef _WIN32
    // Sized before any thread starts: growing the vector later could move jobs that running
    // threads still read through &jobs[t].
    std::vector<ThreadJob> jobs(count);
    std::vector<HANDLE> threads;
    for (std::size_t t = 0; t < count; ++t) {
        jobs[t] = {&work, t};
        threads.push_back(CreateThread(nullptr, 0, run_thread_job, &jobs[t], 0, nullptr));
        ASSERT_NE(threads.back(), nullptr);
    }
    // TRUE waits for all the threads, as jobs and work must not go away under them. One call takes
    // at most 64 handles, which bounds count.
    WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE);
    for (HANDLE thread : threads) {
        CloseHandle(thread);
    }
#else
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < count; ++t) {
        threads.emplace_back(work, t);
    }
    // Destroying a thread that is still joinable would end the program.
    for (std::thread &thread : threads) {
        thread.join();
    }
#endif
}

TEST(Concurrency, ThreadsGetTheSingleThreadedResults)
{
    const std::vector<int> expected = results_of_all_calls();
    // Each thread counts in its own element, so no lock is needed; the counts are read only after
    // all threads have finished.
    std::vector<int> mismatches(4, 0);
    run_on_threads(mismatches.size(), [&](std::size_t t) {
        for (int round = 0; round < 2000; ++round) {
            if (results_of_all_calls() != expected) {
                ++mismatches[t];
            }
        }
    });
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(Concurrency, SharedTextsAndSeparateBuffers)
{
    // All threads read the same input text, an export's worked example, and
    // write their own buffers.
    for (const Export &e : all_exports) {
        if (e.writes == nullptr) {
            continue;
        }
        // Ordinals start at 1, entries at 0.
        const Example example =
            kelvorn::detail::with_entry(e.ordinal - 1, [](const auto &entry) { return entry.example; });
        const std::string shared(example.data);
        std::vector<std::string> outputs(4);
        run_on_threads(outputs.size(), [&](std::size_t t) {
            char out[16];
            for (int round = 0; round < 20000; ++round) {
                if (e.writes(shared.c_str(), out) != 0 || std::string_view(out) != example.code) {
                    // Leaving early keeps this thread's output empty, which the comparison after
                    // the threads end reports as a failure.
                    return;
                }
            }
            outputs[t] = out;
        });
        EXPECT_EQ(outputs, std::vector<std::string>(4, std::string(example.code))) << e.name;
    }
}

}  // namespace
}  // namespace kelvorn::test
