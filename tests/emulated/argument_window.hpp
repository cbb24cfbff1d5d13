// The caller's memory shown to an emulated DLL page by page, at the same
// offsets: a text that ends right before an inaccessible page ends right
// before an unmapped page in the emulator too, so a read or write one byte
// too far faults there as it would natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "emulated/dll32.hpp"

namespace kelvorn::emulated {

std::uintptr_t page_of(const void *pointer);

// Whether this process may read the page at `page`, asked without faulting.
bool readable(std::uintptr_t page);

// Bytes of the caller's that a call reads or writes: every page they lie in
// is shown, with the page after the last when that one is accessible.
struct Range {
    const void *pointer;
    std::size_t size;  // 0 for a pointer the callee may not read through
    bool writable;
};

// The host pages that a call's arguments lie in. The mapping stays from one
// call to the next while the pages are the same, since remapping costs far
// more than the call itself.
class ArgumentWindow {
public:
    explicit ArgumentWindow(Dll32 &dll) : dll_(dll) {}
    ArgumentWindow(const ArgumentWindow &) = delete;
    ArgumentWindow &operator=(const ArgumentWindow &) = delete;

    void show(std::initializer_list<Range> ranges) { show(std::vector<Range>(ranges)); }
    void show(const std::vector<Range> &ranges);

    // The emulated address of a host pointer shown; 0 for a null one.
    std::uint32_t address(const void *pointer) const;

private:
    struct Page {
        std::uintptr_t host;
        std::uint32_t emulated;
        bool writable;
    };
    Dll32 &dll_;
    std::vector<Page> mapped_;
};

}  // namespace kelvorn::emulated
