// The functions of kelvorn_ext.h, each run as the 32-bit kelvorn_ext.dll's
// own code in the emulator (the DLL named by KELVORN_EXT_DLL), so that the
// tests written for the library run unchanged against the i686 build. Every
// call is checked against the standard-call convention by Dll32::call; the
// caller's memory is shown through an ArgumentWindow, each text and buffer
// exactly as long as the call is told it is.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "emulated/argument_window.hpp"
#include "emulated/dll32.hpp"
#include "kelvorn_ext.h"

namespace kelvorn::emulated {
namespace {

// Enough for the longest texts the tests give, a few thousand bytes.
constexpr std::uint64_t budget = 50'000'000;

// The file's bytes are read once for the whole process, on the first call from whichever thread
// comes first, while each thread builds its own Dll32 from them. The reference returned is good
// for the calling thread only and ends with it.
Dll32 &ext_dll()
{
    static const std::vector<std::uint8_t> image = read_dll("KELVORN_EXT_DLL");
    // Dll32 asks for a multiple of 64 KiB below 0x10000000. This base is 0x500 times 64 KiB and
    // lies far below the argument area, which ArgumentWindow starts at 0x40000000.
    thread_local Dll32 dll(image, 0x05000000);
    return dll;
}

// One argument: a 32-bit integer, or a pointer with the bytes behind it.
struct Argument {
    // Pushed as it stands only when the range has no pointer; otherwise run puts the emulated
    // address in its place.
    std::uint32_t value;
    Range range;
};

// The cast keeps the bits, so a length of -1 is pushed as 0xFFFFFFFF and read back as -1 by the
// DLL.
Argument integer(std::int32_t value) { return {static_cast<std::uint32_t>(value), {nullptr, 0, false}}; }

// A size of zero or less shows no bytes, because -1 turned into a std::size_t would ask for nearly
// the whole address space. The DLL still sees the caller's own size through the separate integer
// argument, and the page the pointer lies in is still mapped, so the pointer does not arrive as
// null.
Argument bytes(const void *pointer, std::int32_t size)
{
    return {0, {pointer, size > 0 ? static_cast<std::size_t>(size) : 0, false}};
}

// As bytes, but mapped writable. Where such a range shares a page with a read-only one,
// ArgumentWindow::show makes the whole page writable.
Argument buffer(void *pointer, std::int32_t size)
{
    return {0, {pointer, size > 0 ? static_cast<std::size_t>(size) : 0, true}};
}

// The NUL is counted in, since it is what ends a mode: "dr" makes a range of 3 bytes. A null mode
// is not measured and goes through as the value 0.
Argument text(const char *mode) { return {0, {mode, mode != nullptr ? std::strlen(mode) + 1 : 0, false}}; }

// sizeof does not evaluate its operand, so a null `at` is fine here: show passes over the range
// and the DLL receives 0.
Argument position(std::int32_t *at) { return buffer(at, sizeof *at); }

// Finds the export, shows every range, translates the pointers and makes the call. A missing
// export or a broken call fails the current test and also returns -1000, a number far from the
// small negative reasons that the tests expect.
std::int32_t run(const char *name, std::initializer_list<Argument> arguments)
{
    Dll32 &dll = ext_dll();
    // A name the DLL lacks is remembered as 0 like any other answer, so later calls report it
    // again without another search of the export directory.
    thread_local std::map<std::string, std::uint32_t> resolved;
    const auto [known, added] = resolved.try_emplace(name, 0);
    if (added) {
        known->second = dll.export_by_name(name);
    }
    if (known->second == 0) {
        ADD_FAILURE() << "kelvorn_ext.dll has no export " << name;
        return -1000;
    }
    // The window keeps a reference to the Dll32 of the thread that constructs it, so it has to be
    // thread-local just as that one is.
    thread_local ArgumentWindow window(dll);
    std::vector<Range> ranges;
    for (const Argument &argument : arguments) {
        ranges.push_back(argument.range);
    }
    // All ranges go in together, because show replaces the earlier mapping: shown one at a time,
    // each argument would unmap the one before. This has to come before the lookups below, which
    // search only the pages now mapped.
    window.show(ranges);
    std::vector<std::uint32_t> values;
    for (const Argument &argument : arguments) {
        // A null pointer falls to `value`, which the pointer builders set to 0, so the DLL is
        // handed a null and can refuse it itself.
        values.push_back(argument.range.pointer != nullptr ? window.address(argument.range.pointer) : argument.value);
    }
    const CallResult result = dll.call(known->second, values, budget);
    if (!result.failure.empty()) {
        ADD_FAILURE() << name << " in the emulated kelvorn_ext.dll: " << result.failure;
        return -1000;
    }
    return static_cast<std::int32_t>(result.eax);
}

// The bytes of `count` texts laid end to end: the sum of the lengths that
// are not negative.
std::int32_t total(const std::int32_t *lengths, std::int32_t count)
{
    std::int32_t sum = 0;
    // Lengths of 3, -1 and 4 add up to 7. Null lengths or a negative count give 0, so that a call
    // made to be refused can still be carried out.
    for (std::int32_t i = 0; lengths != nullptr && i < count; ++i) {
        sum += lengths[i] > 0 ? lengths[i] : 0;
    }
    return sum;
}

std::int32_t four_bytes_each(std::int32_t count) { return count > 0 ? 4 * count : 0; }

// The bytes of `count` slots of `width` bytes each.
std::int32_t slots(std::int32_t width, std::int32_t count)
{
    // The product is taken in 64 bits and then narrowed: 8 bytes by 1 slot gives 8, while a width
    // of -5 gives 0.
    return width > 0 && count > 0 ? static_cast<std::int32_t>(std::int64_t{width} * count) : 0;
}

std::int32_t one_byte_each(std::int32_t count) { return count > 0 ? count : 0; }

}  // namespace
}  // namespace kelvorn::emulated

