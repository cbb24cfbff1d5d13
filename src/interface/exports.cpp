// The exported boundary: each export hands its arguments to the boundary with
// its registry entry, which applies the input rules and runs the scheme, and
// returns the value. Each checks at compile time that it bears its entry's
// export name and that the entry's worked example holds. Ordinals come from
// the registry, through the module-definition file the build makes of it.

#include "kelvorn.h"
#include "kelvorn/detail/boundary.hpp"

namespace {

using namespace kelvorn;
using namespace kelvorn::detail;

// The worked example through the export's own path.
template <const auto &entry>
constexpr bool example_holds()
{
    const Example &example = entry.example;
    std::array<char, output_size(entry.export_limit)> text{};
    copy_bytes(text.data(), example.data.data(), example.data.size());
    if constexpr (entry.arguments == Arguments::text) {
        return answer_text<entry>(text.data()).value == example.check[0] - '0';
    } else if constexpr (entry.arguments == Arguments::text_and_mode) {
        const std::array<char, 3> mode = {example.mode[0], example.mode[1], '\0'};
        return answer_with_mode<entry>(text.data(), mode.data()).value == example.check[0] - '0';
    } else {
        std::array<char, output_size(entry.export_limit)> out{};
        return answer_into<entry>(text.data(), out.data()).value == 0 && std::string_view(out.data()) == example.code;
    }
}

template <const auto &entry>
constexpr bool is_export(std::string_view name)
{
    return entry.exported_as(name) && example_holds<entry>();
}

}  // namespace

extern "C" {

int32_t KELVORN_CALL check_digit_7CHK(const char *text, const char *mode)
{
    static_assert(is_export<entries::mod7>(__func__));
    return answer_with_mode<entries::mod7>(text, mode).value;
}

int32_t KELVORN_CALL check_digit_7CHKtavex(const char *text, const char *mode)
{
    static_assert(is_export<entries::mod7_first11>(__func__));
    return answer_with_mode<entries::mod7_first11>(text, mode).value;
}

int32_t KELVORN_CALL check_digit_9CHK(const char *text, const char *mode)
{
    static_assert(is_export<entries::mod9>(__func__));
    return answer_with_mode<entries::mod9>(text, mode).value;
}

int32_t KELVORN_CALL check_digit_Loons(const char *text)
{
    static_assert(is_export<entries::luhn>(__func__));
    return answer_text<entries::luhn>(text).value;
}

int32_t KELVORN_CALL check_digit_M10W21(const char *text)
{
    static_assert(is_export<entries::mod10_weights21>(__func__));
    return answer_text<entries::mod10_weights21>(text).value;
}

int32_t KELVORN_CALL check_digit_M10W31(const char *text)
{
    static_assert(is_export<entries::mod10_weights31>(__func__));
    return answer_text<entries::mod10_weights31>(text).value;
}

int32_t KELVORN_CALL check_digit_M11W2_7(const char *text)
{
    static_assert(is_export<entries::mod11_weights2to7>(__func__));
    return answer_text<entries::mod11_weights2to7>(text).value;
}

int32_t KELVORN_CALL check_digit_M11W1_0(const char *text)
{
    static_assert(is_export<entries::mod11_weights_rising>(__func__));
    return answer_text<entries::mod11_weights_rising>(text).value;
}

int32_t KELVORN_CALL check_digit_WM11(const char *text)
{
    static_assert(is_export<entries::wm11>(__func__));
    return answer_text<entries::wm11>(text).value;
}

int32_t KELVORN_CALL check_digit_W12(const char *text)
{
    static_assert(is_export<entries::weights12>(__func__));
    return answer_text<entries::weights12>(text).value;
}

int32_t KELVORN_CALL check_digit_M16(const char *text, char *out)
{
    static_assert(is_export<entries::codabar>(__func__));
    return answer_into<entries::codabar>(text, out).value;
}

int32_t KELVORN_CALL check_digit_M43(const char *text, char *out)
{
    static_assert(is_export<entries::code39>(__func__));
    return answer_into<entries::code39>(text, out).value;
}

}  // extern "C"
