/*
 * Loads a 32-bit PE DLL into a Unicorn x86 emulator and calls its functions as a native caller
 * would. The constructor lays the image out in mapped_, relocates it there, and only then copies
 * it into the emulator and sets up protections, stack and instruction hook. Export lookups read
 * mapped_ and yield emulated addresses for call(), which builds a stack frame, runs to a fixed
 * return address and checks the state left behind. Host memory that a call uses must be mapped
 * beforehand with map_host. Loading and mapping errors abort the process, while a misbehaving call
 * is reported in its CallResult.
 */
#include "emulated/dll32.hpp"

#include <unicorn/unicorn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kelvorn::emulated {
namespace {

// Where the emulated caller lives: a page whose first byte is the return
// address, and a stack below the argument area.
constexpr std::uint32_t return_address = 0x00010000;
constexpr std::uint32_t stack_bottom = 0x00100000;
constexpr std::uint32_t stack_size = 0x10000;
// Comes to 0x0010FF00, which leaves 0x100 mapped bytes above the frame.
constexpr std::uint32_t stack_top = stack_bottom + stack_size - 0x100;

// Values the callee must give back in the registers it has to preserve.
constexpr std::uint32_t kept_ebx = 0xB0B0B0B0;
// The four kept values differ, so registers restored in swapped order are noticed too.
constexpr std::uint32_t kept_esi = 0x51515151;
constexpr std::uint32_t kept_edi = 0xD1D1D1D1;
constexpr std::uint32_t kept_ebp = 0xE0E0E0E0;
constexpr std::uint32_t direction_flag = 1U << 10;

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "emulated DLL: %s\n", what.c_str());
    std::abort();
}

// For setup steps, where going on makes no sense. call() handles the error of uc_emu_start itself,
// since a fault in the callee is a result to report.
void check(uc_err err, const char *what)
{
    if (err != UC_ERR_OK) {
        fail(std::string(what) + ": " + uc_strerror(err));
    }
}

// A little-endian field of the image, checked to lie inside it.
template <typename Field>
Field field(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    if (at + sizeof(Field) > bytes.size()) {
        fail("truncated image");
    }
    Field value;
    // Copied bytewise because a field may lie at an unaligned offset.
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

std::uint32_t u32(const std::vector<std::uint8_t> &bytes, std::size_t at) { return field<std::uint32_t>(bytes, at); }
std::uint16_t u16(const std::vector<std::uint8_t> &bytes, std::size_t at) { return field<std::uint16_t>(bytes, at); }

// Rounds up to whole pages, the unit the emulator maps and protects: with 0x1000-byte pages 0x1001
// becomes 0x2000, while 0x1000 and 0 stay as they are.
std::uint32_t round_up(std::uint32_t size) { return (size + Dll32::page_size - 1) & ~(Dll32::page_size - 1); }

std::uint32_t reg(uc_engine *uc, int id)
{
    std::uint32_t value = 0;
    uc_reg_read(uc, id, &value);
    return value;
}

void set_reg(uc_engine *uc, int id, std::uint32_t value) { uc_reg_write(uc, id, &value); }

std::string hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

}  // namespace

