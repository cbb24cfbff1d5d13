#include "tool/run_program.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kelvorn::test {
namespace {

namespace fs = std::filesystem;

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
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

#ifdef _WIN32

fs::path own_directory()
{
    std::vector<char> path(MAX_PATH * 4);
    const DWORD size = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    return fs::path(std::string(path.data(), size)).parent_path();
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
        result.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        result.push_back(c);
    }
    result.append(backslashes * 2, '\\');
    return result + "\"";
}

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

Finished spawn(const fs::path &program, const std::vector<std::string> &args, const Scratch &scratch)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto open = [&](const char *name, DWORD access, DWORD disposition) {
        return CreateFileA((scratch.dir / name).string().c_str(), access, FILE_SHARE_READ, &inherit, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE in = open("in", GENERIC_READ, OPEN_EXISTING);
    HANDLE out = open("out", GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = open("err", GENERIC_WRITE, CREATE_ALWAYS);

    std::string command_line = quoted(program.string());
    for (const std::string &arg : args) {
        command_line.append(1, ' ').append(quoted(arg));
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(program.string().c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (!started) {
        throw std::runtime_error("cannot start " + program.string());
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The tool writes text-mode output, with CRLF line ends, as Windows
    // programs do.
    return {static_cast<int>(status), unix_line_ends(read_file(scratch.dir / "out")),
            unix_line_ends(read_file(scratch.dir / "err"))};
}

#else

fs::path own_directory() { return fs::read_symlink("/proc/self/exe").parent_path(); }

Finished spawn(const fs::path &program, const std::vector<std::string> &args, const Scratch &scratch)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string in = scratch.dir / "in";
    const std::string out = scratch.dir / "out";
    const std::string err = scratch.dir / "err";
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::string path = program.string();
    std::vector<char *> argv{path.data()};
    std::vector<std::string> copies(args);
    for (std::string &arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int failed = posix_spawn(&child, path.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + path);
    }
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    const int status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    return {status, read_file(out), read_file(err)};
}

#endif

}  // namespace

Finished run_program(std::string_view name, const std::vector<std::string> &args, std::string_view input)
{
    const Scratch scratch;
    std::ofstream(scratch.dir / "in", std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
    fs::path program = own_directory() / std::string(name);
#ifdef _WIN32
    program += ".exe";
#endif
    return spawn(program, args, scratch);
}

}  // namespace kelvorn::test
