// Lines of a stream: whole when a line fits the reader's buffer, which is
// nearly always, and otherwise in pieces as they arrive, so that memory stays
// bounded whatever the length of a line.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kelvorn::tool {

// What LineReader::next found.
enum class Line : std::uint8_t {
    none,   // the input has ended, or a read failed (see error())
    whole,  // a line, in the view given
    long_,  // a line longer than the buffer, handed on in pieces
};

// How a line ended. The CR of a CRLF is not in the line, nor is a CR that
// ends the input, but a field in quotes keeps them as they came.
enum class LineEnd : std::uint8_t {
    lf,
    crlf,
    cr,    // a CR, then the end of the input: a CRLF cut short
    none,  // the end of the input, with no line end before it
};

// The bytes of a line end as the input had them.
constexpr std::string_view text_of(LineEnd end)
{
    switch (end) {
    case LineEnd::lf:
        return "\n";
    case LineEnd::crlf:
        return "\r\n";
    case LineEnd::cr:
        return "\r";
    case LineEnd::none:
        break;
    }
    return {};
}

// A stream read in blocks and split at LF. A CR before the LF is dropped, so
// files with Windows line ends read the same, and so is a CR that ends the
// input: a CRLF line end cut short. Any other byte, NUL included, belongs to
// its line. A UTF-8 byte-order mark at the start of the stream is skipped.
//
// The stream is read with the system's read, which gives what is there: a
// pipe or a terminal hands on each line as it comes, where fread would wait
// for a whole block. A read that came back short may have drained the
// input, so the next one may wait: `before_wait` is called before it, for
// the caller to write out what it has.
class LineReader {
public:
    static constexpr std::size_t buffer_size = std::size_t{1} << 16;

    explicit LineReader(std::FILE *in, std::function<void()> before_wait = {})
        : in_(descriptor(in)), before_wait_(std::move(before_wait)), block_(buffer_size)
    {
    }

    // Reads the next line. One that fits the buffer comes whole in `line`,
    // valid until the next call. A longer one goes to `take` in pieces, in
    // order, each valid until the next call of `take` or of `next`. Bytes of
    // a line cut short by a failed read go to `take` before Line::none.
    template <typename Take>
    Line next(std::string_view &line, Take &&take)
    {
        for (;;) {
            if (const auto *lf = static_cast<const char *>(std::memchr(at(scan_), '\n', end_ - scan_))) {
                line = without_cr(at(begin_), lf, LineEnd::lf);
                begin_ = scan_ = static_cast<std::size_t>(lf - block_.data()) + 1;
                return Line::whole;
            }
            scan_ = end_;
            if (ended_) {
                if (begin_ == end_) {
                    return Line::none;
                }
                line = without_cr(at(begin_), at(end_), LineEnd::none);
                begin_ = scan_ = end_;
                return Line::whole;
            }
            if (begin_ == 0 && end_ == block_.size()) {
                return pieces(take);
            }
            if (end_ == block_.size()) {
                // What is left of the line moves to the front, and more is
                // read after it.
                std::memmove(block_.data(), at(begin_), end_ - begin_);
                end_ -= begin_;
                scan_ = end_;
                begin_ = 0;
            }
            if (!fill(end_)) {
                if (end_ > begin_) {
                    take(std::string_view(at(begin_), end_ - begin_));
                }
                return Line::none;
            }
        }
    }

    // How the line that next returned last ended.
    [[nodiscard]] LineEnd end() const { return ending_; }

    // The system's error number of a failed read; 0 when none failed.
    [[nodiscard]] int error() const { return error_; }

private:
    static int descriptor(std::FILE *in)
    {
#ifdef _WIN32
        return _fileno(in);
#else
        return fileno(in);
#endif
    }

    [[nodiscard]] const char *at(std::size_t index) const { return block_.data() + index; }

    // The line from `start` to `stop`, where it ends with `end`, or with a
    // CR and then that.
    std::string_view without_cr(const char *start, const char *stop, LineEnd end)
    {
        ending_ = end;
        if (stop != start && stop[-1] == '\r') {
            --stop;
            ending_ = end == LineEnd::lf ? LineEnd::crlf : LineEnd::cr;
        }
        return {start, static_cast<std::size_t>(stop - start)};
    }

    // Reads into the buffer from `from` on, as much as the input has, up to
    // the buffer's end; at the end of the input, `ended_`. False when a read
    // failed.
    bool fill(std::size_t from)
    {
        if (drained_ && before_wait_) {
            before_wait_();
        }
        const std::size_t room = block_.size() - from;
        long got = 0;
        do {
#ifdef _WIN32
            got = _read(in_, block_.data() + from, static_cast<unsigned>(room));
#else
            got = static_cast<long>(::read(in_, block_.data() + from, room));
#endif
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            error_ = errno;
            ended_ = true;
            end_ = from;
            return false;
        }
        end_ = from + static_cast<std::size_t>(got);
        ended_ = got == 0;
        drained_ = static_cast<std::size_t>(got) < room;
        if (!started_) {
            // A mark cut short by a read is finished by the next one.
            constexpr std::string_view bom = "\xEF\xBB\xBF";
            const std::string_view so_far(block_.data(), end_);
            if (so_far.starts_with(bom)) {
                begin_ = scan_ = bom.size();
                started_ = true;
            } else if (ended_ || !bom.starts_with(so_far)) {
                started_ = true;
            }
        }
        return true;
    }

    // The rest of a line that fills the buffer: the buffer first, then
    // block after block, up to its LF or the end of the input.
    template <typename Take>
    Line pieces(Take &take)
    {
        bool cr_pending = false;  // a CR at the end of a block: a line end only if LF or the end follows
        for (;;) {
            if (begin_ == end_) {
                begin_ = 0;
                if (ended_ || !fill(0) || end_ == 0) {
                    begin_ = scan_ = end_ = 0;
                    ending_ = cr_pending ? LineEnd::cr : LineEnd::none;
                    return error_ != 0 ? Line::none : Line::long_;
                }
            }
            const char *start = at(begin_);
            const auto *lf = static_cast<const char *>(std::memchr(start, '\n', end_ - begin_));
            const char *stop = lf != nullptr ? lf : at(end_);
            auto size = static_cast<std::size_t>(stop - start);
            if (size > 0 && cr_pending) {
                take(std::string_view("\r", 1));  // the CR was inside the line
                cr_pending = false;
            }
            if (size > 0 && start[size - 1] == '\r') {
                --size;  // held back until what follows it is known
                cr_pending = true;
            }
            if (size > 0) {
                take(std::string_view(start, size));
            }
            if (lf == nullptr) {
                begin_ = end_;
                continue;
            }
            begin_ = scan_ = static_cast<std::size_t>(lf - block_.data()) + 1;
            ending_ = cr_pending ? LineEnd::crlf : LineEnd::lf;
            return Line::long_;
        }
    }

    int in_;  // the stream's descriptor
    std::function<void()> before_wait_;
    std::vector<char> block_;
    std::size_t begin_ = 0;  // where the next line starts
    std::size_t scan_ = 0;   // up to here, no LF
    std::size_t end_ = 0;    // bytes in the buffer
    bool started_ = false;
    bool ended_ = false;
    bool drained_ = false;  // the last read gave less than it asked for
    LineEnd ending_ = LineEnd::none;
    int error_ = 0;
};

}  // namespace kelvorn::tool