using namespace kelvorn::emulated;

extern "C" {

// In these functions the arguments stand in the order of the header's declaration, because run
// hands them on as listed and the DLL finds them by place alone.
int32_t kelvorn_version(char *out, int32_t out_size)
{
    return run("kelvorn_version", {buffer(out, out_size), integer(out_size)});
}

int32_t kelvorn_reason(int32_t result, char *out, int32_t out_size)
{
    return run("kelvorn_reason", {integer(result), buffer(out, out_size), integer(out_size)});
}

int32_t kelvorn_reason_name(int32_t result, char *out, int32_t out_size)
{
    return run("kelvorn_reason_name", {integer(result), buffer(out, out_size), integer(out_size)});
}

int32_t kelvorn_find(const char *name, int32_t length)
{
    return run("kelvorn_find", {bytes(name, length), integer(length)});
}

// With no ranges, show drops whatever an earlier call had mapped.
int32_t kelvorn_scheme_count(void) { return run("kelvorn_scheme_count", {}); }

int32_t kelvorn_scheme_tag(int32_t scheme, char *out, int32_t out_size)
{
    return run("kelvorn_scheme_tag", {integer(scheme), buffer(out, out_size), integer(out_size)});
}

int32_t kelvorn_scheme_description(int32_t scheme, char *out, int32_t out_size)
{
    return run("kelvorn_scheme_description", {integer(scheme), buffer(out, out_size), integer(out_size)});
}

int32_t kelvorn_scheme_kind(int32_t scheme) { return run("kelvorn_scheme_kind", {integer(scheme)}); }

int32_t kelvorn_scheme_identifier(int32_t scheme) { return run("kelvorn_scheme_identifier", {integer(scheme)}); }

int32_t kelvorn_kind_name(int32_t kind, char *out, int32_t out_size)
{
    return run("kelvorn_kind_name", {integer(kind), buffer(out, out_size), integer(out_size)});
}

int32_t kelvorn_error_class_name(int32_t error_class, char *out, int32_t out_size)
{
    return run("kelvorn_error_class_name", {integer(error_class), buffer(out, out_size), integer(out_size)});
}

// `results_size` counts 32-bit values, so the range is four times as long, while the DLL is given
// the count itself.
int32_t kelvorn_profile(int32_t scheme, int32_t length, int32_t *results, int32_t results_size)
{
    return run("kelvorn_profile", {integer(scheme), integer(length), buffer(results, four_bytes_each(results_size)),
                                   integer(results_size)});
}

// The data ends at its length and the mode at its NUL, hence bytes for the one and text for the
// other.
int32_t kelvorn_check(int32_t scheme, const char *data, int32_t length, const char *mode, int32_t reading, int32_t *at)
{
    return run("kelvorn_check",
               {integer(scheme), bytes(data, length), integer(length), text(mode), integer(reading), position(at)});
}

int32_t kelvorn_complete(int32_t scheme, const char *data, int32_t length, const char *mode, int32_t reading, char *out,
                         int32_t out_size, int32_t *at)
{
    return run("kelvorn_complete", {integer(scheme), bytes(data, length), integer(length), text(mode), integer(reading),
                                    buffer(out, out_size), integer(out_size), position(at)});
}

int32_t kelvorn_explain(int32_t scheme, const char *given, int32_t length, const char *mode, int32_t reading,
                        int32_t is_code, char *out, int32_t out_size)
{
    return run("kelvorn_explain", {integer(scheme), bytes(given, length), integer(length), text(mode), integer(reading),
                                   integer(is_code), buffer(out, out_size), integer(out_size)});
}

int32_t kelvorn_check_strict(int32_t scheme, const char *data, int32_t length)
{
    return run("kelvorn_check_strict", {integer(scheme), bytes(data, length), integer(length)});
}

int32_t kelvorn_verify_strict(int32_t scheme, const char *code, int32_t length)
{
    return run("kelvorn_verify_strict", {integer(scheme), bytes(code, length), integer(length)});
}

int32_t kelvorn_compact(int32_t scheme, const char *text, int32_t length, char *out, int32_t out_size)
{
    return run("kelvorn_compact",
               {integer(scheme), bytes(text, length), integer(length), buffer(out, out_size), integer(out_size)});
}

int32_t kelvorn_format(int32_t scheme, const char *text, int32_t length, char *out, int32_t out_size)
{
    return run("kelvorn_format",
               {integer(scheme), bytes(text, length), integer(length), buffer(out, out_size), integer(out_size)});
}

int32_t kelvorn_verify(int32_t scheme, const char *code, int32_t length, const char *mode, int32_t reading, int32_t *at)
{
    return run("kelvorn_verify",
               {integer(scheme), bytes(code, length), integer(length), text(mode), integer(reading), position(at)});
}

// No argument says how long `texts` is, so its range comes from adding up the lengths on the
// host's side, before the DLL runs.
int32_t kelvorn_check_many(int32_t scheme, const char *texts, const int32_t *lengths, int32_t count, const char *mode,
                           int32_t reading, int32_t *results)
{
    return run("kelvorn_check_many",
               {integer(scheme), bytes(texts, total(lengths, count)), bytes(lengths, four_bytes_each(count)),
                integer(count), text(mode), integer(reading), buffer(results, four_bytes_each(count))});
}

int32_t kelvorn_verify_many(int32_t scheme, const char *texts, const int32_t *lengths, int32_t count, const char *mode,
                            int32_t reading, int32_t *results)
{
    return run("kelvorn_verify_many",
               {integer(scheme), bytes(texts, total(lengths, count)), bytes(lengths, four_bytes_each(count)),
                integer(count), text(mode), integer(reading), buffer(results, four_bytes_each(count))});
}

// The results here are single bytes, so their range is `count` long and not four times that.
int32_t kelvorn_check_fixed(int32_t scheme, const char *texts, int32_t width, int32_t count, const char *mode,
                            int32_t reading, int8_t *results)
{
    return run("kelvorn_check_fixed",
               {integer(scheme), bytes(texts, slots(width, count)), integer(width), integer(count), text(mode),
                integer(reading), buffer(results, one_byte_each(count))});
}

int32_t kelvorn_verify_fixed(int32_t scheme, const char *texts, int32_t width, int32_t count, const char *mode,
                             int32_t reading, int8_t *results)
{
    return run("kelvorn_verify_fixed",
               {integer(scheme), bytes(texts, slots(width, count)), integer(width), integer(count), text(mode),
                integer(reading), buffer(results, one_byte_each(count))});
}

// `size` already covers the texts and the NULs between them, so it serves as the range unchanged.
int32_t kelvorn_check_joined(int32_t scheme, const char *texts, int32_t size, int32_t count, const char *mode,
                             int32_t reading, int8_t *results)
{
    return run("kelvorn_check_joined", {integer(scheme), bytes(texts, size), integer(size), integer(count), text(mode),
                                        integer(reading), buffer(results, one_byte_each(count))});
}

int32_t kelvorn_verify_joined(int32_t scheme, const char *texts, int32_t size, int32_t count, const char *mode,
                              int32_t reading, int8_t *results)
{
    return run("kelvorn_verify_joined", {integer(scheme), bytes(texts, size), integer(size), integer(count), text(mode),
                                         integer(reading), buffer(results, one_byte_each(count))});
}

}  // extern "C"
