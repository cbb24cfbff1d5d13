// Lines of a stream, handed on in pieces as they arrive, so that memory
// stays bounded whatever the length of a line.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace kelvorn::tool {

// A stream read in blocks and split at LF. A CR before the LF is dropped, so
// files with Windows line ends read the same, and so is a CR that ends the
// input: a CRLF line end cut short. Any other byte, NUL included, belongs to
// its line.
class LineReader {
public:
    explicit LineReader(std::FILE *in) : in_(in), block_(std::size_t{1} << 16) {}

    // Reads the next line, calling `take` with its bytes in order, in one
    // piece or more (none for an empty line). A piece stays valid until the
    // next call of `take` or of `next`. False when the input has ended or a
    // read failed (see error()).
    template <typename Take>
    bool next(Take &&take)
    {
        bool any = false;
        bool cr_pending = false;  // a CR at the end of a block: a line end only if LF or the end follows
        for (;;) {
            if (begin_ == end_) {
                begin_ = 0;
                end_ = std::fread(block_.data(), 1, block_.size(), in_);
                if (end_ == 0) {
                    if (std::ferror(in_) != 0) {
                        error_ = errno;
                        return false;
                    }
                    return any;
                }
            }
            any = true;
            const char *start = block_.data() + begin_;
            const auto *lf = static_cast<const char *>(std::memchr(start, '\n', end_ - begin_));
            const char *stop = lf != nullptr ? lf : block_.data() + end_;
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
            begin_ += static_cast<std::size_t>(lf - start) + 1;
            return true;
        }
    }

    // The system's error number of a failed read; 0 when none failed.
    [[nodiscard]] int error() const { return error_; }

private:
    std::FILE *in_;
    std::vector<char> block_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    int error_ = 0;
};

}  // namespace kelvorn::tool
