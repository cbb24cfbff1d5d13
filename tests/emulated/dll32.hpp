// A 32-bit Windows DLL that imports nothing, run in an x86 emulator
// (Unicorn): its sections mapped at a base of our choosing, its base
// relocations applied, and each call checked against the standard-call
// convention. Lets a machine that cannot execute 32-bit programs run the
// DLL's own instructions.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct uc_struct;

namespace kelvorn::emulated {

// What one call did. `failure` is empty when the call returned normally and
// kept the convention; otherwise it says what went wrong.
struct CallResult {
    std::uint32_t eax = 0;
    std::uint64_t instructions = 0;  // executed from the entry to the return
    std::string failure;
};

class Dll32 {
public:
    // `image` is the DLL file's bytes; `base` where to map it (a multiple of
    // 64 KiB below 0x10000000, away from the stack and the argument area).
    Dll32(const std::vector<std::uint8_t> &image, std::uint32_t base);
    ~Dll32();
    Dll32(const Dll32 &) = delete;
    Dll32 &operator=(const Dll32 &) = delete;

    std::uint32_t base() const { return base_; }
    std::uint32_t preferred_base() const { return preferred_base_; }
    std::uint32_t entry_point() const { return base_ + entry_rva_; }
    std::uint32_t relocations_applied() const { return relocations_applied_; }

    // Addresses from the export directory; 0 when there is no such export.
    std::uint32_t export_by_name(const std::string &name) const;
    std::uint32_t export_by_ordinal(std::uint32_t ordinal) const;

    // Calls `address` with 32-bit `arguments` pushed from the last to the
    // first, as a standard-call caller does, and checks on return that the
    // callee removed them, kept EBX, ESI, EDI and EBP, cleared the direction
    // flag and came back to the caller within `budget` instructions.
    CallResult call(std::uint32_t address, std::initializer_list<std::uint32_t> arguments,
                    std::uint64_t budget = 100000)
    {
        return call(address, std::vector<std::uint32_t>(arguments), budget);
    }
    CallResult call(std::uint32_t address, const std::vector<std::uint32_t> &arguments, std::uint64_t budget);

    // Host memory seen by the emulated code at `address` (both page-aligned,
    // `size` a multiple of the page size), until unmapped.
    void map_host(std::uint32_t address, void *host, std::size_t size, bool writable);
    void unmap(std::uint32_t address, std::size_t size);

    static constexpr std::uint32_t page_size = 0x1000;

private:
    uc_struct *uc_ = nullptr;
    std::uint32_t base_;
    std::uint32_t preferred_base_ = 0;
    std::uint32_t entry_rva_ = 0;
    std::uint32_t relocations_applied_ = 0;
    std::vector<std::uint8_t> mapped_;  // the image as mapped, for the export directory
    std::uint64_t executed_ = 0;
    std::uint64_t budget_ = 0;
};

// The DLL file's bytes, read when first asked for: the test runs against the
// file as it is on disk now, not as it was when the test was built.
const std::vector<std::uint8_t> &dll_file();

// The bytes of the DLL that the environment variable `variable` names.
std::vector<std::uint8_t> read_dll(const char *variable);

}  // namespace kelvorn::emulated
