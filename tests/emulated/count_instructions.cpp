// Instructions each export of the 32-bit kelvorn.dll executes per call, from
// its first instruction to its return, counted in the emulator for the calls
// the benchmarks make:  kelvorn_emulated_count longest|short|refused

#include <cstdio>
#include <cstring>

#include "bench/calls.hpp"
#include "emulated/emulated.hpp"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s longest|short|refused\n", argv[0]);
        return 2;
    }
    int found = 0;
    for (const auto &call : kelvorn::bench::calls) {
        if (std::strcmp(kelvorn::bench::size_name(call.size), argv[1]) == 0) {
            char out[16];
            call.run(call.text, out);
            std::printf("%.*s %llu\n", static_cast<int>(call.name.size()), call.name.data(),
                        static_cast<unsigned long long>(kelvorn::emulated::last_call_instructions()));
            ++found;
        }
    }
    return found > 0 ? 0 : 2;
}
