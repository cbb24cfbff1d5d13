// Stream: which form it is, and that form's state in the stream's own block
// of bytes, each form compiled here once.

#include <kelvorn/kelvorn.hpp>

#include <new>
#include <type_traits>

namespace kelvorn {

namespace {

// A Stream that can only refuse: an unknown scheme, or a reading that is
// none of Reading's.
class Refused {
public:
    explicit Refused(Refusal refusal) noexcept : refusal_(refusal) {}
    void feed(std::string_view piece) noexcept { fed_ += piece.size(); }
    [[nodiscard]] Check check() const noexcept { return {.refusal = refusal_}; }
    [[nodiscard]] Verdict verify() const noexcept { return {.refusal = refusal_}; }
    [[nodiscard]] std::uint64_t bytes_fed() const noexcept { return fed_; }

private:
    Refusal refusal_;
    std::uint64_t fed_ = 0;
};

// A Stream as the export: keeps what the export would read of the text (up
// to its first NUL, and no more than the limit needs) and answers through
// the export's own code at the end.
class AsExport {
public:
    AsExport(std::size_t index, std::string_view mode) noexcept : index_(index), mode_(detail::export_mode(mode)) {}

    void feed(std::string_view piece) noexcept
    {
        fed_ += piece.size();
        if (ended_) {
            return;
        }
        const detail::ExportText more = detail::export_text(piece, detail::export_keeps - kept_.size);
        std::copy_n(more.bytes.begin(), more.size, kept_.bytes.begin() + static_cast<std::ptrdiff_t>(kept_.size));
        kept_.size += more.size;
        ended_ = more.size < piece.size();
    }

    [[nodiscard]] Check check() const noexcept { return detail::export_check(index_, kept(), mode_.data()); }
    [[nodiscard]] Verdict verify() const noexcept { return detail::export_verify(index_, kept(), mode_.data()); }
    [[nodiscard]] std::uint64_t bytes_fed() const noexcept { return fed_; }

private:
    [[nodiscard]] std::string_view kept() const noexcept { return {kept_.bytes.data(), kept_.size}; }

    std::size_t index_;
    std::array<char, 4> mode_;
    detail::ExportText kept_;
    bool ended_ = false;  // a NUL, or all the export can read, was seen
    std::uint64_t fed_ = 0;
};

}  // namespace

namespace {

// Stream::form_: the forms above, then each registry entry's incremental form.
constexpr std::uint32_t refused_form = 0;
constexpr std::uint32_t as_export_form = 1;
constexpr std::uint32_t first_entry_form = 2;

// A form lives in the stream's bytes and is copied with them.
template <typename Form>
constexpr bool held_in_state = sizeof(Form) <= Stream::state_size && alignof(Form) <= alignof(std::uint64_t) &&
                               std::is_trivially_copyable_v<Form> &&std::is_trivially_destructible_v<Form>;

template <typename Form, typename... Arguments>
void make(unsigned char *state, Arguments &&...arguments) noexcept
{
    static_assert(held_in_state<Form>, "a stream's form does not fit Stream::state_size, or is not copied as bytes");
    ::new (static_cast<void *>(state)) Form(std::forward<Arguments>(arguments)...);
}

// `visit` on the form that `state` holds: State is unsigned char or const
// unsigned char, and the form as constant as it.
template <typename State, typename Visit>
decltype(auto) on_form(std::uint32_t form, State *state, Visit visit) noexcept
{
    const auto as = [state]<typename Form>(std::type_identity<Form> /*form*/) -> auto &
    {
        using Held = std::conditional_t<std::is_const_v<State>, const Form, Form>;
        return *std::launder(reinterpret_cast<Held *>(state));
    };
    if (form == refused_form) {
        return visit(as(std::type_identity<Refused>{}));
    }
    if (form == as_export_form) {
        return visit(as(std::type_identity<AsExport>{}));
    }
    return detail::with_entry(form - first_entry_form, [&](const auto &entry) {
        using E = typename std::remove_cvref_t<decltype(entry)>::Engine;
        return visit(as(std::type_identity<typename detail::FormOf<E>::type>{}));
    });
}

}  // namespace

Stream::Stream(Scheme scheme, Options options, Fed fed) noexcept
{
    if (!scheme || options.reading > last_reading) {
        form_ = refused_form;
        make<Refused>(state_.data(), scheme ? Refusal::bad_reading : Refusal::unknown_scheme);
        return;
    }
    if (options.reading == Reading::as_export && scheme.info().exported()) {
        form_ = as_export_form;
        make<AsExport>(state_.data(), scheme.index(), options.mode);
        return;
    }
    const detail::Settled settled = detail::settle(scheme.info().kind, scheme.info().exported(), options);
    form_ = first_entry_form + static_cast<std::uint32_t>(scheme.index());
    detail::with_entry(scheme.index(), [&](const auto &entry) {
        using E = typename std::remove_cvref_t<decltype(entry)>::Engine;
        make<typename detail::FormOf<E>::type>(state_.data(), entry, settled, options.reading, fed);
    });
}

void Stream::feed(std::string_view piece) noexcept
{
    on_form(form_, state_.data(), [piece](auto &form) { form.feed(piece); });
}

Check Stream::check() const noexcept
{
    return on_form(form_, state_.data(), [](const auto &form) { return form.check(); });
}

Verdict Stream::verify() const noexcept
{
    return on_form(form_, state_.data(), [](const auto &form) { return form.verify(); });
}

std::uint64_t Stream::bytes_fed() const noexcept
{
    return on_form(form_, state_.data(), [](const auto &form) { return form.bytes_fed(); });
}

}  // namespace kelvorn
