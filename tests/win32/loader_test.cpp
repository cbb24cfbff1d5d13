// What only the Windows build has, checked through the system loader: the
// export list by name and ordinal, standard-call stack cleanup, the entry
// point, the version resource and the empty import directory.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "support/export_list.hpp"

namespace {

using kelvorn::test::export_list;
using kelvorn::test::ExportInfo;

class Loader : public testing::Test {
protected:
    // The DLL is loaded once for the suite and its handle is shared by the tests, so a test that
    // unloaded the module or altered its image would affect those that run after it.
    static void SetUpTestSuite()
    {
        module = LoadLibraryW(L"kelvorn.dll");
        ASSERT_NE(module, nullptr) << "kelvorn.dll not loaded, error " << GetLastError();
    }
    static void TearDownTestSuite() { FreeLibrary(module); }

    // The module handle is the address where the loader mapped the image, so a relative virtual
    // address from its headers becomes a pointer by being added to this.
    static const std::uint8_t *base() { return reinterpret_cast<const std::uint8_t *>(module); }
    static const IMAGE_NT_HEADERS *headers()
    {
        const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base());
        // e_lfanew is the byte offset from the DOS header to the NT headers. A process loads code
        // only from DLLs of its own bitness, so the IMAGE_NT_HEADERS this test was built with fits
        // the module.
        return reinterpret_cast<const IMAGE_NT_HEADERS *>(base() + dos->e_lfanew);
    }
    static const IMAGE_DATA_DIRECTORY &directory(int index) { return headers()->OptionalHeader.DataDirectory[index]; }
    static FARPROC by_name(const char *name) { return GetProcAddress(module, name); }
    static FARPROC by_ordinal(WORD ordinal)
    {
        // GetProcAddress takes its second argument as an ordinal when nothing above the low 16
        // bits is set: ordinal 3 is passed as the pointer value 3. Going through ULONG_PTR widens
        // the WORD with zeros.
        return GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal)));
    }
    static std::wstring path()
    {
        wchar_t buffer[MAX_PATH];
        GetModuleFileNameW(module, buffer, MAX_PATH);
        return buffer;
    }

    static HMODULE module;
};

HMODULE Loader::module = nullptr;

TEST_F(Loader, EveryExportByNameAndOrdinalAtTheSameAddress)
{
    for (const ExportInfo &e : export_list) {
        const FARPROC named = by_name(e.name);
        ASSERT_NE(named, nullptr) << e.name;
        EXPECT_EQ(named, by_ordinal(e.ordinal)) << e.name;
        // Under its name alone: not as the compiler decorates it.
        const std::string decorated = std::string(e.name) + "@" + std::to_string(e.argument_bytes());
        // With two 4-byte arguments the decorated forms are name@8 and _name@8, and a lookup of
        // either must find nothing.
        EXPECT_EQ(by_name(decorated.c_str()), nullptr) << decorated;
        EXPECT_EQ(by_name(("_" + decorated).c_str()), nullptr) << "_" << decorated;
    }
    EXPECT_EQ(by_ordinal(kelvorn::export_count + 1), nullptr);
    EXPECT_EQ(by_name("DllMain"), nullptr);
}

// Reads the tables in the mapped image, which also finds an export that the list lacks; lookups by
// name and ordinal go only from the list to the DLL.
TEST_F(Loader, ExportDirectoryHoldsExactlyTheExportList)
{
    const IMAGE_DATA_DIRECTORY &entry = directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    ASSERT_NE(entry.VirtualAddress, 0u);
    const auto *exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY *>(base() + entry.VirtualAddress);
    EXPECT_STREQ(reinterpret_cast<const char *>(base() + exports->Name), "kelvorn.dll");
    EXPECT_EQ(exports->Base, 1u);
    // This field counts address slots, unused ordinals included, so a gap in the numbering would
    // make it larger than the number of names.
    EXPECT_EQ(exports->NumberOfFunctions, export_list.size());
    ASSERT_EQ(exports->NumberOfNames, export_list.size());

    const auto *names = reinterpret_cast<const DWORD *>(base() + exports->AddressOfNames);
    const auto *ordinals = reinterpret_cast<const WORD *>(base() + exports->AddressOfNameOrdinals);
    std::set<std::pair<std::string, WORD>> found;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        // The ordinal table holds indexes from 0 into the address table, so Base is added: index 0
        // with Base 1 is ordinal 1. The image keeps its names sorted, so sets are compared and the
        // order of export_list does not matter.
        found.emplace(reinterpret_cast<const char *>(base() + names[i]), ordinals[i] + exports->Base);
    }
    std::set<std::pair<std::string, WORD>> expected;
    for (const ExportInfo &e : export_list) {
        expected.emplace(e.name, e.ordinal);
    }
    EXPECT_EQ(found, expected);
}

