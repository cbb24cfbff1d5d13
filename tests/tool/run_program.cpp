#include "tool/run_program.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>
#endif

namespace kelvorn::test {
namespace {

namespace fs = std::filesystem;

// A file that does not exist reads as the empty string: the stream fails to open and its iterator
// is at the end at once. The plans that send output elsewhere rely on this, as they create no file
// named out.
std::string read_file(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh directory per run, removed afterwards.
struct Scratch {
    fs::path dir;
    Scratch()
    {
        // The process id keeps test programs that run side by side apart, and the counter keeps
        // the runs of one process apart.
        static int counter = 0;
#ifdef _WIN32
        const auto pid = GetCurrentProcessId();
#else
        const auto pid = getpid();
#endif
        dir =
            fs::temp_directory_path() / ("kelvorn-tool-test-" + std::to_string(pid) + "-" + std::to_string(counter++));
        fs::create_directories(dir);
    }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    ~Scratch()
    {
        // The overload with an error code does not throw when a file cannot be removed, as a
        // destructor must not.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

// Where the program's standard streams go.
struct Plan {
    // A view: the caller's bytes must last until run has written them to the file.
    std::string_view input;                   // from a file, unless `streamed` is set
    const StreamedInput *streamed = nullptr;  // through a pipe
    enum class Output { kept, unwritable, discarded, full, onto } out = Output::kept;
    // Must be set for Output::onto and for input_too, as spawn dereferences it in both cases.
    const std::string *onto = nullptr;  // the file that Output::onto appends to
    bool input_too = false;             // and standard input reads
};

#ifdef _WIN32

// Paths go to the system as wide strings: a build folder's name may hold a
// character (an "ü") that the ANSI functions would read in another code
// page than the one the path was written in.
fs::path own_directory()
{
    std::vector<wchar_t> path(MAX_PATH * 4);
    const DWORD size = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    return fs::path(std::wstring(path.data(), size)).parent_path();
}

// Arguments are bytes, read as CreateProcessA reads them: in the ANSI code
// page, which the child's runtime turns them back into.
std::wstring widened(const std::string &bytes)
{
    const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), size);
    return wide;
}

// One argument as the C runtime's command-line parser reads it back.
std::string quoted(const std::string &arg)
{
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
        return arg;
    }
    std::string result = "\"";
    std::size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only in front of a quote. There they are doubled and one more
        // escapes the quote, so one backslash and a quote become three backslashes and a quote;
        // before another character they stay as they are.
        result.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        result.push_back(c);
    }
    // The closing quote follows, so backslashes at the end are doubled, or the last one would
    // escape that quote.
    result.append(backslashes * 2, '\\');
    return result + "\"";
}

// Drops a CR only where an LF follows: "a\r\r\n" becomes "a\r\n", and a CR inside a line stays.
std::string unix_line_ends(std::string text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            result.push_back(text[i]);
        }
    }
    return result;
}

// The system's own words for `code`, with its number.
std::string system_error(DWORD code)
{
    char *text = nullptr;
    const DWORD size =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char *>(&text), 0, nullptr);
    std::string words(text != nullptr ? text : "", size);
    LocalFree(text);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.')) {
        words.pop_back();
    }
    return "error " + std::to_string(code) + (words.empty() ? "" : ": " + words);
}

bool under_wine()
{
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// A handle closed when it goes, so that a failure part way leaks none.
struct Handle {
    HANDLE value = nullptr;
    Handle() = default;
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    ~Handle() { close(); }
    void close()
    {
        if (value != nullptr && value != INVALID_HANDLE_VALUE) {
            CloseHandle(value);
        }
        value = nullptr;
    }
};

// What a program is started with: these handles as its standard streams.
STARTUPINFOW with_streams(HANDLE in, HANDLE out, HANDLE err)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    return startup;
}

