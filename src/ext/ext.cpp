// kelvorn_ext: the C++ API made callable from any host. Each function checks
// its arguments, hands them to the core as a string_view and Options, and
// maps the core's answer to an int32_t: a value, or the negated reason.

#include "kelvorn_ext.h"

#include <kelvorn/kelvorn.hpp>
#include <kelvorn/profile.hpp>
#include <kelvorn/version.hpp>

#include "library/batch.hpp"

namespace {

using namespace kelvorn;
using detail::check_result;
using detail::negated;
using detail::verify_result;

// The header's numbers are the core's, so they cannot drift apart.
template <Refusal refusal>
constexpr std::int32_t reason = -static_cast<std::int32_t>(refusal);

// The template negates the enumerator, so a header constant only passes if it is the negative of
// the core's number. Renumbering a Refusal therefore breaks the build here instead of changing
// what hosts are told.
static_assert(KELVORN_MISSING_ARGUMENT == reason<Refusal::missing_argument>);
static_assert(KELVORN_TOO_LONG == reason<Refusal::too_long>);
static_assert(KELVORN_BAD_MODE == reason<Refusal::bad_mode>);
static_assert(KELVORN_NOT_A_DIGIT == reason<Refusal::not_a_digit>);
static_assert(KELVORN_NOT_IN_SET == reason<Refusal::not_in_set>);
static_assert(KELVORN_EMPTY == reason<Refusal::empty>);
static_assert(KELVORN_TOO_SHORT == reason<Refusal::too_short>);
static_assert(KELVORN_NO_ROOM == reason<Refusal::no_room>);
static_assert(KELVORN_UNKNOWN_SCHEME == reason<Refusal::unknown_scheme>);
static_assert(KELVORN_BAD_READING == reason<Refusal::bad_reading>);
static_assert(KELVORN_WRONG_LENGTH == reason<Refusal::wrong_length>);
static_assert(KELVORN_WRONG_COMPONENT == reason<Refusal::wrong_component>);
static_assert(KELVORN_UNKNOWN_COUNTRY == reason<Refusal::unknown_country>);
// Ties the end of the enumeration to the last constant listed above. If last_refusal moves on to a
// new reason, the build stops until the header, the list and this line take it in. kelvorn_reason
// and kelvorn_reason_name use the same bound for their range tests.
static_assert(reason<last_refusal> == KELVORN_UNKNOWN_COUNTRY, "a reason without its constant in kelvorn_ext.h");
// prepare() casts the caller's number straight to Reading, which is right only while these values
// agree.
static_assert(KELVORN_STRICT == static_cast<int>(Reading::strict) && KELVORN_LAX == static_cast<int>(Reading::lax) &&
              KELVORN_AS_EXPORT == static_cast<int>(Reading::as_export));
// kelvorn_scheme_kind returns the core's Kind as a number and kelvorn_kind_name casts one back, so
// both directions rest on these equalities.
static_assert(KELVORN_DIGITS == static_cast<int>(Kind::digits) &&
              KELVORN_DIGITS_WITH_MODE == static_cast<int>(Kind::digits_with_mode) &&
              KELVORN_CHARACTERS == static_cast<int>(Kind::characters) &&
              KELVORN_TWO_DIGITS == static_cast<int>(Kind::two_digits));

// The header's scheme numbers are written from the registry and held to it
// by the tests (kelvorn_header_and_readme).

static_assert(KELVORN_ERROR_CLASSES == error_class_count && KELVORN_SINGLE == static_cast<int>(ErrorClass::single) &&
                  KELVORN_ADJACENT == static_cast<int>(ErrorClass::adjacent) &&
                  KELVORN_JUMP == static_cast<int>(ErrorClass::jump) &&
                  KELVORN_TWIN == static_cast<int>(ErrorClass::twin) &&
                  KELVORN_JUMP_TWIN == static_cast<int>(ErrorClass::jump_twin) &&
                  KELVORN_PHONETIC == static_cast<int>(ErrorClass::phonetic),
              "kelvorn_ext.h's error classes differ from the core's");

// The arguments every scheme call shares, checked in one place: the scheme,
// the way of reading and the mode. A mode is read up to its NUL and no
// further than its third byte, which is enough to refuse it; an empty one is
// no mode.
struct Call {
    // A refused Call sets only this member and leaves the other two at their defaults, so scheme
    // and options mean something only while this is none.
    Refusal refusal = Refusal::none;
    Scheme scheme{};
    Options options{};
};

// Turns the raw arguments into a Call, stopping at the first fault: an unknown scheme is reported
// before a bad reading. The mode's content is not judged here, only measured; the text is passed
// on in the options. The view points into the caller's memory, so a Call must not be kept beyond
// the export that made it.
constexpr Call prepare(std::int32_t number, const char *mode, std::int32_t reading)
{
    const Scheme scheme = Scheme::from_ordinal(number);
    if (!scheme) {
        return {.refusal = Refusal::unknown_scheme};
    }
    // Only the two ends are compared, so this relies on KELVORN_LAX lying between KELVORN_STRICT
    // and KELVORN_AS_EXPORT. A new reading beyond the last needs this bound moved.
    if (reading < KELVORN_STRICT || reading > KELVORN_AS_EXPORT) {
        return {.refusal = Refusal::bad_reading};
    }
    std::size_t mode_size = 0;
    if (mode != nullptr) {
        // The size is tested before the byte is read, so a fourth byte is never touched. "dr"
        // stops at its NUL with size 2; "drxyz" stops at size 3 and goes on as "drx", already too
        // long to be mistaken for "dr".
        while (mode_size < 3 && mode[mode_size] != '\0') {
            ++mode_size;
        }
    }
    // A null mode and an empty one both arrive with size 0 and are replaced by the same empty
    // literal, so the view never carries a null pointer.
    return {Refusal::none,
            scheme,
            {std::string_view(mode_size == 0 ? "" : mode, mode_size), static_cast<Reading>(reading)}};
}

// The length must already be known to be non-negative: converted to size_t, -1 would become the
// largest size there is. The callers test for it first.
constexpr std::string_view bytes(const char *data, std::int32_t length)
{
    return {data, static_cast<std::size_t>(length)};
}

// Reports a position to a caller who asked for one; a null pointer means the caller does not want
// it.
constexpr void tell(std::int32_t *position, std::uint64_t at)
{
    if (position != nullptr) {
        *position = static_cast<std::int32_t>(at);
    }
}

// `body(call)` once the call's scheme, mode and reading are found good; their
// refusal otherwise.
template <typename Body>
std::int32_t prepared(std::int32_t scheme, const char *mode, std::int32_t reading, Body body)
{
    // The refusal has to be looked at before body runs, since body uses the scheme without testing
    // it again.
    const Call call = prepare(scheme, mode, reading);
    if (call.refusal != Refusal::none) {
        return negated(call.refusal);
    }
    return body(call);
}

// The prologue of a call on one text: the position cleared, the text and the
// call's arguments checked; then `body(call, text)`.
template <typename Body>
std::int32_t on_text(std::int32_t scheme, const char *text, std::int32_t length, const char *mode, std::int32_t reading,
                     std::int32_t *position, Body body)
{
    // Cleared before the first check, so that a call refused for its arguments leaves 0 and not
    // the position of an earlier call.
    tell(position, 0);
    // An empty text still needs a pointer: null is refused even with length 0. This test comes
    // before the scheme's, so a null text with an unknown scheme gives missing_argument.
    if (text == nullptr || length < 0) {
        return negated(Refusal::missing_argument);
    }
    // The view is built inside the lambda, after the length has been tested. Capturing by
    // reference is enough because prepared() calls the lambda before it returns.
    return prepared(scheme, mode, reading, [&](const Call &call) { return body(call, bytes(text, length)); });
}

// A text and its NUL into the caller's buffer, whole or not at all.
constexpr std::int32_t give(std::string_view text, char *out, std::int32_t out_size)
{
    // The sign is tested before the cast below, which would turn a negative size into a huge one
    // and let the copy run.
    if (out == nullptr || out_size < 0) {
        return negated(Refusal::missing_argument);
    }
    // Equality is refused too, because the NUL needs a byte of its own: "abc" has size 3 and needs
    // out_size 4, while 3 gives no_room. Nothing has been written at this point.
    if (static_cast<std::size_t>(out_size) <= text.size()) {
        return negated(Refusal::no_room);
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[i] = text[i];
    }
    out[text.size()] = '\0';
    // The NUL is not counted, so an empty text returns 0 and still writes one byte.
    return static_cast<std::int32_t>(text.size());
}

// One result for each of `count` texts laid end to end, or for each of
// `count` texts in slots or joined by NULs: the arguments checked here, the
// loop run by the library. What is asked is passed as a value, not as a
// function to call: a host's -fsanitize=function would check a call through
// a pointer with a runtime of C++'s.
using detail::Asked;

// The return value speaks for the batch alone: count once the loop has run, whatever the single
// texts came to, or a refusal of the shared arguments. With count 0 the pointers, the scheme and
// the reading are still checked and the result is 0.
std::int32_t many(std::int32_t scheme, const char *texts, const std::int32_t *lengths, std::int32_t count,
                  const char *mode, std::int32_t reading, std::int32_t *results, Asked asked)
{
    if (texts == nullptr || lengths == nullptr || results == nullptr || count < 0) {
        return negated(Refusal::missing_argument);
    }
    return prepared(scheme, mode, reading, [&](const Call &call) {
        detail::each_of_many(asked, call.scheme, call.options, texts, lengths, count, results);
        return count;
    });
}

// Like many(), but one width stands for all the lengths and each result is a single signed byte. A
// width of 0 is accepted; a negative one is refused before the cast to size_t could make it huge.
std::int32_t fixed(std::int32_t scheme, const char *texts, std::int32_t width, std::int32_t count, const char *mode,
                   std::int32_t reading, std::int8_t *results, Asked asked)
{
    if (texts == nullptr || results == nullptr || width < 0 || count < 0) {
        return negated(Refusal::missing_argument);
    }
    return prepared(scheme, mode, reading, [&](const Call &call) {
        detail::each_in_slots(asked, call.scheme, call.options, texts, static_cast<std::size_t>(width), count, results);
        return count;
    });
}

// The NULs stand between the texts, not after each one, and size counts them. "12", a NUL and
// "345" are size 6 and count 2; another NUL at the end would make that count wrong and the call
// refused.
std::int32_t joined(std::int32_t scheme, const char *texts, std::int32_t size, std::int32_t count, const char *mode,
                    std::int32_t reading, std::int8_t *results, Asked asked)
{
    if (texts == nullptr || results == nullptr || size < 0 || count < 0) {
        return negated(Refusal::missing_argument);
    }
    const auto end = static_cast<std::size_t>(size);
    // No texts means no separators to match, and count - 1 below would wrap round to the largest
    // size_t, so the test is left out for 0.
    if (count > 0) {
        // One pass, which the compiler vectorises, before anything is written.
        std::size_t nuls = 0;
        for (std::size_t at = 0; at < end; ++at) {
            nuls += texts[at] == '\0' ? 1U : 0U;
        }
        // One text needs no NUL, so size 0 with count 1 is a single empty text, and a lone NUL
        // with count 2 is two of them. A mismatch is refused before the scheme is looked at, so it
        // hides an unknown scheme or a bad reading.
        if (nuls != static_cast<std::size_t>(count) - 1) {
            return negated(Refusal::missing_argument);
        }
    }
    return prepared(scheme, mode, reading, [&](const Call &call) {
        detail::each_joined(asked, call.scheme, call.options, texts, end, count, results);
        return count;
    });
}

// A text the core writes for a scheme (compact, format) into the caller's
// buffer with its NUL, whole or not at all.
template <typename Write>
std::int32_t written(std::int32_t number, const char *text, std::int32_t length, char *out, std::int32_t out_size,
                     Write write)
{
    // The buffer is checked together with the text and ahead of the scheme, unlike in
    // kelvorn_complete, where the scheme and the reading come first.
    if (text == nullptr || length < 0 || out == nullptr || out_size < 0) {
        return negated(Refusal::missing_argument);
    }
    const Scheme scheme = Scheme::from_ordinal(number);
    if (!scheme) {
        return negated(Refusal::unknown_scheme);
    }
    // Room for the text; the NUL goes into the byte kept back after it.
    const std::span<char> room(out, out_size == 0 ? 0 : static_cast<std::size_t>(out_size) - 1);
    // With out_size 5 the core is offered 4 bytes, so a text that fits has at most size 4 and its
    // NUL lands on out[4], the last byte. An out_size of 0 still runs the core, so a fault in the
    // text is reported ahead of the missing room.
    const Completion done = write(scheme, bytes(text, length), room);
    if (!done) {
        return negated(done.refusal);
    }
    // Sizes 0 and 1 both give the core an empty room, but only size 1 has a byte for the NUL.
    // Without this test an empty result would write out[0] in a buffer of no bytes.
    if (out_size == 0) {
        return negated(Refusal::no_room);  // an empty text fits no room, but its NUL does not
    }
    out[done.size] = '\0';
    return static_cast<std::int32_t>(done.size);
}

}  // namespace

