/*
 * Maps two adjacent pages, closes the second to all access and copies the bytes against the end of
 * the first. GuardedText adds a NUL and leaves the rest to GuardedBytes, whose destructor releases
 * both pages.
 */
#include "support/guarded.hpp"

#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kelvorn::test {
namespace {

std::size_t page_size()
{
#ifdef _WIN32
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

}  // namespace

GuardedBytes::GuardedBytes(std::string_view bytes)
{
    const std::size_t page = page_size();
    region_size_ = 2 * page;
#ifdef _WIN32
    region_ = static_cast<char *>(VirtualAlloc(nullptr, region_size_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old_protection;
    if (region_ == nullptr || !VirtualProtect(region_ + page, page, PAGE_NOACCESS, &old_protection)) {
        std::abort();
    }
#else
    void *region = mmap(nullptr, region_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, not as a null pointer.
    if (region == MAP_FAILED || mprotect(static_cast<char *>(region) + page, page, PROT_NONE) != 0) {
        std::abort();
    }
    region_ = static_cast<char *>(region);
#endif
    // The bytes must fit in one page: with 4096-byte pages, 13 bytes start at offset 4083.
    data_ = region_ + page - bytes.size();
    std::memcpy(data_, bytes.data(), bytes.size());
}

GuardedBytes::~GuardedBytes()
{
#ifdef _WIN32
    // MEM_RELEASE requires size 0 and frees the whole reservation.
    VirtualFree(region_, 0, MEM_RELEASE);
#else
    munmap(region_, region_size_);
#endif
}

std::string GuardedText::with_nul(std::string_view text)
{
    std::string bytes(text);
    bytes.push_back('\0');
    return bytes;
}

// The temporary string lives until the base constructor has copied it.
GuardedText::GuardedText(std::string_view text) : GuardedBytes(with_nul(text)) {}

}  // namespace kelvorn::test