// Starts `program` with `args` and the standard handles `startup` names.
PROCESS_INFORMATION start(const fs::path &program, const std::vector<std::string> &args, STARTUPINFOW &startup)
{
    std::wstring command_line = L"\"" + program.wstring() + L"\"";
    for (const std::string &arg : args) {
        command_line.append(1, L' ').append(widened(quoted(arg)));
    }
    PROCESS_INFORMATION process{};
    // Wine says ERROR_INTERNAL_ERROR when the new process died before it
    // ran: so it does when the kernel has put the loader's heap where Wine
    // maps its shared user data. The layout is random, and another start
    // succeeds; cmake/wine-run turns the randomisation off where the system
    // lets it, and this covers the rest.
    const int tries = under_wine() ? 3 : 1;
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                           &process) != 0) {
            break;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == tries) {
            throw std::runtime_error("cannot start " + program.string() + ": " + system_error(error) +
                                     (attempt > 1 ? " (tried " + std::to_string(attempt) + " times)" : ""));
        }
    }
    return process;
}

Finished spawn(const fs::path &program, const std::vector<std::string> &args, const Scratch &scratch, const Plan &plan)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // A child given an invalid handle would start and fail in some other
    // way, far from the cause.
    const auto open = [&](Handle &into, const std::string &path, DWORD access, DWORD disposition) {
        into.value = CreateFileW(fs::path(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (into.value == INVALID_HANDLE_VALUE) {
            throw std::runtime_error("cannot open " + path + " for " + program.string() + ": " +
                                     system_error(GetLastError()));
        }
    };
    const std::string out_path = (scratch.dir / "out").string();
    Handle in;
    Handle feed;
    if (plan.streamed != nullptr) {
        if (CreatePipe(&in.value, &feed.value, &inherit, 0) == 0 ||
            SetHandleInformation(feed.value, HANDLE_FLAG_INHERIT, 0) == 0) {
            throw std::runtime_error("no pipe for " + program.string() + ": " + system_error(GetLastError()));
        }
    } else {
        open(in, plan.input_too ? *plan.onto : (scratch.dir / "in").string(), GENERIC_READ, OPEN_EXISTING);
    }
    Handle out;
    switch (plan.out) {
    case Plan::Output::kept:
        open(out, out_path, GENERIC_WRITE, CREATE_ALWAYS);
        break;
    case Plan::Output::unwritable:
        open(out, out_path, GENERIC_WRITE, CREATE_ALWAYS);
        out.close();
        open(out, out_path, GENERIC_READ, OPEN_EXISTING);
        break;
    case Plan::Output::discarded:
    case Plan::Output::full:  // no such device: never asked for
        open(out, "NUL", GENERIC_WRITE, OPEN_EXISTING);
        break;
    case Plan::Output::onto:
        open(out, *plan.onto, FILE_APPEND_DATA, OPEN_EXISTING);
        break;
    }
    Handle err;
    open(err, (scratch.dir / "err").string(), GENERIC_WRITE, CREATE_ALWAYS);

    STARTUPINFOW startup = with_streams(in.value, out.value, err.value);
    PROCESS_INFORMATION process = start(program, args, startup);
    // The child has its own copies.
    in.close();
    out.close();
    err.close();
    // The peak so far, asked while the program runs: not every system keeps
    // the counters of a process that has ended.
    std::size_t peak = 0;
    const auto sample = [&process, &peak] {
        PROCESS_MEMORY_COUNTERS memory{};
        if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory) != 0) {
            peak = std::max({peak, static_cast<std::size_t>(memory.PeakWorkingSetSize),
                             static_cast<std::size_t>(memory.WorkingSetSize)});
        }
    };
    if (plan.streamed != nullptr) {
        const auto write = [&feed](const std::string &bytes) {
            DWORD written = 0;
            return bytes.empty() ||
                   WriteFile(feed.value, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0;
        };
        for (std::size_t i = 0; i < plan.streamed->repeat && write(plan.streamed->block); ++i) {
            sample();
        }
        write(plan.streamed->tail);
        sample();
        feed.close();
    }
    while (WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT) {
        sample();
    }
    sample();
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The tool writes text-mode output, with CRLF line ends, as Windows
    // programs do.
    return {static_cast<int>(status), unix_line_ends(read_file(scratch.dir / "out")),
            unix_line_ends(read_file(scratch.dir / "err")), peak / 1024};
}