extern "C" {

int32_t KELVORN_EXT_CALL kelvorn_version(char *out, int32_t out_size) { return give(kelvorn::version, out, out_size); }

// Takes any result of the other calls, successes included, and always has a text for it. Its own
// failures, a null buffer or too little room, come back as negative reasons too.
int32_t KELVORN_EXT_CALL kelvorn_reason(int32_t result, char *out, int32_t out_size)
{
    if (result >= 0) {
        return give(describe(Refusal::none), out, out_size);
    }
    // Reasons are negative, so a number past the last one is smaller. This must stay ahead of the
    // negation below, which would overflow for the lowest int32_t.
    if (result < reason<last_refusal>) {
        return give("no reason has that number", out, out_size);
    }
    return give(describe(static_cast<Refusal>(-result)), out, out_size);
}

// Stricter than kelvorn_reason: a success or an unknown number has no name and is refused, with
// nothing written.
int32_t KELVORN_EXT_CALL kelvorn_reason_name(int32_t result, char *out, int32_t out_size)
{
    if (result >= 0 || result < reason<last_refusal>) {
        return negated(Refusal::missing_argument);
    }
    return give(name_of(static_cast<Refusal>(-result)), out, out_size);
}

// The name is taken by its length and needs no NUL.
int32_t KELVORN_EXT_CALL kelvorn_find(const char *name, int32_t length)
{
    if (name == nullptr || length < 0) {
        return negated(Refusal::missing_argument);
    }
    const Scheme scheme = find(bytes(name, length));
    // The ordinal is the number the other calls turn back into a scheme with Scheme::from_ordinal.
    return scheme ? scheme.ordinal() : negated(Refusal::unknown_scheme);
}

int32_t KELVORN_EXT_CALL kelvorn_scheme_count(void) { return static_cast<std::int32_t>(scheme_count); }

// The scheme is settled before the buffer is looked at, so an unknown scheme is reported even when
// out is null or too small.
int32_t KELVORN_EXT_CALL kelvorn_scheme_tag(int32_t scheme, char *out, int32_t out_size)
{
    const Scheme found = Scheme::from_ordinal(scheme);
    return found ? give(found.tag(), out, out_size) : negated(Refusal::unknown_scheme);
}

int32_t KELVORN_EXT_CALL kelvorn_scheme_description(int32_t scheme, char *out, int32_t out_size)
{
    const Scheme found = Scheme::from_ordinal(scheme);
    // info() is reached only for a scheme that was found; the order of the conditional matters.
    return found ? give(found.info().description, out, out_size) : negated(Refusal::unknown_scheme);
}

int32_t KELVORN_EXT_CALL kelvorn_scheme_kind(int32_t scheme)
{
    const Scheme found = Scheme::from_ordinal(scheme);
    return found ? static_cast<std::int32_t>(found.info().kind) : negated(Refusal::unknown_scheme);
}

int32_t KELVORN_EXT_CALL kelvorn_scheme_identifier(int32_t scheme)
{
    const Scheme found = Scheme::from_ordinal(scheme);
    return found ? static_cast<std::int32_t>(found.info().identifier) : negated(Refusal::unknown_scheme);
}

int32_t KELVORN_EXT_CALL kelvorn_kind_name(int32_t kind, char *out, int32_t out_size)
{
    // Tests the ends only, so the kinds must stay consecutive from KELVORN_DIGITS to
    // KELVORN_TWO_DIGITS for the cast below to name a real one.
    if (kind < KELVORN_DIGITS || kind > KELVORN_TWO_DIGITS) {
        return negated(Refusal::missing_argument);
    }
    return give(name_of(static_cast<Kind>(kind)), out, out_size);
}

int32_t KELVORN_EXT_CALL kelvorn_check(int32_t scheme, const char *data, int32_t length, const char *mode,
                                       int32_t reading, int32_t *position)
{
    return on_text(scheme, data, length, mode, reading, position, [&](const Call &call, std::string_view text) {
        const Check result = check(call.scheme, text, call.options);
        // Stored for good and bad results alike, whereas kelvorn_complete stores a position only
        // on refusal and otherwise leaves the 0 set by on_text().
        tell(position, result.position);
        return check_result(call.scheme, result);
    });
}

int32_t KELVORN_EXT_CALL kelvorn_complete(int32_t scheme, const char *data, int32_t length, const char *mode,
                                          int32_t reading, char *out, int32_t out_size, int32_t *position)
{
    return on_text(scheme, data, length, mode, reading, position, [&](const Call &call, std::string_view text) {
        // Tested inside the body, so a missing text, an unknown scheme or a bad reading is
        // reported before a missing buffer.
        if (out == nullptr || out_size < 0) {
            return negated(Refusal::missing_argument);
        }
        // Room for the code; the NUL goes into the byte kept back after it.
        const std::span<char> room(out, out_size == 0 ? 0 : static_cast<std::size_t>(out_size) - 1);
        const Completion completion = complete(call.scheme, text, room, call.options);
        // The position is passed on together with the reason, so the host can point at the place
        // in its own text.
        if (!completion) {
            tell(position, completion.position);
            return negated(completion.refusal);
        }
        out[completion.size] = '\0';
        return static_cast<std::int32_t>(completion.size);
    });
}

int32_t KELVORN_EXT_CALL kelvorn_verify(int32_t scheme, const char *code, int32_t length, const char *mode,
                                        int32_t reading, int32_t *position)
{
    return on_text(scheme, code, length, mode, reading, position, [&](const Call &call, std::string_view text) {
        const Verdict verdict = verify(call.scheme, text, call.options);
        tell(position, verdict.position);
        return verify_result(verdict);
    });
}

// Runs the check or the verification again and puts the outcome into words. Only what the core
// finds is explained: a null text, an unknown scheme or a bad reading returns its negative reason
// and writes nothing.
int32_t KELVORN_EXT_CALL kelvorn_explain(int32_t scheme, const char *text, int32_t length, const char *mode,
                                         int32_t reading, int32_t is_code, char *out, int32_t out_size)
{
    return on_text(scheme, text, length, mode, reading, nullptr, [&](const Call &call, std::string_view given) {
        // Any value but 0 means the text already carries its check characters and is to be
        // verified; 0 means it is bare data.
        if (is_code != 0) {
            const Verdict verdict = verify(call.scheme, given, call.options);
            // Nothing to explain gives an empty text: the result is 0 and out holds just a NUL,
            // which still needs out_size 1. In the other branch the explanation is a temporary
            // that lasts until give() has copied it, so its view should not be stored for later.
            return verdict ? give({}, out, out_size)
                           : give(explain(call.scheme, given, verdict, call.options).view(), out, out_size);
        }
        const Check result = check(call.scheme, given, call.options);
        return result ? give({}, out, out_size)
                      : give(explain(call.scheme, given, result, call.options).view(), out, out_size);
    });
}

// The short form for hosts that need neither a mode nor a position: null stands for both, and the
// checks are those of kelvorn_check.
int32_t KELVORN_EXT_CALL kelvorn_check_strict(int32_t scheme, const char *data, int32_t length)
{
    return kelvorn_check(scheme, data, length, nullptr, KELVORN_STRICT, nullptr);
}

int32_t KELVORN_EXT_CALL kelvorn_verify_strict(int32_t scheme, const char *code, int32_t length)
{
    return kelvorn_verify(scheme, code, length, nullptr, KELVORN_STRICT, nullptr);
}

// Takes no mode and no reading, so it goes through written() and not on_text().
int32_t KELVORN_EXT_CALL kelvorn_compact(int32_t scheme, const char *text, int32_t length, char *out, int32_t out_size)
{
    return written(scheme, text, length, out, out_size, [](Scheme found, std::string_view data, std::span<char> room) {
        return compact(found, data, room);
    });
}

int32_t KELVORN_EXT_CALL kelvorn_format(int32_t scheme, const char *text, int32_t length, char *out, int32_t out_size)
{
    return written(scheme, text, length, out, out_size,
                   [](Scheme found, std::string_view data, std::span<char> room) { return format(found, data, room); });
}

// Results are int32_t here and int8_t in the fixed and joined calls, so a host cannot share one
// results array type among them.
int32_t KELVORN_EXT_CALL kelvorn_check_many(int32_t scheme, const char *texts, const int32_t *lengths, int32_t count,
                                            const char *mode, int32_t reading, int32_t *results)
{
    return many(scheme, texts, lengths, count, mode, reading, results, Asked::check);
}

int32_t KELVORN_EXT_CALL kelvorn_verify_many(int32_t scheme, const char *texts, const int32_t *lengths, int32_t count,
                                             const char *mode, int32_t reading, int32_t *results)
{
    return many(scheme, texts, lengths, count, mode, reading, results, Asked::verify);
}

int32_t KELVORN_EXT_CALL kelvorn_check_fixed(int32_t scheme, const char *texts, int32_t width, int32_t count,
                                             const char *mode, int32_t reading, int8_t *results)
{
    return fixed(scheme, texts, width, count, mode, reading, results, Asked::check);
}

int32_t KELVORN_EXT_CALL kelvorn_verify_fixed(int32_t scheme, const char *texts, int32_t width, int32_t count,
                                              const char *mode, int32_t reading, int8_t *results)
{
    return fixed(scheme, texts, width, count, mode, reading, results, Asked::verify);
}

int32_t KELVORN_EXT_CALL kelvorn_check_joined(int32_t scheme, const char *texts, int32_t size, int32_t count,
                                              const char *mode, int32_t reading, int8_t *results)
{
    return joined(scheme, texts, size, count, mode, reading, results, Asked::check);
}

int32_t KELVORN_EXT_CALL kelvorn_verify_joined(int32_t scheme, const char *texts, int32_t size, int32_t count,
                                               const char *mode, int32_t reading, int8_t *results)
{
    return joined(scheme, texts, size, count, mode, reading, results, Asked::verify);
}

int32_t KELVORN_EXT_CALL kelvorn_error_class_name(int32_t error_class, char *out, int32_t out_size)
{
    // KELVORN_ERROR_CLASSES is held equal to the core's count at compile time, so the bound
    // follows the enumeration.
    if (error_class < 0 || error_class >= KELVORN_ERROR_CLASSES) {
        return negated(Refusal::missing_argument);
    }
    return give(name_of(static_cast<ErrorClass>(error_class)), out, out_size);
}

// Fills results with the sample count, then three numbers for each error class: detected,
// by_format and cases. results_size counts elements, not bytes. On any refusal the array is left
// as it was.
int32_t KELVORN_EXT_CALL kelvorn_profile(int32_t scheme, int32_t length, int32_t *results, int32_t results_size)
{
    if (results == nullptr || length < 0 || results_size < 0) {
        return negated(Refusal::missing_argument);
    }
    const Scheme found = Scheme::from_ordinal(scheme);
    if (!found) {
        return negated(Refusal::unknown_scheme);
    }
    // Asked before the profile is worked out, so a short array costs no work. A longer one is
    // accepted and its tail left alone.
    if (results_size < KELVORN_PROFILE_SIZE) {
        return negated(Refusal::no_room);
    }
    // The qualification is needed: the variable being declared is already in scope here and would
    // hide the function of the same name.
    const Profile profile = kelvorn::profile(found, static_cast<std::size_t>(length));
    if (!profile) {
        return negated(profile.refusal);
    }
    // Every count fits: at most 48 positions, 48 characters each, and the
    // profile's samples.
    results[0] = static_cast<std::int32_t>(profile.samples);
    // Class k takes entries 1 + 3k to 3 + 3k: class 0 fills 1 to 3, class 1 fills 4 to 6. The last
    // index is 3 * error_class_count, so KELVORN_PROFILE_SIZE has to be at least one more than
    // that and must grow with the classes.
    for (std::size_t k = 0; k < error_class_count; ++k) {
        const Tally &tally = profile.tallies[k];
        results[1 + 3 * k] = static_cast<std::int32_t>(tally.detected);
        results[2 + 3 * k] = static_cast<std::int32_t>(tally.by_format);
        results[3 + 3 * k] = static_cast<std::int32_t>(tally.cases);
    }
    // The length comes from the profile itself, not from the argument, so a host should read it
    // back and not assume the two are equal.
    return static_cast<std::int32_t>(profile.length);
}

}  // extern "C"
