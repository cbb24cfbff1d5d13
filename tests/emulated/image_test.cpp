// The 32-bit image as a loader sees it: mapped away from its preferred base
// with its relocations applied, its entry point, and its exports by name and
// by ordinal.

#include <gtest/gtest.h>

#include <string>

#include "emulated/emulated.hpp"
#include "support/export_list.hpp"

namespace kelvorn::emulated {
namespace {

TEST(Image, RunsAwayFromItsPreferredBase)
{
    const Dll32 &dll = this_threads_dll();
    EXPECT_NE(dll.base(), dll.preferred_base());
    EXPECT_GT(dll.relocations_applied(), 0u) << "nothing to relocate: the image cannot have moved";
}

TEST(Image, EntryPointSucceedsForEveryReasonAndRemovesItsArguments)
{
    Dll32 &dll = this_threads_dll();
    // Process detach, process attach, thread attach, thread detach, and a
    // value no loader sends.
    for (const std::uint32_t reason : {0u, 1u, 2u, 3u, 42u}) {
        for (const std::uint32_t reserved : {0u, 1u}) {
            const CallResult result = dll.call(dll.entry_point(), {dll.base(), reason, reserved});
            EXPECT_EQ(result.failure, "") << "reason " << reason;
            EXPECT_EQ(result.eax, 1u) << "reason " << reason;
        }
    }
}

TEST(Image, EveryExportByNameAndOrdinalAtTheSameAddress)
{
    const Dll32 &dll = this_threads_dll();
    for (const test::ExportInfo &e : test::export_list) {
        const std::uint32_t named = dll.export_by_name(e.name);
        EXPECT_NE(named, 0u) << e.name;
        EXPECT_EQ(named, dll.export_by_ordinal(e.ordinal)) << e.name;
        // Under its name alone: not as the compiler decorates it.
        const std::string decorated = "_" + std::string(e.name) + "@" + std::to_string(e.argument_bytes());
        EXPECT_EQ(dll.export_by_name(decorated), 0u) << decorated;
    }
    EXPECT_EQ(dll.export_by_ordinal(0), 0u);
    EXPECT_EQ(dll.export_by_ordinal(export_count + 1), 0u);
    EXPECT_EQ(dll.export_by_name("DllMain"), 0u);
}

}  // namespace
}  // namespace kelvorn::emulated