TEST_F(Loader, ImportsNoOtherDll)
{
    const IMAGE_DATA_DIRECTORY &entry = directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    // The directory may be absent or lead to a bare terminator, and both pass. The import list
    // ends at its first zeroed descriptor, so a zero Name there means that no DLL follows.
    if (entry.VirtualAddress != 0 && entry.Size != 0) {
        // At most the terminating all-zero descriptor.
        const auto *first = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base() + entry.VirtualAddress);
        EXPECT_EQ(first->Name, 0u);
        EXPECT_EQ(first->FirstThunk, 0u);
    }
    // Delay-loaded DLLs have a directory of their own and would not show in the ordinary import
    // table.
    EXPECT_EQ(directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT).Size, 0u);
}

using EntryPoint = BOOL(WINAPI *)(HINSTANCE, DWORD, LPVOID);

TEST_F(Loader, EntryPointReturnsOneForEveryReason)
{
    const DWORD rva = headers()->OptionalHeader.AddressOfEntryPoint;
    ASSERT_NE(rva, 0u);
    const auto entry = reinterpret_cast<EntryPoint>(const_cast<std::uint8_t *>(base() + rva));
    // The defined reasons are 0 to 3, so 7 stands for an unknown one. Process detach is sent here
    // while the module stays loaded and in use.
    const DWORD reasons[] = {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH, 7};
    for (const DWORD reason : reasons) {
        // TRUE is 1, so another non-zero result fails as well.
        EXPECT_EQ(entry(module, reason, nullptr), TRUE) << "reason " << reason;
    }
}

#if defined(__i386__)
// Calls `fn` with `count` 4-byte arguments pushed (the last first) and returns
// how many bytes the stack pointer is off afterwards: 0 when the callee
// removed its arguments, as the standard-call convention requires.
std::intptr_t stack_left_behind(const void *fn, const std::uintptr_t *args, int count)
{
    std::intptr_t left;
    // The stack pointer is kept in edi, which the callee must preserve. With count 2 the loop
    // pushes args[1], then args[0], and ends when ecx reaches 0. After the call eax becomes edi
    // minus esp: a callee that leaves two arguments behind gives 8. Restoring esp from edi lets
    // the test go on even then. The count is a read-write operand because the loop uses it up, and
    // "memory" is listed because the callee may write through a pointer argument.
    asm volatile(
        "movl %%esp, %%edi\n\t"
        "1:\n\t"
        "testl %%ecx, %%ecx\n\t"
        "jz 2f\n\t"
        "pushl -4(%%esi,%%ecx,4)\n\t"
        "decl %%ecx\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "call *%%ebx\n\t"
        "movl %%edi, %%eax\n\t"
        "subl %%esp, %%eax\n\t"
        "movl %%edi, %%esp\n\t"
        : "=a"(left), "+c"(count)
        : "b"(fn), "S"(args)
        : "edi", "edx", "memory", "cc");
    return left;
}

TEST_F(Loader, EveryExportRemovesItsOwnArguments)
{
    char out[16];
    for (const ExportInfo &e : export_list) {
        // An export that writes gets a real buffer as its second argument and the others get a
        // mode. With one argument the count is 1, so only the text is pushed.
        const char *second = e.arguments == kelvorn::Arguments::text_and_output ? out : "dr";
        const std::uintptr_t args[] = {reinterpret_cast<std::uintptr_t>("12"),
                                       reinterpret_cast<std::uintptr_t>(second)};
        EXPECT_EQ(stack_left_behind(reinterpret_cast<const void *>(by_name(e.name)), args, e.argument_bytes() / 4), 0)
            << e.name;
    }
    // The entry point takes three 4-byte arguments, so it has to remove 12 bytes.
    const std::uintptr_t entry_args[] = {reinterpret_cast<std::uintptr_t>(module), DLL_THREAD_ATTACH, 0};
    EXPECT_EQ(stack_left_behind(base() + headers()->OptionalHeader.AddressOfEntryPoint, entry_args, 3), 0);
}
#endif