#else

fs::path own_directory() { return fs::read_symlink("/proc/self/exe").parent_path(); }

std::string system_error(int code) { return "errno " + std::to_string(code) + ": " + std::strerror(code); }

// The argument vector posix_spawn takes: the program, copies of the
// arguments (it wants them writable), and a null pointer.
class Argv {
public:
    Argv(const std::string &program, const std::vector<std::string> &args) : strings_{program}
    {
        strings_.insert(strings_.end(), args.begin(), args.end());
        for (std::string &text : strings_) {
            pointers_.push_back(text.data());
        }
        pointers_.push_back(nullptr);
    }
    Argv(const Argv &) = delete;
    Argv &operator=(const Argv &) = delete;

    char **data() { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char *> pointers_;
};

Finished spawn(const fs::path &program, const std::vector<std::string> &args, const Scratch &scratch, const Plan &plan)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string in = scratch.dir / "in";
    const std::string out = scratch.dir / "out";
    const std::string err = scratch.dir / "err";
    int feed[2] = {-1, -1};
    if (plan.streamed != nullptr) {
        if (pipe2(feed, O_CLOEXEC) != 0) {
            const int error = errno;
            posix_spawn_file_actions_destroy(&files);
            throw std::runtime_error("no pipe for " + program.string() + ": " + system_error(error));
        }
        posix_spawn_file_actions_adddup2(&files, feed[0], 0);
    } else {
        posix_spawn_file_actions_addopen(&files, 0, plan.input_too ? plan.onto->c_str() : in.c_str(), O_RDONLY, 0);
    }
    switch (plan.out) {
    case Plan::Output::kept:
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
    case Plan::Output::unwritable:
        std::ofstream{out};
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_RDONLY, 0);
        break;
    case Plan::Output::discarded:
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        break;
    case Plan::Output::full:
        posix_spawn_file_actions_addopen(&files, 1, "/dev/full", O_WRONLY, 0);
        break;
    case Plan::Output::onto:
        posix_spawn_file_actions_addopen(&files, 1, plan.onto->c_str(), O_WRONLY | O_APPEND, 0);
        break;
    }
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    const std::string path = program.string();
    Argv argv(path, args);
    pid_t child = 0;
    const int failed = posix_spawn(&child, path.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) {
        // posix_spawn returns the error rather than setting errno; it is also
        // how an open of a standard stream's file fails.
        if (plan.streamed != nullptr) {
            close(feed[0]);
            close(feed[1]);
        }
        throw std::runtime_error("cannot start " + path + ": " + system_error(failed));
    }
    if (plan.streamed != nullptr) {
        close(feed[0]);
        // A program that stops reading ends the feed, not the test.
        signal(SIGPIPE, SIG_IGN);
        const auto write_all = [&feed](const std::string &bytes) {
            for (std::size_t done = 0; done < bytes.size();) {
                const ssize_t written = write(feed[1], bytes.data() + done, bytes.size() - done);
                if (written <= 0) {
                    return false;
                }
                done += static_cast<std::size_t>(written);
            }
            return true;
        };
        for (std::size_t i = 0; i < plan.streamed->repeat && write_all(plan.streamed->block); ++i) {
        }
        write_all(plan.streamed->tail);
        close(feed[1]);
    }
    int wait_status = 0;
    rusage usage{};
    wait4(child, &wait_status, 0, &usage);
    const int status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    return {status, read_file(out), read_file(err), static_cast<std::size_t>(usage.ru_maxrss)};
}

#endif

Finished run(std::string_view name, const std::vector<std::string> &args, const Plan &plan)
{
    const Scratch scratch;
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before spawn opens it. A streamed run writes an empty file here and reads the pipe.
    std::ofstream(scratch.dir / "in", std::ios::binary)
        .write(plan.input.data(), static_cast<std::streamsize>(plan.input.size()));
    fs::path program = own_directory() / std::string(name);
#ifdef _WIN32
    program += ".exe";
#endif
    return spawn(program, args, scratch, plan);
}

}  // namespace

