// Barcode check characters over a symbology's own character set. The text is
// refused at its first character outside the set; otherwise the data and its
// check character are written to the caller's buffer.
//
// Codabar A1234B: values 16+1+2+3+4+17 = 43, 43 mod 16 = 11, check value
// 16-11 = 5, written in front of the stop character: A12345B.
// Code 39 CODE39: values 12+24+13+14+3+9 = 75, 75 mod 43 = 32, "W": CODE39W.

#include "schemes/schemes.hpp"

namespace kelvorn {
namespace {

constexpr std::size_t limit = 11;

// Characters in the order of their index.
constexpr std::string_view codabar_set = "0123456789-$:/.+ABCDabcd";
constexpr std::string_view code39_set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// Value of every byte under a character set; bytes outside it are marked.
constexpr std::uint8_t not_member = 0xFF;
using ValueTable = std::array<std::uint8_t, 256>;

template <typename ValueOfIndex>
constexpr ValueTable value_table(std::string_view set, ValueOfIndex value_of_index)
{
    ValueTable values{};
    values.fill(not_member);
    for (std::size_t index = 0; index < set.size(); ++index) {
        values[static_cast<unsigned char>(set[index])] =
            static_cast<std::uint8_t>(value_of_index(index));
    }
    return values;
}

// The lower-case start/stop characters a to d carry the values of A to D.
constexpr ValueTable codabar_values =
    value_table(codabar_set, [](std::size_t index) { return index < 20 ? index : index - 4; });
constexpr ValueTable code39_values = value_table(code39_set, [](std::size_t index) { return index; });

struct Total {
    int sum;
    std::size_t refused_at;  // 1-based position of the first non-member; 0 if none
};

constexpr Total sum_of_values(std::string_view text, const ValueTable &values)
{
    int sum = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const std::uint8_t value = values[static_cast<unsigned char>(text[index])];
        if (value == not_member) {
            return {sum, index + 1};
        }
        sum += value;
    }
    return {sum, 0};
}

// The output text is built here in full before the caller's buffer is
// written, which is what lets the buffer overlap the input.
class OutputText {
public:
    constexpr void append(char c) { text_[size_++] = c; }
    constexpr void append(std::string_view s)
    {
        for (const char c : s) {
            append(c);
        }
    }
    [[nodiscard]] constexpr std::string_view view() const { return {text_.data(), size_}; }

private:
    std::array<char, limit + 1> text_{};
    std::size_t size_ = 0;
};

}  // namespace

Answer codabar_mod16(const char *text, char *out)
{
    return admit(text, out, limit, [out](std::string_view data) {
        const Total total = sum_of_values(data, codabar_values);
        if (total.refused_at != 0) {
            return refuse(Refusal::bad_character, total.refused_at);
        }
        const char check = codabar_set[(16 - total.sum % 16) % 16];

        // The check character goes in front of the last character, whatever
        // it is. An empty text has no last character: the check stands alone.
        OutputText output;
        if (data.empty()) {
            output.append(check);
        } else {
            output.append(data.substr(0, data.size() - 1));
            output.append(check);
            output.append(data.back());
        }
        write_output(out, output.view());
        return accept(0);
    });
}

Answer code39_mod43(const char *text, char *out)
{
    return admit(text, out, limit, [out](std::string_view data) {
        const Total total = sum_of_values(data, code39_values);
        if (total.refused_at != 0) {
            return refuse(Refusal::bad_character, total.refused_at);
        }
        OutputText output;
        output.append(data);
        output.append(code39_set[total.sum % 43]);
        write_output(out, output.view());
        return accept(0);
    });
}

}  // namespace kelvorn