// The keys of the version resource's string table, in the order stored.
std::vector<std::wstring> string_table_keys(const std::vector<std::uint8_t> &block)
{
    // Each node: length, value length, type, key, padding to 4, value,
    // padding to 4, children.
    struct Node {
        const std::uint8_t *start;
        // Counts the bytes of the whole node with its children, so start + length is where the
        // walk over the children stops.
        WORD length;
        std::wstring key;
        const std::uint8_t *children;
    };
    auto align = [](const std::uint8_t *p, const std::uint8_t *origin) {
        // Padding is measured from the start of the block, not from the node: offset 38 becomes 41
        // & ~3 = 40, and 40 stays 40.
        return origin + ((p - origin + 3) & ~std::intptr_t{3});
    };
    const std::uint8_t *origin = block.data();
    auto read = [&](const std::uint8_t *p) {
        Node node{p, *reinterpret_cast<const WORD *>(p), reinterpret_cast<const wchar_t *>(p + 6), nullptr};
        const WORD value_length = *reinterpret_cast<const WORD *>(p + 2);
        const WORD type = *reinterpret_cast<const WORD *>(p + 4);
        // The key follows three WORDs and ends with a zero character. For the root key
        // VS_VERSION_INFO, 15 characters, that is 6 + 2 * 16 = 38, so its value starts at 40.
        const std::uint8_t *value = align(p + 6 + 2 * (node.key.size() + 1), origin);
        // A text node (type 1) gives its value length in 16-bit characters, another node in bytes.
        node.children = align(value + (type == 1 ? 2 * value_length : value_length), origin);
        return node;
    };
    auto children = [&](const Node &parent) {
        std::vector<Node> nodes;
        for (const std::uint8_t *p = parent.children; p < parent.start + parent.length;) {
            nodes.push_back(read(p));
            // A zero length would leave p where it is, and the loop would not end.
            if (nodes.back().length == 0) {
                break;
            }
            p = align(p + nodes.back().length, origin);
        }
        return nodes;
    };
    std::vector<std::wstring> keys;
    for (const Node &info : children(read(origin))) {
        if (info.key != L"StringFileInfo") {
            continue;
        }
        for (const Node &table : children(info)) {
            if (table.key == L"040904b0") {
                for (const Node &string : children(table)) {
                    keys.push_back(string.key);
                }
            }
        }
    }
    return keys;
}

TEST_F(Loader, VersionResource)
{
    const std::wstring file = path();
    DWORD handle = 0;
    // A size of 0 means that no version information could be read, so the test stops before it
    // allocates the block.
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<std::uint8_t> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    // The root query yields a pointer into block, not a copy, so block must stay unchanged while
    // it is used.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // The high word holds the first number and the low word the second: 2 and 5 would give
    // 0x00020005.
    constexpr DWORD version_ms = (KELVORN_VERSION_MAJOR << 16) | KELVORN_VERSION_MINOR;
    constexpr DWORD version_ls = (KELVORN_VERSION_PATCH << 16) | KELVORN_VERSION_TWEAK;
    EXPECT_EQ(fixed->dwFileVersionMS, version_ms);
    EXPECT_EQ(fixed->dwFileVersionLS, version_ls);
    EXPECT_EQ(fixed->dwProductVersionMS, version_ms);
    EXPECT_EQ(fixed->dwProductVersionLS, version_ls);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, 0x40004u);
    EXPECT_EQ(fixed->dwFileType, 1u);
    EXPECT_EQ(fixed->dwFileSubtype, 0u);
    EXPECT_EQ(fixed->dwFileDateMS, 0u);
    EXPECT_EQ(fixed->dwFileDateLS, 0u);

    // The order of the rows matters, since their keys are compared below with the keys as stored.
    // The empty wide literal before KELVORN_VERSION joins with it into one wide literal.
    const std::pair<const wchar_t *, const wchar_t *> strings[] = {
        {L"CompanyName", L"kelvorn contributors"},
        {L"FileDescription", sizeof(void *) == 8 ? L"check-digit DLL (64-bit)" : L"check-digit DLL"},
        {L"FileVersion", L"" KELVORN_VERSION},
        {L"InternalName", L"kelvorn.dll"},
        {L"LegalCopyright", L"Copyright (c) 2026 kelvorn contributors"},
        {L"OriginalFilename", L"kelvorn.dll"},
        {L"ProductName", L"kelvorn"},
        {L"ProductVersion", L"" KELVORN_VERSION},
    };
    std::vector<std::wstring> expected_keys;
    for (const auto &[key, value] : strings) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904b0\\") + key;
        wchar_t *text = nullptr;
        ASSERT_TRUE(VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void **>(&text), &length))
            << std::string(query.begin(), query.end());
        EXPECT_EQ(std::wstring(text), value);
        expected_keys.push_back(key);
    }
    // A query finds a string wherever it lies, so only this walk notices an extra key or a changed
    // order.
    EXPECT_EQ(string_table_keys(block), expected_keys);

    WORD *translation = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translation), &length));
    // Four bytes are one pair of WORDs, language and code page, the same pair that names the
    // string table 040904b0.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04B0);
}

// The language a resource is filed under is separate from the translation inside its block: 0411
// here, 0409 there. Type 16 is RT_VERSION.
TEST_F(Loader, VersionResourceIsStoredUnderLanguage0411)
{
    EXPECT_NE(FindResourceExW(module, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1), 0x0411), nullptr);
    EXPECT_EQ(FindResourceExW(module, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1), 0x0409), nullptr);
}

}  // namespace
