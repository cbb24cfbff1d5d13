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
        values[static_cast<unsigned char>(set[index])] = static_cast<std::uint8_t>(value_of_index(index));
    }
    return values;
}

// The lower-case start/stop characters a to d carry the values of A to D.
constexpr ValueTable codabar_values =
    value_table(codabar_set, [](std::size_t index) { return index < 20 ? index : index - 4; });
constexpr ValueTable code39_values = value_table(code39_set, [](std::size_t index) { return index; });

// The output text is built here in full before the caller's buffer is
// written, which is what lets the buffer overlap the input.
class OutputText {
public:
    constexpr void append(char c) { text_[size_++] = c; }

    // Codabar's place for the check character: in front of the last one.
    constexpr void insert_before_last(char c)
    {
        text_[size_] = text_[size_ - 1];
        text_[size_ - 1] = c;
        ++size_;
    }

    [[nodiscard]] constexpr std::string_view view() const { return {text_.data(), size_}; }

private:
    std::array<char, barcode_limit + 1> text_;  // only the first size_ bytes are ever read
    std::size_t size_ = 0;
};

struct Copy {
    unsigned sum;            // the sum of the values of all characters
    std::size_t refused_at;  // 1-based position of the first non-member; 0 if none
};

// One pass over the text: each character is looked up, its value added and
// the character copied to the output text.
constexpr Copy copy_and_sum(std::string_view text, const ValueTable &values, OutputText &output)
{
    unsigned sum = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const std::uint8_t value = values[static_cast<unsigned char>(text[index])];
        if (value == not_member) {
            return {sum, index + 1};
        }
        sum += value;
        output.append(text[index]);
    }
    return {sum, 0};
}

}  // namespace

Answer codabar_mod16(const char *text, char *out)
{
    return admit(text, out, barcode_limit, [out](std::string_view data) {
        OutputText output;
        const Copy copy = copy_and_sum(data, codabar_values, output);
        if (copy.refused_at != 0) {
            return refuse(Refusal::bad_character, copy.refused_at);
        }
        const char check = codabar_set[(16 - copy.sum % 16) % 16];
        // In front of the last character, whatever it is. An empty text has
        // no last character: the check character stands alone.
        if (data.empty()) {
            output.append(check);
        } else {
            output.insert_before_last(check);
        }
        write_output(out, output.view());
        return accept(0);
    });
}

Answer code39_mod43(const char *text, char *out)
{
    return admit(text, out, barcode_limit, [out](std::string_view data) {
        OutputText output;
        const Copy copy = copy_and_sum(data, code39_values, output);
        if (copy.refused_at != 0) {
            return refuse(Refusal::bad_character, copy.refused_at);
        }
        output.append(code39_set[copy.sum % 43]);
        write_output(out, output.view());
        return accept(0);
    });
}

}  // namespace kelvorn
