// Writes the source of kelvorn.h's functions for the emulated build, one for
// each export of the registry: each runs the export of its name in the
// emulated DLL. Compiled with kelvorn.h, the source also holds the header's
// declarations to what the registry says each export takes.
//   kelvorn_write_header_functions FILE

#include <cstdio>
#include <fstream>

#include "support/export_list.hpp"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::ofstream file(argv[1]);
    file << "// kelvorn.h's functions over the emulated DLL, written from the registry by\n"
            "// kelvorn_write_header_functions.\n"
            "#include \"emulated/emulated.hpp\"\n"
            "#include \"kelvorn.h\"\n\n"
            "extern \"C\" {\n";
    for (const kelvorn::test::ExportInfo &e : kelvorn::test::export_list) {
        const char *second = e.arguments == kelvorn::Arguments::text_and_mode     ? ", mode"
                             : e.arguments == kelvorn::Arguments::text_and_output ? ", out"
                                                                                  : "";
        file << e.declaration() << " { return kelvorn::emulated::call_export(" << e.ordinal - 1 << ", text" << second
             << "); }\n";
    }
    file << "}\n\n"
            "kelvorn::test::AnyFunction kelvorn::emulated::header_function(std::size_t index)\n"
            "{\n"
            "    switch (index) {\n";
    for (const kelvorn::test::ExportInfo &e : kelvorn::test::export_list) {
        file << "    case " << e.ordinal - 1 << ": return reinterpret_cast<kelvorn::test::AnyFunction>(&" << e.name
             << ");\n";
    }
    file << "    }\n"
            "    return nullptr;\n"
            "}\n";
    return file.good() ? 0 : 1;
}
