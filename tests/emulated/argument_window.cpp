#include "emulated/argument_window.hpp"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>

namespace kelvorn::emulated {
namespace {

constexpr std::uint32_t argument_area = 0x40000000;

}  // namespace

std::uintptr_t page_of(const void *pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer) & ~std::uintptr_t{0xFFF};
}

// Whether this process may read the page at `page`: asked of the kernel,
// which reports an inaccessible page as an error instead of faulting. Where
// reading one's own memory that way is not allowed, writing a byte from the
// page into a pipe asks the same.
bool readable(std::uintptr_t page)
{
    char byte;
    iovec local{&byte, 1};
    iovec remote{reinterpret_cast<void *>(page), 1};
    if (process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == 1) {
        return true;
    }
    if (errno == EFAULT) {
        return false;
    }
    struct Pipe {
        int ends[2] = {-1, -1};
        Pipe()
        {
            if (pipe(ends) != 0) {
                std::abort();
            }
        }
        ~Pipe()
        {
            close(ends[0]);
            close(ends[1]);
        }
    };
    thread_local const Pipe probe;
    if (write(probe.ends[1], reinterpret_cast<const void *>(page), 1) != 1) {
        return false;
    }
    return read(probe.ends[0], &byte, 1) == 1;
}

void ArgumentWindow::show(const std::vector<Range> &ranges)
{
    std::map<std::uintptr_t, bool> pages;  // host page -> writable
    for (const Range &range : ranges) {
        if (range.pointer == nullptr) {
            continue;
        }
        const std::uintptr_t first = page_of(range.pointer);
        const std::uintptr_t last =
            page_of(static_cast<const char *>(range.pointer) + (range.size == 0 ? 0 : range.size - 1));
        for (std::uintptr_t page = first; page <= last; page += Dll32::page_size) {
            pages[page] = pages[page] || range.writable;
        }
        if (readable(last + Dll32::page_size)) {
            pages[last + Dll32::page_size] = pages[last + Dll32::page_size] || range.writable;
        }
    }
    if (std::equal(pages.begin(), pages.end(), mapped_.begin(), mapped_.end(),
                   [](const auto &page, const Page &mapped) {
                       return page.first == mapped.host && page.second == mapped.writable;
                   })) {
        return;
    }
    for (const Page &page : mapped_) {
        dll_.unmap(page.emulated, Dll32::page_size);
    }
    mapped_.clear();
    // Adjacent host pages stay adjacent; anything else is one unmapped page
    // apart.
    std::uint32_t next = argument_area;
    for (const auto &[page, writable] : pages) {
        if (!mapped_.empty() && page != mapped_.back().host + Dll32::page_size) {
            next += Dll32::page_size;
        }
        dll_.map_host(next, reinterpret_cast<void *>(page), Dll32::page_size, writable);
        mapped_.push_back({page, next, writable});
        next += Dll32::page_size;
    }
}

std::uint32_t ArgumentWindow::address(const void *pointer) const
{
    if (pointer == nullptr) {
        return 0;
    }
    const std::uintptr_t page = page_of(pointer);
    for (const Page &mapped : mapped_) {
        if (mapped.host == page) {
            return mapped.emulated + static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer) - page);
        }
    }
    return 0;
}

}  // namespace kelvorn::emulated
