// Profiles, counted here for every scheme.

#include "profiling.hpp"

namespace kelvorn {

std::size_t typical_length(Scheme scheme) noexcept { return scheme ? detail::profiling::facts_of(scheme).typical : 0; }

// The scheme is tested first, so that facts_of() is not asked for the entry of an unknown one.
bool counted_exactly(Scheme scheme) noexcept { return scheme && detail::profiling::facts_of(scheme).position_only; }

Profile profile(Scheme scheme, std::size_t length) noexcept
{
    using namespace detail::profiling;
    if (!scheme) {
        return {.refusal = Refusal::unknown_scheme};
    }
    const Facts facts = facts_of(scheme);
    Profile result{.length = length == 0 ? facts.typical : length};
    // This must come before base_of() and the Counter, which fill arrays sized for
    // `longest_profile` characters and a check of two.
    if (result.length > longest_profile || result.length > scheme.info().data_limit) {
        result.refusal = Refusal::too_long;
        return result;
    }
    const Base base = base_of(scheme, result.length);
    if (base.refusal != Refusal::none) {
        result.refusal = base.refusal;
        return result;
    }
    Counter counter(scheme, result.length, options_of(scheme));
    // Where only positions count, one datum stands for all others, so no samples are drawn and
    // `samples` stays as it was.
    if (facts.position_only) {
        counter.count_exactly(base.data);
    } else {
        result.samples = profile_samples;
        Generator generator;
        // `data` carries over between samples: random_code() changes it in place and puts back
        // each character the scheme refuses, so it stays acceptable from the base onward.
        Text data = base.data;
        for (std::uint32_t sample = 0; sample < profile_samples; ++sample) {
            if (counter.random_code(generator, data)) {
                counter.count_all();
            }
        }
    }
    result.tallies = counter.tallies();
    return result;
}

}  // namespace kelvorn
