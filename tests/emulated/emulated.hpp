// The emulated backend of the exports: what tests and the instruction count
// need beyond kelvorn.h itself.
#pragma once

#include <cstdint>
#include <vector>

#include "emulated/dll32.hpp"

namespace kelvorn::emulated {

// The DLL as this thread's emulator holds it (one emulator per thread, as
// Unicorn's engines are not shared between threads).
Dll32 &this_threads_dll();

// A base for the image other than the one it prefers, so that every call
// runs with the relocations applied, as under address-space randomisation.
std::uint32_t other_base(const std::vector<std::uint8_t> &image);

// Instructions the last export called on this thread executed, from its
// first instruction to its return.
std::uint64_t last_call_instructions();

}  // namespace kelvorn::emulated
