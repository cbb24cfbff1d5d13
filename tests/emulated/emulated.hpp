// The emulated backend of the exports: what tests and the instruction count
// need beyond kelvorn.h itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "emulated/dll32.hpp"
#include "support/exports.hpp"

namespace kelvorn::emulated {

// The DLL as this thread's emulator holds it (one emulator per thread, as
// Unicorn's engines are not shared between threads).
Dll32 &this_threads_dll();

// A base for the image other than the one it prefers, so that every call
// runs with the relocations applied, as under address-space randomisation.
std::uint32_t other_base(const std::vector<std::uint8_t> &image);

// Runs the export at `index` of the export list, found by its name in the
// DLL, with `text` and, for an export that takes two arguments, `second`
// (the mode, or the buffer the export writes). A call that breaks the
// calling convention, or an export the DLL lacks, fails the current test.
std::int32_t call_export(std::size_t index, const char *text, const void *second = nullptr);

// kelvorn.h's function for the export at `index` (header_functions.cpp, which
// the build writes from the registry).
test::AnyFunction header_function(std::size_t index);

// Instructions the last export called on this thread executed, from its
// first instruction to its return.
std::uint64_t last_call_instructions();

}  // namespace kelvorn::emulated
