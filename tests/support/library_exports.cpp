// The exports as the library under test has them: found by name in the
// shared library, or in kelvorn.dll through the Windows loader, as a host
// that loads the library at run time finds them.

#include <cstdio>
#include <cstdlib>

#include "support/exports.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kelvorn::test {
namespace {

[[noreturn]] void give_up(const char *what, const char *name)
{
    std::fprintf(stderr, "%s %s: %s\n", what, KELVORN_LIBRARY_FILE, name);
    std::abort();
}

}  // namespace

AnyFunction find_export(const char *name)
{
#ifdef _WIN32
    // Already loaded for the programs linked to it: this only counts one more
    // reference.
    static const HMODULE library = LoadLibraryA(KELVORN_LIBRARY_FILE);
    if (library == nullptr) {
        give_up("cannot load", name);
    }
    const auto function = reinterpret_cast<AnyFunction>(GetProcAddress(library, name));
#else
    static void *const library = dlopen(KELVORN_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        give_up("cannot load", dlerror());
    }
    const auto function = reinterpret_cast<AnyFunction>(dlsym(library, name));
#endif
    if (function == nullptr) {
        give_up("no export in", name);
    }
    return function;
}

}  // namespace kelvorn::test
