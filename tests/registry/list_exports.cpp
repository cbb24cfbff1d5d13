// Prints the schemes as the registry has them, one a line, tab-separated:
// number, export name, what the export takes (text, mode, output, or none
// for a scheme without an export), length limit, and the declaration as
// kelvorn.h should write it (empty without an export); then the scheme's
// tag, its aliases (comma-separated), its description, and its worked
// example's data, mode, check and code. check_header_and_readme.py holds
// kelvorn.h, kelvorn_ext.h and the README against this list.

#include <cstdio>
#include <string>

#include "kelvorn/kelvorn.hpp"

#include "support/export_list.hpp"

namespace {

const char *arguments_name(kelvorn::Arguments arguments)
{
    switch (arguments) {
    case kelvorn::Arguments::none:
        return "none";
    case kelvorn::Arguments::text:
        return "text";
    case kelvorn::Arguments::text_and_mode:
        return "mode";
    case kelvorn::Arguments::text_and_output:
        return "output";
    }
    return "?";
}

}  // namespace

int main()
{
    for (const kelvorn::SchemeInfo &scheme : kelvorn::catalogue) {
        std::string name;
        std::string declaration;
        kelvorn::Arguments arguments = kelvorn::Arguments::none;
        if (scheme.exported()) {
            const kelvorn::test::ExportInfo &e =
                kelvorn::test::export_list.at(static_cast<std::size_t>(scheme.ordinal) - 1);
            name = e.name;
            declaration = e.declaration() + ";";
            arguments = e.arguments;
        }
        std::string aliases;
        for (const std::string_view alias : scheme.aliases) {
            if (alias.empty()) {
                continue;
            }
            // Appended piece by piece: GCC 12 at -O3 reports a false
            // -Wrestrict on a temporary string's concatenation here.
            if (!aliases.empty()) {
                aliases += ',';
            }
            aliases += alias;
        }
        const kelvorn::Example &example = scheme.example;
        std::printf("%d\t%s\t%s\t%zu\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", scheme.ordinal, name.c_str(),
                    arguments_name(arguments), scheme.export_limit, declaration.c_str(),
                    std::string(scheme.tag).c_str(), aliases.c_str(), std::string(scheme.description).c_str(),
                    std::string(example.data).c_str(), std::string(example.mode).c_str(),
                    std::string(example.check).c_str(), std::string(example.code).c_str());
    }
    return 0;
}
