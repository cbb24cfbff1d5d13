// The batch forms of kelvorn_ext: a result for each of many texts, the
// scheme chosen once, so that each loop runs one scheme's code. Compiled in
// the C++ library; kelvorn_ext checks the arguments and calls them.
#pragma once

#include <kelvorn/kelvorn.hpp>

#include <cstdint>

namespace kelvorn::detail {

constexpr std::int32_t negated(Refusal refusal) noexcept { return -static_cast<std::int32_t>(refusal); }

// A check as one number: the digit, the check character's byte value, or
// the number two check digits write; the negated reason when refused.
constexpr std::int32_t check_result(Scheme scheme, const Check &check) noexcept
{
    if (!check) {
        return negated(check.refusal);
    }
    return scheme.info().kind == Kind::characters ? static_cast<unsigned char>(check.characters[0]) : check.value;
}

// A verdict as one number: 1 valid, 0 invalid, or the negated reason.
constexpr std::int32_t verify_result(const Verdict &verdict) noexcept
{
    return verdict.refusal != Refusal::none ? negated(verdict.refusal) : static_cast<std::int32_t>(verdict.valid);
}

// What a batch asks of each text: its check, or whether it is a valid code.
enum class Asked : std::uint8_t { check, verify };

// `count` texts laid end to end, each of its length in `lengths`; a
// negative length is refused as a missing argument.
void each_of_many(Asked asked, Scheme scheme, const Options &options, const char *texts, const std::int32_t *lengths,
                  std::int32_t count, std::int32_t *results) noexcept;

// `count` texts, each in a slot of `width` bytes and ending at its first
// NUL, or at the slot's end; a result a signed byte, which every check and
// reason fits.
void each_in_slots(Asked asked, Scheme scheme, const Options &options, const char *texts, std::size_t width,
                   std::int32_t count, std::int8_t *results) noexcept;

// The same for `count` texts joined by NULs into `size` bytes, which hold
// `count` - 1 NULs.
void each_joined(Asked asked, Scheme scheme, const Options &options, const char *texts, std::size_t size,
                 std::int32_t count, std::int8_t *results) noexcept;

}  // namespace kelvorn::detail