Dll32::Dll32(const std::vector<std::uint8_t> &image, std::uint32_t base) : base_(base)
{
    // PE32 headers: the offsets are those of the format's fixed layout.
    const std::uint32_t pe = u32(image, 0x3C);
    if (u32(image, pe) != 0x00004550 || u16(image, pe + 4) != 0x014C) {
        fail("not a PE image for i386");
    }
    const std::uint16_t sections = u16(image, pe + 6);
    // Skips the 4-byte signature and the 20-byte file header.
    const std::size_t optional = pe + 24;
    if (u16(image, optional) != 0x10B) {
        fail("not a PE32 optional header");
    }
    entry_rva_ = u32(image, optional + 16);
    preferred_base_ = u32(image, optional + 28);
    const std::uint32_t image_size = round_up(u32(image, optional + 56));
    const std::uint32_t header_size = u32(image, optional + 60);
    const std::size_t directories = optional + 96;

    // Starts as zeros, so whatever part of a section the file does not supply reads as zero.
    mapped_.assign(image_size, 0);
    // The headers are kept at offset 0 because the export lookups later find their directory
    // through them.
    std::memcpy(mapped_.data(), image.data(), std::min<std::size_t>(header_size, image.size()));
    struct Section {
        std::uint32_t rva, size, characteristics;
    };
    std::vector<Section> layout;
    const std::size_t section_table = optional + u16(image, pe + 20);
    for (std::uint16_t i = 0; i < sections; ++i) {
        const std::size_t header = section_table + 40 * i;
        const std::uint32_t virtual_size = u32(image, header + 8);
        const std::uint32_t rva = u32(image, header + 12);
        const std::uint32_t raw_size = u32(image, header + 16);
        const std::uint32_t raw_at = u32(image, header + 20);
        // Raw data may be padded beyond the virtual size, or be shorter than it; only the part
        // common to both is copied.
        const std::uint32_t copied = std::min(virtual_size, raw_size);
        if (rva + std::max(virtual_size, raw_size) > image_size || raw_at + copied > image.size()) {
            fail("section outside the image");
        }
        std::memcpy(mapped_.data() + rva, image.data() + raw_at, copied);
        // A virtual size of 0 still gets one page, so that the protection call below has a
        // nonempty range.
        layout.push_back({rva, round_up(std::max(virtual_size, 1U)), u32(image, header + 36)});
    }

    // Base relocations: every absolute address in the image moves with it.
    const std::uint32_t delta = base_ - preferred_base_;
    // Directory entries are 8 bytes long, and entry 5 describes the base relocations. A size of 0
    // means that the loop does not run.
    const std::uint32_t relocations = u32(mapped_, directories + 5 * 8);
    const std::uint32_t relocations_size = u32(mapped_, directories + 5 * 8 + 4);
    for (std::uint32_t block = relocations; block < relocations + relocations_size;) {
        const std::uint32_t page = u32(mapped_, block);
        const std::uint32_t block_size = u32(mapped_, block + 4);
        // The size includes the 8-byte block header. A smaller value is refused, as 0 would keep
        // the loop on the same block forever.
        if (block_size < 8) {
            fail("bad relocation block");
        }
        for (std::uint32_t entry = block + 8; entry < block + block_size; entry += 2) {
            // The top four bits are the type, the low twelve the offset in the page: 0x3014 in the
            // block for page 0x2000 is type 3 at 0x2014.
            const std::uint16_t fixup = u16(mapped_, entry);
            const std::uint32_t type = fixup >> 12;
            if (type == 0) {
                continue;  // padding
            }
            if (type != 3) {
                fail("relocation type " + std::to_string(type) + " is not for a 32-bit image");
            }
            const std::uint32_t at = page + (fixup & 0xFFF);
            // Unsigned arithmetic wraps, so a base below the preferred one works as well.
            const std::uint32_t moved = u32(mapped_, at) + delta;
            std::memcpy(mapped_.data() + at, &moved, 4);
            ++relocations_applied_;
        }
        block += block_size;
    }

    check(uc_open(UC_ARCH_X86, UC_MODE_32, &uc_), "uc_open");
    // The whole image starts read-only, and the headers stay so; the loop below gives the sections
    // their own rights. The host's uc_mem_write is not bound by these protections.
    check(uc_mem_map(uc_, base_, image_size, UC_PROT_READ), "map image");
    check(uc_mem_write(uc_, base_, mapped_.data(), mapped_.size()), "write image");
    for (const Section &section : layout) {
        int perms = 0;
        perms |= (section.characteristics & 0x40000000) != 0 ? UC_PROT_READ : 0;
        perms |= (section.characteristics & 0x80000000) != 0 ? UC_PROT_WRITE : 0;
        perms |= (section.characteristics & 0x20000000) != 0 ? UC_PROT_EXEC : 0;
        check(uc_mem_protect(uc_, base_ + section.rva, section.size, perms), "protect section");
    }

    check(uc_mem_map(uc_, return_address, page_size, UC_PROT_READ | UC_PROT_EXEC), "map caller");
    // Emulation stops on reaching this address, so a normal return ends the run before the hlt
    // executes.
    const std::uint8_t hlt = 0xF4;
    check(uc_mem_write(uc_, return_address, &hlt, 1), "write caller");
    check(uc_mem_map(uc_, stack_bottom, stack_size, UC_PROT_READ | UC_PROT_WRITE), "map stack");

    // Counts every instruction and stops a call that runs over its budget.
    uc_hook hook;
    // A begin above the end (1, 0) makes the hook apply to every address. It keeps this pointer,
    // so the object must stay where it is while the engine lives.
    check(uc_hook_add(uc_, &hook, UC_HOOK_CODE,
                      reinterpret_cast<void *>(+[](uc_engine *uc, std::uint64_t, std::uint32_t, void *self) {
                          auto *dll = static_cast<Dll32 *>(self);
                          // With a budget of 10 the eleventh instruction raises the count to 11
                          // and stops the run, the state that call() recognizes as an overrun.
                          if (++dll->executed_ > dll->budget_) {
                              uc_emu_stop(uc);
                          }
                      }),
                      this, 1, 0),
          "hook");
}