Finished run_program(std::string_view name, const std::vector<std::string> &args, std::string_view input)
{
    return run(name, args, {input});
}

Finished run_program_unwritable(std::string_view name, const std::vector<std::string> &args, std::string_view input)
{
    return run(name, args, {input, nullptr, Plan::Output::unwritable});
}

Finished run_program_onto(std::string_view name, const std::vector<std::string> &args, const std::string &path,
                          bool input_too)
{
    Finished finished = run(name, args, {{}, nullptr, Plan::Output::onto, &path, input_too});
    finished.out.clear();
    return finished;
}

#ifndef _WIN32
Finished run_program_to_full_device(std::string_view name, const std::vector<std::string> &args, std::string_view input)
{
    return run(name, args, {input, nullptr, Plan::Output::full});
}
#endif

Finished run_program_streamed(std::string_view name, const std::vector<std::string> &args, const StreamedInput &input)
{
    return run(name, args, {{}, &input, Plan::Output::discarded});
}

namespace {

using Clock = std::chrono::steady_clock;

// What one wait for output found.
enum class Got : std::uint8_t { data, ended, timed_out };

fs::path program_path(std::string_view name)
{
    fs::path program = own_directory() / std::string(name);
#ifdef _WIN32
    program += ".exe";
#endif
    return program;
}

}  // namespace

#ifdef _WIN32

struct Dialogue::Program {
    Handle feed;    // our end of its standard input
    Handle output;  // our end of its standard output
    PROCESS_INFORMATION process{};
    bool running = false;

    Program(const fs::path &path, const std::vector<std::string> &args)
    {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        Handle in;
        Handle out;
        Handle err;
        // Our ends are not inherited: the child holding the feed open would
        // never see its input end.
        if (CreatePipe(&in.value, &feed.value, &inherit, 0) == 0 ||
            SetHandleInformation(feed.value, HANDLE_FLAG_INHERIT, 0) == 0 ||
            CreatePipe(&output.value, &out.value, &inherit, 0) == 0 ||
            SetHandleInformation(output.value, HANDLE_FLAG_INHERIT, 0) == 0) {
            throw std::runtime_error("no pipes for " + path.string() + ": " + system_error(GetLastError()));
        }
        err.value = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (err.value == INVALID_HANDLE_VALUE) {
            throw std::runtime_error("cannot open NUL for " + path.string() + ": " + system_error(GetLastError()));
        }
        STARTUPINFOW startup = with_streams(in.value, out.value, err.value);
        process = start(path, args, startup);
        running = true;
    }

    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    ~Program()
    {
        if (running) {
            TerminateProcess(process.hProcess, 255);
            WaitForSingleObject(process.hProcess, INFINITE);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }

    void write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            DWORD written = 0;
            if (WriteFile(feed.value, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) == 0) {
                throw std::runtime_error("cannot write to the program: " + system_error(GetLastError()));
            }
            bytes.remove_prefix(written);
        }
    }

    void close_input() { feed.close(); }

    // An anonymous pipe cannot be waited on with a time limit; it is asked
    // what it holds, and read only when that is something.
    Got read_some(std::string &into, Clock::time_point deadline)
    {
        for (;;) {
            DWORD available = 0;
            if (PeekNamedPipe(output.value, nullptr, 0, nullptr, &available, nullptr) == 0) {
                return Got::ended;  // the program has closed its end
            }
            if (available > 0) {
                std::string bytes(std::min<DWORD>(available, 4096), '\0');
                DWORD got = 0;
                if (ReadFile(output.value, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) == 0) {
                    return Got::ended;
                }
                // Text-mode CRLF line ends are turned back into LF line by
                // line, by the caller.
                into.append(bytes.data(), got);
                return Got::data;
            }
            if (Clock::now() >= deadline) {
                return Got::timed_out;
            }
            Sleep(5);
        }
    }

    std::optional<int> wait(Clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(std::max<long long>(left, 0))) != WAIT_OBJECT_0) {
            return std::nullopt;
        }
        running = false;
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        return static_cast<int>(status);
    }
};

