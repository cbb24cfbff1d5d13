// Memory that ends right before an inaccessible page, so that a read or write
// one byte too far faults instead of passing unnoticed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvorn::test {

class GuardedBytes {
public:
    // `bytes` placed so that their last byte is the last accessible one.
    explicit GuardedBytes(std::string_view bytes);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes &) = delete;
    GuardedBytes &operator=(const GuardedBytes &) = delete;

    char *data() { return data_; }

private:
    char *region_;
    std::size_t region_size_;
    char *data_;
};

// A NUL-terminated text whose NUL is the last accessible byte.
class GuardedText : public GuardedBytes {
public:
    explicit GuardedText(std::string_view text);
    const char *c_str() { return data(); }

private:
    static std::string with_nul(std::string_view text);
};

}  // namespace kelvorn::test
