// How a profile is counted: the alphabets of each position, the errors of
// each class, and the counter that verifies every changed code.
#pragma once

#include <kelvorn/profile.hpp>

namespace kelvorn::detail::profiling {

inline constexpr std::size_t longest_code = longest_profile + 2;

// The characters a position takes, in the order of their bytes.
struct Alphabet {
    std::array<char, 48> chars{};
    std::size_t size = 0;

    [[nodiscard]] constexpr bool has(char c) const noexcept
    {
        for (std::size_t i = 0; i < size; ++i) {
            if (chars[i] == c) {
                return true;
            }
        }
        return false;
    }

    constexpr void add(char c) noexcept
    {
        if (size < chars.size() && !has(c)) {
            chars[size++] = c;
        }
    }
};

// What a profile needs of a scheme beyond its catalogue entry.
struct Facts {
    std::size_t typical = 0;
    bool position_only = false;
};

template <typename E>
constexpr bool position_only_of(const E &engine) noexcept
{
    if constexpr (IdentifierEngine<E> && requires { engine.first; }) {
        return position_only_of(engine.first) && position_only_of(engine.second);
    } else if constexpr (IdentifierEngine<E>) {
        return position_only_of(engine.algorithm) && !engine.digit_first_means_digits;
    } else if constexpr (requires { engine.position_only(); }) {
        return engine.position_only();
    } else if constexpr (requires { E::position_only; }) {
        return E::position_only;
    } else {
        return false;
    }
}

constexpr Facts facts_of(Scheme scheme) noexcept
{
    return with_entry(scheme.index(), [](const auto &entry) {
        return Facts{entry.typical_length != 0 ? entry.typical_length : entry.example.data.size(),
                     position_only_of(entry.engine)};
    });
}

// The characters that may stand for an algorithm's check.
template <typename E>
constexpr Alphabet check_alphabet(const E &engine) noexcept
{
    Alphabet alphabet;
    if constexpr (E::kind == Kind::characters) {
        for (const char c : engine.check_characters) {
            alphabet.add(c);
        }
    } else {
        for (char c = '0'; c <= '9'; ++c) {
            alphabet.add(c);
        }
    }
    return alphabet;
}

// The characters of an algorithm's data: every byte it gives a value,
// letters in upper case only (a lower-case one is read as the same).
template <typename E>
constexpr Alphabet data_alphabet(const E &engine) noexcept
{
    Alphabet alphabet;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const bool lower = byte >= 'a' && byte <= 'z';
        const bool digit_only = engine.digit_data && !is_digit(static_cast<unsigned char>(byte));
        if (!lower && !digit_only && engine.value_of(byte) != no_value) {
            alphabet.add(static_cast<char>(byte));
        }
    }
    return alphabet;
}

inline constexpr std::string_view identifier_characters = "#*0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The characters each position of a code of `size` characters takes.
using Alphabets = std::array<Alphabet, longest_code>;

template <typename I>
constexpr void identifier_alphabets(const I &identifier, std::size_t size, std::size_t at, std::size_t width,
                                    Alphabets &alphabets) noexcept
{
    const Alphabet check = check_alphabet(identifier.algorithm);
    for (std::size_t k = 0; k < size; ++k) {
        if (k >= at && k < at + width) {
            alphabets[k] = check;
            continue;
        }
        for (const char c : identifier_characters) {
            if (takes(identifier.takes_at(k), static_cast<unsigned char>(c))) {
                alphabets[k].add(c);
            }
        }
    }
}

constexpr Alphabets alphabets_of(Scheme scheme, std::size_t size, std::size_t at, std::size_t width) noexcept
{
    Alphabets alphabets{};
    with_entry(scheme.index(), [&](const auto &entry) {
        using E = typename std::remove_cvref_t<decltype(entry)>::Engine;
        if constexpr (IdentifierEngine<E> && requires { entry.engine.first; }) {
            if (entry.engine.second.length_fits(size)) {
                identifier_alphabets(entry.engine.second, size, at, width, alphabets);
            } else {
                identifier_alphabets(entry.engine.first, size, at, width, alphabets);
            }
        } else if constexpr (IdentifierEngine<E>) {
            identifier_alphabets(entry.engine, size, at, width, alphabets);
        } else {
            const Alphabet data = data_alphabet(entry.engine);
            const Alphabet check = check_alphabet(entry.engine);
            for (std::size_t k = 0; k < size; ++k) {
                alphabets[k] = k >= at && k < at + width ? check : data;
            }
        }
    });
    return alphabets;
}

// splitmix64: the one generator of the random data, with one seed.
struct Generator {
    std::uint64_t state = 0x6b656c766f726e;