#else

struct Dialogue::Program {
    int feed = -1;    // our end of its standard input
    int output = -1;  // our end of its standard output
    pid_t child = 0;
    bool running = false;

    Program(const fs::path &path, const std::vector<std::string> &args)
    {
        int in[2] = {-1, -1};
        int out[2] = {-1, -1};
        // Close-on-exec, so that the child holds only the ends it is given.
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
            const int error = errno;
            for (const int fd : {in[0], in[1], out[0], out[1]}) {
                if (fd >= 0) {
                    close(fd);
                }
            }
            throw std::runtime_error("no pipes for " + path.string() + ": " + system_error(error));
        }
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, in[0], 0);
        posix_spawn_file_actions_adddup2(&files, out[1], 1);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        const std::string program = path.string();
        Argv argv(program, args);
        const int failed = posix_spawn(&child, program.c_str(), &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        close(in[0]);
        close(out[1]);
        feed = in[1];
        output = out[0];
        if (failed != 0) {
            close(feed);
            close(output);
            throw std::runtime_error("cannot start " + program + ": " + system_error(failed));
        }
        running = true;
        // A program that has ended fails a write, not the test.
        signal(SIGPIPE, SIG_IGN);
    }

    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    ~Program()
    {
        close_input();
        close(output);
        if (running) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }

    void write(std::string_view bytes) const
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(feed, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                throw std::runtime_error("cannot write to the program: " + system_error(errno));
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void close_input()
    {
        if (feed >= 0) {
            close(feed);
            feed = -1;
        }
    }

    Got read_some(std::string &into, Clock::time_point deadline) const
    {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd ready{output, POLLIN, 0};
            const int polled = poll(&ready, 1, static_cast<int>(std::max<long long>(left, 0)));
            if (polled < 0 && errno == EINTR) {
                continue;
            }
            if (polled == 0) {
                return Got::timed_out;
            }
            char bytes[4096];
            const ssize_t got = read(output, bytes, sizeof bytes);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return Got::ended;
            }
            into.append(bytes, static_cast<std::size_t>(got));
            return Got::data;
        }
    }

    // The program has closed its output, so it is ending; the deadline
    // still guards a program that closed it and went on.
    std::optional<int> wait(Clock::time_point deadline)
    {
        for (;;) {
            int wait_status = 0;
            const pid_t ended = waitpid(child, &wait_status, WNOHANG);
            if (ended == child) {
                running = false;
                return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
            }
            if (Clock::now() >= deadline) {
                return std::nullopt;
            }
            usleep(5000);
        }
    }
};

#endif

Dialogue::Dialogue(std::string_view name, const std::vector<std::string> &args)
    : program_(std::make_unique<Program>(program_path(name), args))
{
}

Dialogue::~Dialogue() = default;

void Dialogue::say(std::string_view bytes) { program_->write(bytes); }

std::optional<std::string> Dialogue::next_line(std::chrono::seconds guard)
{
    const Clock::time_point deadline = Clock::now() + guard;
    for (;;) {
        if (const std::size_t lf = pending_.find('\n'); lf != std::string::npos) {
            std::string line = pending_.substr(0, lf + 1);
            pending_.erase(0, lf + 1);
#ifdef _WIN32
            line = unix_line_ends(line);
#endif
            return line;
        }
        if (program_->read_some(pending_, deadline) != Got::data) {
            return std::nullopt;
        }
    }
}

std::optional<Dialogue::End> Dialogue::finish(std::chrono::seconds guard)
{
    const Clock::time_point deadline = Clock::now() + guard;
    program_->close_input();
    for (;;) {
        const Got got = program_->read_some(pending_, deadline);
        if (got == Got::timed_out) {
            return std::nullopt;
        }
        if (got == Got::ended) {
            break;
        }
    }
    const std::optional<int> status = program_->wait(deadline);
    if (!status) {
        return std::nullopt;
    }
#ifdef _WIN32
    pending_ = unix_line_ends(pending_);
#endif
    return End{std::exchange(pending_, {}), *status};
}

}  // namespace kelvorn::test
