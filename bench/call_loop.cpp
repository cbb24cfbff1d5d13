// Calls one export many times, for callgrind to count the instructions of
// measured_loop alone:  kelvorn_call_loop NAME SIZE CALLS
// kelvorn_call_loop --names lists the exports' names.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calls.hpp"

// Kept out of line, and the call made through a volatile pointer, so that the
// loop is what callgrind sees and nothing is folded away.
[[gnu::noinline]] int measured_loop(const kelvorn::bench::Call &call, long calls)
{
    int (*volatile run)(const char *, char *) = call.run;
    char out[16];
    int sum = 0;
    for (long i = 0; i < calls; ++i) {
        sum += run(call.text, out);
    }
    return sum;
}

// What the loop costs by itself: a call of a function that does nothing.
[[gnu::noinline]] int nothing(const char *, char *) { return 0; }

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--names") == 0) {
        for (const auto &call : kelvorn::bench::calls) {
            if (call.size == kelvorn::bench::Size::longest) {
                std::printf("%.*s\n", static_cast<int>(call.name.size()), call.name.data());
            }
        }
        return 0;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s NAME longest|short|refused CALLS\n", argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "baseline") == 0) {
        std::printf("%d\n",
                    measured_loop({"baseline", kelvorn::bench::Size::longest, "", nothing}, std::atol(argv[3])));
        return 0;
    }
    for (const auto &call : kelvorn::bench::calls) {
        if (call.name == argv[1] && std::strcmp(kelvorn::bench::size_name(call.size), argv[2]) == 0) {
            std::printf("%d\n", measured_loop(call, std::atol(argv[3])));
            return 0;
        }
    }
    std::fprintf(stderr, "unknown call %s %s\n", argv[1], argv[2]);
    return 2;
}