    constexpr std::uint64_t next() noexcept
    {
        state += 0x9e3779b97f4a7c15;
        std::uint64_t z = state;
        z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27U)) * 0x94d049bb133111eb;
        return z ^ (z >> 31U);
    }

    // Below `bound`, from the high half: a 32-bit remainder, as a 64-bit
    // one would be a library call on i686.
    constexpr std::size_t below(std::size_t bound) noexcept
    {
        return static_cast<std::uint32_t>(next() >> 32U) % static_cast<std::uint32_t>(bound);
    }
};

using Text = std::array<char, longest_code>;

// The two positions an error touches (the same for a single one).
constexpr std::size_t span_of(ErrorClass error) noexcept
{
    switch (error) {
    case ErrorClass::single:
        return 0;
    case ErrorClass::jump:
    case ErrorClass::jump_twin:
        return 2;
    case ErrorClass::adjacent:
    case ErrorClass::twin:
    case ErrorClass::phonetic:
        break;
    }
    return 1;
}

constexpr bool is_two_to_nine(char c) noexcept { return c >= '2' && c <= '9'; }

// Whether the characters `a` at one position and `b` at the other make a
// case of the class (a single error: any `a`).
constexpr bool applies(ErrorClass error, char a, char b) noexcept
{
    switch (error) {
    case ErrorClass::single:
        return true;
    case ErrorClass::adjacent:
    case ErrorClass::jump:
        return a != b;
    case ErrorClass::twin:
    case ErrorClass::jump_twin:
        return a == b;
    case ErrorClass::phonetic:
        return (a == '1' && is_two_to_nine(b)) || (is_two_to_nine(a) && b == '0');
    }
    return false;
}

// Counts the errors of one scheme at one length of data.
class Counter {
public:
    Counter(Scheme scheme, std::size_t length, Options options) noexcept
        : scheme_(scheme), options_(options), length_(length), width_(scheme.info().check_width),
          size_(length + width_), at_(check_index(scheme.info().place, size_, width_)),
          alphabets_(alphabets_of(scheme, size_, at_, width_))
    {
    }

    [[nodiscard]] const std::array<Tally, error_class_count> &tallies() const noexcept { return tallies_; }

    // The complete code of `data` into code_; false when refused.
    bool complete_code(const Text &data) noexcept
    {
        return static_cast<bool>(complete(scheme_, {data.data(), length_}, {code_.data(), code_.size()}, options_));
    }

    // Every error of every class in code_, as it stands.
    void count_all() noexcept
    {
        for (const ErrorClass error : error_classes) {
            for (std::size_t i = 0; i + span_of(error) < size_; ++i) {
                count_at(error, i);
            }
        }
    }

    // Every error of every class at every position, each over every pair of
    // characters the positions take, around the datum `base`.
    void count_exactly(const Text &base) noexcept
    {
        for (const ErrorClass error : error_classes) {
            const std::size_t span = span_of(error);
            for (std::size_t i = 0; i + span < size_; ++i) {
                const Alphabet &first = alphabets_[i];
                const Alphabet &second = alphabets_[i + span];
                for (std::size_t x = 0; x < first.size; ++x) {
                    for (std::size_t y = 0; y < (span == 0 ? 1 : second.size); ++y) {
                        const char a = first.chars[x];
                        const char b = span == 0 ? a : second.chars[y];
                        if (applies(error, a, b) && make_code(base, i, a, i + span, b)) {
                            count_at(error, i);
                        }
                    }
                }
            }
        }
    }

    // Random data from the generator: each character in turn drawn from
    // those its position takes, and kept where the scheme accepts it.
    bool random_code(Generator &generator, Text &data) noexcept
    {
        for (std::size_t d = 0; d < length_; ++d) {
            const Alphabet &alphabet = alphabets_[code_index(d)];
            const char before = data[d];
            data[d] = alphabet.chars[generator.below(alphabet.size)];
            if (!check(scheme_, {data.data(), length_}, options_)) {
                data[d] = before;
            }
        }
        return complete_code(data);
    }

private:
    [[nodiscard]] bool in_check(std::size_t k) const noexcept { return k >= at_ && k < at_ + width_; }
    [[nodiscard]] std::size_t code_index(std::size_t d) const noexcept { return d < at_ ? d : d + width_; }
    [[nodiscard]] std::size_t data_index(std::size_t k) const noexcept { return k < at_ ? k : k - width_; }

