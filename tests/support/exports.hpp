// The exports as data, so that rules shared by all of them are tested once,
// in a loop, rather than once per export. Each function is found by its
// name where the program's build of the exports keeps it: in the library
// the program loads (the shared library, or kelvorn.dll under Windows), or
// in the emulated DLL's export directory.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "kelvorn.h"
#include "support/export_list.hpp"

namespace kelvorn::test {

using DigitFn = std::int32_t(KELVORN_CALL *)(const char *text);
using ModeFn = std::int32_t(KELVORN_CALL *)(const char *text, const char *mode);
using WriteFn = std::int32_t(KELVORN_CALL *)(const char *text, char *out);

// Any function, until cast to the type its export list entry gives it.
using AnyFunction = void (*)();

// The export named `name`, from the build of the exports this program runs
// against. Ends the program, saying so, when there is none.
AnyFunction find_export(const char *name);

// An export of the list with its function.
struct Export : ExportInfo {
    DigitFn digits = nullptr;  // exactly one of the three is set, as `takes` says
    ModeFn moded = nullptr;
    WriteFn writes = nullptr;

    // Calls the export with a valid mode or a roomy buffer as needed.
    int call(const char *text, const char *mode = "dr") const
    {
        if (digits != nullptr) {
            return digits(text);
        }
        if (moded != nullptr) {
            return moded(text, mode);
        }
        std::array<char, 64> out{};
        return writes(text, out.data());
    }
};

// Every export, in the order of the export list.
inline const std::array<Export, export_count> all_exports = [] {
    std::array<Export, export_count> exports{};
    for (std::size_t i = 0; i < exports.size(); ++i) {
        const ExportInfo &info = export_list[i];
        const AnyFunction function = find_export(info.name);
        exports[i] = {info};
        if (info.arguments == Arguments::text) {
            exports[i].digits = reinterpret_cast<DigitFn>(function);
        } else if (info.arguments == Arguments::text_and_mode) {
            exports[i].moded = reinterpret_cast<ModeFn>(function);
        } else {
            exports[i].writes = reinterpret_cast<WriteFn>(function);
        }
    }
    return exports;
}();

// A text every scheme accepts: digits are members of both barcode sets.
inline std::string digits_of_length(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        text.push_back(static_cast<char>('1' + i % 9));
    }
    return text;
}

}  // namespace kelvorn::test