Dll32::~Dll32() { uc_close(uc_); }

// Returns the emulated address, or 0 if the image has no such export.
std::uint32_t Dll32::export_by_ordinal(std::uint32_t ordinal) const
{
    const std::uint32_t directory = u32(mapped_, u32(mapped_, 0x3C) + 24 + 96);
    if (directory == 0) {
        return 0;
    }
    const std::uint32_t ordinal_base = u32(mapped_, directory + 16);
    const std::uint32_t functions = u32(mapped_, directory + 20);
    // The first comparison guards the subtraction, which would wrap for an ordinal below the base.
    if (ordinal < ordinal_base || ordinal - ordinal_base >= functions) {
        return 0;
    }
    const std::uint32_t rva = u32(mapped_, u32(mapped_, directory + 28) + 4 * (ordinal - ordinal_base));
    // An RVA of 0 marks an unused ordinal within the table's range.
    return rva == 0 ? 0 : base_ + rva;
}

std::uint32_t Dll32::export_by_name(const std::string &name) const
{
    const std::uint32_t directory = u32(mapped_, u32(mapped_, 0x3C) + 24 + 96);
    if (directory == 0) {
        return 0;
    }
    const std::uint32_t names = u32(mapped_, directory + 24);
    const std::uint32_t name_table = u32(mapped_, directory + 32);
    const std::uint32_t ordinal_table = u32(mapped_, directory + 36);
    for (std::uint32_t i = 0; i < names; ++i) {
        const std::uint32_t at = u32(mapped_, name_table + 4 * i);
        // The length limit keeps the comparison inside mapped_ even if a name lacks its
        // terminator.
        if (at < mapped_.size() &&
            std::strncmp(reinterpret_cast<const char *>(mapped_.data() + at), name.c_str(), mapped_.size() - at) == 0) {
            // The table holds indexes without the ordinal base, which is added because
            // export_by_ordinal subtracts it again.
            return export_by_ordinal(u32(mapped_, directory + 16) + u16(mapped_, ordinal_table + 2 * i));
        }
    }
    return 0;
}

