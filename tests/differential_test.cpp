// Many generated texts per export, checked against the plain model, with
// canary bytes around the output buffer and in-place calls compared with
// separate buffers.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/model.hpp"
#include "support/exports.hpp"
#include "support/text_generator.hpp"

namespace kelvorn::test {
namespace {

constexpr char canary = '\xA5';
constexpr std::size_t margin = 16;

TEST(Differential, EveryExportAgreesWithTheModel)
{
    TextGenerator generate(12345);
    for (const Export &e : all_exports) {
        for (int round = 0; round < 20000; ++round) {
            const std::string text = generate.text(14, 20);
            const std::string mode = generate.mode(true);
            const model::Outcome expected = model::compute(e.ordinal, text, mode);
            if (e.writes == nullptr) {
                ASSERT_EQ(e.call(text.c_str(), mode.c_str()), expected.result)
                    << e.name << " \"" << text << "\" mode \"" << mode << '"';
                continue;
            }
            // Canaries before the buffer, in it and after its n + 2 bytes.
            std::string buffer(margin + text.size() + 2 + margin, canary);
            char *out = buffer.data() + margin;
            ASSERT_EQ(e.writes(text.c_str(), out), expected.result) << e.name << " \"" << text << '"';
            std::string untouched(buffer.size(), canary);
            if (expected.result == 0) {
                untouched.replace(margin, text.size() + 2, expected.output + '\0');
            }
            ASSERT_EQ(buffer, untouched) << e.name << " \"" << text << '"';

            // In place: the text's own buffer, of exactly n + 2 bytes.
            std::string in_place = text + '\0' + canary;
            ASSERT_EQ(e.writes(in_place.data(), in_place.data()), expected.result);
            if (expected.result == 0) {
                ASSERT_EQ(in_place, expected.output + '\0');
            } else {
                ASSERT_EQ(in_place, text + '\0' + canary);
            }
        }
    }
}

}  // namespace
}  // namespace kelvorn::test
