// The exports, each run as the 32-bit kelvorn.dll's own code in the
// emulator, so that the suite written for the exports runs unchanged against
// the i686 build. kelvorn.h's functions (written from the registry by the
// build, header_functions.cpp) and the suite's export table both come here;
// each call runs the export of its name from the DLL's export directory.
//
// The caller's memory is shown to the emulated code page by page, at the
// same offsets: a text that ends right before an inaccessible page ends
// right before an unmapped page in the emulator too, so a read or write one
// byte too far faults there as it would natively.

#include "emulated/emulated.hpp"

#include <gtest/gtest.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace kelvorn::emulated {
namespace {

constexpr std::uint32_t argument_area = 0x40000000;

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

// The host pages that the arguments of a call lie in, each with the page
// after it when that one is accessible. The mapping stays from one call to
// the next while the pages are the same, since remapping costs far more than
// the call itself.
class ArgumentWindow {
public:
    explicit ArgumentWindow(Dll32 &dll) : dll_(dll) {}
    ArgumentWindow(const ArgumentWindow &) = delete;
    ArgumentWindow &operator=(const ArgumentWindow &) = delete;

    void show(std::initializer_list<std::pair<const void *, bool>> pointers)
    {
        std::map<std::uintptr_t, bool> pages;  // host page -> writable
        for (const auto &[pointer, writable] : pointers) {
            if (pointer == nullptr) {
                continue;
            }
            const std::uintptr_t page = page_of(pointer);
            pages[page] = pages[page] || writable;
            if (readable(page + Dll32::page_size)) {
                pages[page + Dll32::page_size] = pages[page + Dll32::page_size] || writable;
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
        // Adjacent host pages stay adjacent; anything else is one unmapped
        // page apart.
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

    std::uint32_t address(const void *pointer) const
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

private:
    struct Page {
        std::uintptr_t host;
        std::uint32_t emulated;
        bool writable;
    };
    Dll32 &dll_;
    std::vector<Page> mapped_;
};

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
    const bool writes = e.takes == Takes::output;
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
    window.show({{text, false}, {second, writes}});
    const CallResult result = e.takes == Takes::text
                                  ? dll.call(address, {window.address(text)})
                                  : dll.call(address, {window.address(text), window.address(second)});
    last_instructions = result.instructions;
    if (!result.failure.empty()) {
        std::string call = std::string(e.name) + '(' + shown(text);
        if (e.takes != Takes::text) {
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