CallResult Dll32::call(std::uint32_t address, const std::vector<std::uint32_t> &arguments, std::uint64_t budget)
{
    // The caller's frame: arguments from the last to the first, then the
    // return address.
    std::uint32_t esp = stack_top;
    // With two arguments they land at 0x0010FEF8 and 0x0010FEFC, and the return address at
    // 0x0010FEF4.
    for (auto argument = std::rbegin(arguments); argument != std::rend(arguments); ++argument) {
        esp -= 4;
        uc_mem_write(uc_, esp, &*argument, 4);
    }
    esp -= 4;
    uc_mem_write(uc_, esp, &return_address, 4);

    set_reg(uc_, UC_X86_REG_ESP, esp);
    set_reg(uc_, UC_X86_REG_EBX, kept_ebx);
    set_reg(uc_, UC_X86_REG_ESI, kept_esi);
    set_reg(uc_, UC_X86_REG_EDI, kept_edi);
    set_reg(uc_, UC_X86_REG_EBP, kept_ebp);
    // Recognizable filler, so a callee that never sets EAX does not appear to return an earlier
    // call's result.
    set_reg(uc_, UC_X86_REG_EAX, 0xA5A5A5A5);
    set_reg(uc_, UC_X86_REG_ECX, 0xC5C5C5C5);
    set_reg(uc_, UC_X86_REG_EDX, 0xD5D5D5D5);
    set_reg(uc_, UC_X86_REG_EFLAGS, 0x202);  // interrupts on, direction clear

    executed_ = 0;
    budget_ = budget;
    const uc_err err = uc_emu_start(uc_, address, return_address, 0, 0);

    CallResult result;
    result.eax = reg(uc_, UC_X86_REG_EAX);
    result.instructions = executed_;
    const std::uint32_t eip = reg(uc_, UC_X86_REG_EIP);
    // Keeps the first failure only. The checks run from cause to consequence: a fault also leaves
    // EIP and ESP wrong, and those must not hide it.
    auto failed = [&result](const std::string &what) {
        if (result.failure.empty()) {
            result.failure = what;
        }
    };
    if (err != UC_ERR_OK) {
        failed(std::string(uc_strerror(err)) + " at EIP " + hex(eip));
    }
    // Checked separately because a stop requested by the hook is no error to uc_emu_start.
    if (executed_ > budget) {
        failed("no return within " + std::to_string(budget) + " instructions (EIP " + hex(eip) + ")");
    }
    if (eip != return_address) {
        failed("returned to " + hex(eip) + ", not to the caller");
    }
    // The callee must remove its own arguments, as stdcall does. After a plain ret with two
    // arguments ESP would be 8 below stack_top.
    if (reg(uc_, UC_X86_REG_ESP) != stack_top) {
        failed("ESP is " + hex(reg(uc_, UC_X86_REG_ESP)) + " after the return, " + hex(stack_top) +
               " expected: " + std::to_string(4 * arguments.size()) + " argument bytes not removed");
    }
    if (reg(uc_, UC_X86_REG_EBX) != kept_ebx || reg(uc_, UC_X86_REG_ESI) != kept_esi ||
        reg(uc_, UC_X86_REG_EDI) != kept_edi || reg(uc_, UC_X86_REG_EBP) != kept_ebp) {
        failed("a callee-saved register (EBX, ESI, EDI, EBP) was not preserved");
    }
    if ((reg(uc_, UC_X86_REG_EFLAGS) & direction_flag) != 0) {
        failed("the direction flag is set on return");
    }
    return result;
}

// Shares the host's memory without copying, so emulated writes land in it directly. Address and
// size must be page multiples, and the memory must outlive the mapping.
void Dll32::map_host(std::uint32_t address, void *host, std::size_t size, bool writable)
{
    check(uc_mem_map_ptr(uc_, address, size, UC_PROT_READ | (writable ? UC_PROT_WRITE : 0), host), "map host");
}

void Dll32::unmap(std::uint32_t address, std::size_t size) { check(uc_mem_unmap(uc_, address, size), "unmap"); }

std::vector<std::uint8_t> read_dll(const char *variable)
{
    const char *path = std::getenv(variable);
    if (path == nullptr) {
        fail(std::string(variable) + " does not name the DLL to run");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        fail(std::string("cannot read ") + path);
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

const std::vector<std::uint8_t> &dll_file()
{
    // Read on the first use only; later changes to the variable or the file have no effect in this
    // process.
    static const std::vector<std::uint8_t> bytes = read_dll("KELVORN_DLL");
    return bytes;
}

}  // namespace kelvorn::emulated
