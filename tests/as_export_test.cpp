// "As the export" on every face is the export itself: the C++ API, whole
// and as a Stream fed in pieces, gives what this build's exports give for
// the same bytes, on random buffers that hold NUL bytes (a host's text ends
// at the first), around each export's limit, for check, complete and
// verify, and writes nothing when the export refuses.

#include <gtest/gtest.h>

#include <kelvorn/kelvorn.hpp>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/exports.hpp"
#include "support/text_generator.hpp"

namespace kelvorn::test {
namespace {

constexpr Options as_export(const std::string &mode) { return {mode, Reading::as_export}; }

// What the export does with `text`, as a host calls it: its result, and the
// complete code (the output text it writes, or the text with its digit).
struct Exported {
    int result;
    std::string code;
};

Exported exported(const Export &e, const std::string &text, const std::string &mode)
{
    const std::string host(text.c_str());  // what a host's C text holds
    if (e.writes == nullptr) {
        const int result = e.digits != nullptr ? e.digits(text.c_str()) : e.moded(text.c_str(), mode.c_str());
        return {result, result < 0 ? "" : host + static_cast<char>('0' + result)};
    }
    std::string out(host.size() + 2, '\xA5');
    const int result = e.writes(text.c_str(), out.data());
    return {result, result < 0 ? "" : out.substr(0, host.size() + 1)};
}

Stream fed(Scheme scheme, const std::string &text, Options options, Fed as, TextGenerator &generate)
{
    Stream stream(scheme, options, as);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = std::min(generate.pick(5), text.size() - at);
        stream.feed(std::string_view(text).substr(at, size));
        at += size;
    }
    return stream;
}

TEST(AsTheExport, EveryFaceGivesWhatTheExportGives)
{
    TextGenerator generate(24);
    for (const Export &e : all_exports) {
        const Scheme scheme = Scheme::from_ordinal(e.ordinal);
        const bool takes_mode = e.arguments == Arguments::text_and_mode;
        for (int round = 0; round < 3000; ++round) {
            // Around the limit, with NUL bytes in a third of the texts.
            const std::string text = generate.text(e.limit + 3, round % 3 == 0 ? 6 : 30, round % 3 == 0);
            const std::string mode = generate.mode(takes_mode);
            if (!takes_mode && !mode.empty()) {
                continue;  // no export takes it
            }
            const Exported expected = exported(e, text, mode);
            const std::string why = std::string(e.name) + " \"" + text + "\" (" + std::to_string(text.size()) +
                                    " bytes) mode \"" + mode + '"';

            const Check result = check(scheme, text, as_export(mode));
            const Stream stream = fed(scheme, text, as_export(mode), Fed::data, generate);
            for (const Check &each : {result, stream.check()}) {
                ASSERT_EQ(each ? 0 : -1, expected.result < 0 ? -1 : 0) << why;
                if (each && e.writes == nullptr) {
                    ASSERT_EQ(each.value, expected.result) << why;
                }
            }

            std::string room(text.size() + 2, '\xA5');
            const Completion completion = complete(scheme, text, room, as_export(mode));
            if (expected.result < 0) {
                ASSERT_FALSE(completion) << why;
                ASSERT_EQ(room, std::string(text.size() + 2, '\xA5')) << why << ": written on a refusal";
                continue;
            }
            ASSERT_TRUE(completion) << why;
            ASSERT_EQ(room.substr(0, completion.size), expected.code) << why;
            ASSERT_EQ(expected.code[check_index(scheme.info().place, expected.code.size())], result.characters[0])
                << why;

            // The code verifies, whole and fed in pieces, with anything
            // after a NUL; another check character does not.
            const std::string code = expected.code + std::string(1, '\0') + text;
            EXPECT_TRUE(verify(scheme, code, as_export(mode)).valid) << why;
            EXPECT_TRUE(fed(scheme, code, as_export(mode), Fed::code, generate).verify().valid) << why;
            std::string wrong = expected.code;
            char &check = wrong[check_index(scheme.info().place, wrong.size())];
            check = check == '1' ? '2' : '1';
            const Verdict verdict = verify(scheme, wrong, as_export(mode));
            EXPECT_EQ(verdict.refusal, Refusal::none) << why;
            EXPECT_FALSE(verdict.valid) << why;
        }
    }
}

// The cases the issue was found with.
TEST(AsTheExport, TheTextEndsAtItsFirstNul)
{
    using namespace std::literals;
    EXPECT_EQ(check(find("M10W31"),
                    "1\0"
                    "2"sv,
                    as_export(""))
                  .value,
              7);
    std::array<char, 8> out{};
    const Completion completion = complete(find("M16"), "A1\0B"sv, out, as_export(""));
    ASSERT_TRUE(completion);
    EXPECT_EQ(std::string_view(out.data(), completion.size), "A+1");
}

TEST(AsTheExport, RefusalsNameTheirByte)
{
    // Too long: the first byte past the limit, of the data or of the code.
    const Check too_long = check(find("M16"), "A1234567890BC", as_export(""));
    EXPECT_EQ(too_long.position, 12U);
    EXPECT_EQ(too_long.byte, 'B');
    const Verdict code_too_long = verify(find("M16"), "A12345678901B", as_export(""));
    EXPECT_EQ(code_too_long.refusal, Refusal::too_long);
    EXPECT_EQ(code_too_long.position, 13U);
    EXPECT_EQ(code_too_long.byte, 'B');
    // Outside the set, after Codabar's check character: its place in the
    // code, not in the data.
    const Verdict stranger = verify(find("M16"), "A12345x", as_export(""));
    EXPECT_EQ(stranger.refusal, Refusal::not_in_set);
    EXPECT_EQ(stranger.position, 7U);
    EXPECT_EQ(stranger.byte, 'x');
}

}  // namespace
}  // namespace kelvorn::test
