// The tool's processor time on a file of card numbers, beside cut's on the
// same file: `cut -c1-16` reads and writes every line too, so the ratio says
// what checking a line costs over moving it. Each program runs five times,
// taking turns, with its output on /dev/null; the time of a run is its user
// and system time (wait4's rusage), and the medians are compared.
//   kelvorn_tool_vs_cut [LINES]      (10,000,000 by default)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <vector>

#include <kelvorn/kelvorn.hpp>

namespace {

struct Run {
    double seconds;  // user and system
    long peak_kib;
};

Run run(const std::vector<std::string> &args)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> copies(args);
    std::vector<char *> argv;
    for (std::string &arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &files, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(2);
    }
    const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
}

// 16-digit card numbers, each completed with its Luhn digit.
void write_cards(std::FILE *out, std::uint64_t lines)
{
    std::uint64_t state = 88172645463325252ULL;
    std::array<char, 17> code{};
    for (std::uint64_t i = 0; i < lines; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        std::snprintf(code.data(), code.size(), "4%014llu",
                      static_cast<unsigned long long>(state % 100000000000000ULL));
        const kelvorn::Check check = kelvorn::check(kelvorn::entries::luhn, std::string_view(code.data(), 15));
        code[15] = check.characters[0];
        code[16] = '\n';
        std::fwrite(code.data(), 1, code.size(), out);
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    const std::uint64_t lines = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10'000'000;
    std::string path = (std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp");
    path += "/kelvorn-cards-XXXXXX";
    const int descriptor = mkstemp(path.data());
    std::FILE *file = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (file == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 2;
    }
    write_cards(file, lines);
    std::fclose(file);

    struct Program {
        const char *name;
        std::vector<std::string> args;
        std::vector<double> seconds;
        long peak_kib = 0;
    };
    std::array programs = {
        Program{"cut -c1-16", {"cut", "-c1-16", path}, {}},
        Program{"kelvorn --verify luhn", {KELVORN_TOOL, "--verify", "luhn", "-f", path}, {}},
        Program{"kelvorn luhn", {KELVORN_TOOL, "luhn", "-f", path}, {}},
    };
    run(programs[0].args);  // the file into the page cache
    for (int round = 0; round < 5; ++round) {
        for (Program &program : programs) {
            const Run result = run(program.args);
            program.seconds.push_back(result.seconds);
            program.peak_kib = std::max(program.peak_kib, result.peak_kib);
        }
    }
    std::remove(path.c_str());

    const double cut = median(programs[0].seconds);
    std::printf("%llu lines of card numbers; processor time, median of 5\n", static_cast<unsigned long long>(lines));
    for (const Program &program : programs) {
        const double seconds = median(program.seconds);
        std::printf("  %-24s %6.3f s  %5.2fx cut  peak %.1f MB\n", program.name, seconds, seconds / cut,
                    static_cast<double>(program.peak_kib) / 1024);
    }
    return 0;
}