    // A valid code with `a` at code index `i` and `b` at `j`, into code_,
    // from `base`. Where one is in the check, other data is changed until
    // the check comes to it: one character, then two; false when none does,
    // or the scheme refuses the data.
    bool make_code(const Text &base, std::size_t i, char a, std::size_t j, char b) noexcept
    {
        Text data = base;
        if (!in_check(i)) {
            data[data_index(i)] = a;
        }
        if (!in_check(j)) {
            data[data_index(j)] = b;
        }
        const auto holds = [&] { return code_[i] == a && code_[j] == b; };
        if (!complete_code(data)) {
            return false;
        }
        if (holds()) {
            return true;
        }
        if (!in_check(i) && !in_check(j)) {
            return false;
        }
        // The data's positions other than the two, from the first.
        std::array<std::size_t, longest_profile> free{};
        std::size_t free_count = 0;
        for (std::size_t d = 0; d < length_; ++d) {
            if (code_index(d) != i && code_index(d) != j) {
                free[free_count++] = d;
            }
        }
        for (std::size_t f = 0; f < free_count; ++f) {
            const std::size_t d = free[f];
            const Alphabet &alphabet = alphabets_[code_index(d)];
            const char before = data[d];
            for (std::size_t x = 0; x < alphabet.size; ++x) {
                data[d] = alphabet.chars[x];
                if (complete_code(data) && holds()) {
                    return true;
                }
            }
            data[d] = before;
        }
        constexpr std::size_t paired = 3;
        for (std::size_t f = 0; f < free_count && f < paired; ++f) {
            for (std::size_t g = f + 1; g < free_count && g < paired; ++g) {
                const std::size_t d = free[f];
                const std::size_t e = free[g];
                const Alphabet &first = alphabets_[code_index(d)];
                const Alphabet &second = alphabets_[code_index(e)];
                for (std::size_t x = 0; x < first.size; ++x) {
                    for (std::size_t y = 0; y < second.size; ++y) {
                        data[d] = first.chars[x];
                        data[e] = second.chars[y];
                        if (complete_code(data) && holds()) {
                            return true;
                        }
                    }
                }
                data[d] = base[d];
                data[e] = base[e];
            }
        }
        return false;
    }

    // The changed code, judged by verify().
    void judge(ErrorClass error) noexcept
    {
        Tally &tally = tallies_[static_cast<std::size_t>(error)];
        const Verdict verdict = verify(scheme_, {code_.data(), size_}, options_);
        ++tally.cases;
        if (verdict.refusal != Refusal::none) {
            ++tally.detected;
            ++tally.by_format;
        } else if (!verdict.valid) {
            ++tally.detected;
        }
    }

    // The errors of a class at code index `i` of code_, as it stands; code_
    // is left as it was.
    void count_at(ErrorClass error, std::size_t i) noexcept
    {
        const std::size_t j = i + span_of(error);
        const char a = code_[i];
        const char b = code_[j];
        const Alphabet &first = alphabets_[i];
        const Alphabet &second = alphabets_[j];
        const auto changed = [&](char to_a, char to_b) {
            if (first.has(to_a) && second.has(to_b)) {
                code_[i] = to_a;
                code_[j] = to_b;
                judge(error);
                code_[i] = a;
                code_[j] = b;
            }
        };
        if (!applies(error, a, b)) {
            return;
        }
        switch (error) {
        case ErrorClass::single:
        case ErrorClass::twin:
        case ErrorClass::jump_twin:
            for (std::size_t x = 0; x < first.size; ++x) {
                if (first.chars[x] != a) {
                    changed(first.chars[x], first.chars[x]);
                }
            }
            break;
        case ErrorClass::adjacent:
        case ErrorClass::jump:
            changed(b, a);
            break;
        case ErrorClass::phonetic:
            if (a == '1') {
                changed(b, '0');
            } else {
                changed('1', a);
            }
            break;
        }
    }

    Scheme scheme_;
    Options options_;
    std::size_t length_;
    std::size_t width_;
    std::size_t size_;
    std::size_t at_;
    Alphabets alphabets_;
    Text code_{};
    std::array<Tally, error_class_count> tallies_{};
};

// The options a profile reads a scheme with: the remainder, "dr", for the
// schemes that take a mode.
constexpr Options options_of(Scheme scheme) noexcept
{
    // Views of fixed sizes: a pointer chosen at run time would be measured
    // by strlen, which kelvorn_ext.dll has not got.
    constexpr std::string_view remainder("dr", 2);
    return {scheme.info().kind == Kind::digits_with_mode ? remainder : std::string_view(), Reading::strict};
}

// The datum a profile starts from: the example's data, repeated to the
// length. A refusal of the scheme's when it has no data that long.
struct Base {
    Refusal refusal = Refusal::none;
    Text data{};
};

inline Base base_of(Scheme scheme, std::size_t length) noexcept
{
    Base base;
    const std::string_view example = scheme.info().example.data;
    for (std::size_t d = 0; d < length; ++d) {
        base.data[d] = example[d % example.size()];
    }
    base.refusal = check(scheme, {base.data.data(), length}, options_of(scheme)).refusal;
    return base;
}

// An exact count around a datum of one's choosing: the same as around any
// other where the engine is right to say that only positions count.
inline std::array<Tally, error_class_count> count_exactly(Scheme scheme, const Text &base, std::size_t length) noexcept
{
    Counter counter(scheme, length, options_of(scheme));
    counter.count_exactly(base);
    return counter.tallies();
}

}  // namespace kelvorn::detail::profiling
