// The twelve exports of kelvorn.h, each run as the 32-bit kelvorn.dll's own
// code in the emulator, so that the suite written for the exports runs
// unchanged against the i686 build. The caller's memory is shown to the
// emulated code through an ArgumentWindow.

#include "emulated/emulated.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "emulated/argument_window.hpp"
#include "kelvorn.h"

namespace kelvorn::emulated {
namespace {

// A text for a failure message: printable bytes as they are, others in hex,
// and never more than the first 20, since the text may have no NUL.
std::string shown(const char *text)
{
    if (text == nullptr) {
        return "NULL";
    }
    std::string shown = "\"";
    for (std::size_t i = 0; i < 20 && readable(page_of(text + i)) && text[i] != '\0'; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return shown + "\"";
}

thread_local std::uint64_t last_instructions = 0;

// Calls export `name` with one argument (`text`) or two (`text` and
// `second`, which the export writes when `writes` is set).
std::int32_t run(const char *name, int arguments, const char *text, const void *second = nullptr, bool writes = false)
{
    Dll32 &dll = this_threads_dll();
    thread_local std::map<std::string, std::uint32_t> resolved;
    const auto [known, added] = resolved.try_emplace(name, 0);
    if (added) {
        known->second = dll.export_by_name(name);
    }
    const std::uint32_t address = known->second;
    if (address == 0) {
        ADD_FAILURE() << "kelvorn.dll has no export " << name;
        return -2;
    }
    thread_local ArgumentWindow window(dll);
    window.show({{text, 1, false}, {second, 1, writes}});
    const CallResult result = arguments == 1 ? dll.call(address, {window.address(text)})
                                             : dll.call(address, {window.address(text), window.address(second)});
    last_instructions = result.instructions;
    if (!result.failure.empty()) {
        std::string call = std::string(name) + '(' + shown(text);
        if (arguments == 2) {
            call += ", " + (writes ? std::string("buffer") : shown(static_cast<const char *>(second)));
        }
        ADD_FAILURE() << call << ") in the emulated kelvorn.dll: " << result.failure;
        return -2;
    }
    return static_cast<std::int32_t>(result.eax);
}

}  // namespace

Dll32 &this_threads_dll()
{
    thread_local Dll32 dll(dll_file(), other_base(dll_file()));
    return dll;
}

std::uint32_t other_base(const std::vector<std::uint8_t> &image)
{
    std::uint32_t pe;
    std::uint32_t preferred;
    std::memcpy(&pe, image.data() + 0x3C, 4);
    std::memcpy(&preferred, image.data() + pe + 24 + 28, 4);
    return preferred == 0x02000000 ? 0x03000000 : 0x02000000;
}

std::uint64_t last_call_instructions() { return last_instructions; }

}  // namespace kelvorn::emulated

using kelvorn::emulated::run;

extern "C" {

int32_t check_digit_7CHK(const char *text, const char *mode) { return run("check_digit_7CHK", 2, text, mode); }
int32_t check_digit_7CHKtavex(const char *text, const char *mode)
{
    return run("check_digit_7CHKtavex", 2, text, mode);
}
int32_t check_digit_9CHK(const char *text, const char *mode) { return run("check_digit_9CHK", 2, text, mode); }
int32_t check_digit_Loons(const char *text) { return run("check_digit_Loons", 1, text); }
int32_t check_digit_M10W21(const char *text) { return run("check_digit_M10W21", 1, text); }
int32_t check_digit_M10W31(const char *text) { return run("check_digit_M10W31", 1, text); }
int32_t check_digit_M11W2_7(const char *text) { return run("check_digit_M11W2_7", 1, text); }
int32_t check_digit_M11W1_0(const char *text) { return run("check_digit_M11W1_0", 1, text); }
int32_t check_digit_WM11(const char *text) { return run("check_digit_WM11", 1, text); }
int32_t check_digit_W12(const char *text) { return run("check_digit_W12", 1, text); }
int32_t check_digit_M16(const char *text, char *out) { return run("check_digit_M16", 2, text, out, true); }
int32_t check_digit_M43(const char *text, char *out) { return run("check_digit_M43", 2, text, out, true); }

}  // extern "C"
