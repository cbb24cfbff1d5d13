// Prints the exports as the registry has them, one a line, tab-separated:
// ordinal, name, what it takes (text, mode or output), length limit, and its
// declaration as kelvorn.h should write it. check_header_and_readme.py holds
// kelvorn.h and the README against this list.

#include <cstdio>

#include "support/export_list.hpp"

namespace {

const char *takes_name(kelvorn::Takes takes)
{
    switch (takes) {
    case kelvorn::Takes::text:
        return "text";
    case kelvorn::Takes::mode:
        return "mode";
    case kelvorn::Takes::output:
        return "output";
    }
    return "?";
}

}  // namespace

int main()
{
    for (const kelvorn::test::ExportInfo &e : kelvorn::test::export_list) {
        std::printf("%d\t%s\t%s\t%zu\t%s;\n", e.ordinal, e.name, takes_name(e.takes), e.limit, e.declaration().c_str());
    }
    return 0;
}
