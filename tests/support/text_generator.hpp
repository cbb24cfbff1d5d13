// Texts that mix what the schemes treat differently, the same on every run
// for a seed: digits, each barcode set, or any bytes, with a byte from
// outside the pool now and then, and NUL bytes where a test asks for them.
#pragma once

#include <cstddef>
#include <iterator>
#include <random>
#include <string>

namespace kelvorn::test {

class TextGenerator {
public:
    explicit TextGenerator(unsigned seed) : random_(seed) {}

    // Up to `longest` bytes. One byte in `stranger` is any byte (NUL only
    // when `with_nul`); so is every byte of a quarter of the texts.
    std::string text(std::size_t longest, std::size_t stranger = 30, bool with_nul = false)
    {
        static const std::string pools[] = {
            "0123456789",
            "0123456789-$:/.+ABCDabcd",
            "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%",
        };
        const std::size_t length = pick(longest + 1);
        const std::size_t pool = pick(4);
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            if (pool == 3 || pick(stranger) == 0) {
                text.push_back(with_nul ? static_cast<char>(pick(256)) : static_cast<char>(1 + pick(255)));
            } else {
                text.push_back(pools[pool][pick(pools[pool].size())]);
            }
        }
        return text;
    }

    // Mostly a mode the scheme takes (`takes_mode`), sometimes one it refuses.
    std::string mode(bool takes_mode)
    {
        static const char *const wrong[] = {"", "d", "DR", "sr ", "rd", "s", "dr\n"};
        if (pick(8) == 0) {
            return wrong[pick(std::size(wrong))];
        }
        return takes_mode ? (pick(2) == 0 ? "dr" : "sr") : "";
    }

    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

private:
    std::mt19937 random_;
};

}  // namespace kelvorn::test
