// The exports, each run as the 32-bit kelvorn.dll's own code in the
// emulator, so that the suite written for the exports runs unchanged against
// the i686 build. kelvorn.h's functions (written from the registry by the
// build, header_functions.cpp) and the suite's export table both come here;
// each call runs the export of its name from the DLL's export directory.
// The caller's memory is shown to the emulated code through an
// ArgumentWindow.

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

}  // namespace

std::int32_t call_export(std::size_t index, const char *text, const void *second)
{
    const test::ExportInfo &e = test::export_list.at(index);
    const bool writes = e.arguments == Arguments::text_and_output;
    Dll32 &dll = this_threads_dll();
    thread_local std::map<std::size_t, std::uint32_t> resolved;
    const auto [known, added] = resolved.try_emplace(index, 0);
    if (added) {
        known->second = dll.export_by_name(e.name);
    }
    const std::uint32_t address = known->second;
    if (address == 0) {
        ADD_FAILURE() << "kelvorn.dll has no export " << e.name;
        return -2;
    }
    thread_local ArgumentWindow window(dll);
    window.show({{text, 1, false}, {second, 1, writes}});
    const CallResult result = e.arguments == Arguments::text
                                  ? dll.call(address, {window.address(text)})
                                  : dll.call(address, {window.address(text), window.address(second)});
    last_instructions = result.instructions;
    if (!result.failure.empty()) {
        std::string call = std::string(e.name) + '(' + shown(text);
        if (e.arguments != Arguments::text) {
            call += ", " + (writes ? std::string("buffer") : shown(static_cast<const char *>(second)));
        }
        ADD_FAILURE() << call << ") in the emulated kelvorn.dll: " << result.failure;
        return -2;
    }
    return static_cast<std::int32_t>(result.eax);
}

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

namespace kelvorn::test {

AnyFunction find_export(const char *name)
{
    for (const ExportInfo &e : export_list) {
        if (std::strcmp(e.name, name) == 0) {
            return emulated::header_function(static_cast<std::size_t>(e.ordinal - 1));
        }
    }
    std::fprintf(stderr, "no export %s in the registry\n", name);
    std::abort();
}

}  // namespace kelvorn::test
