// Whether a file the tool reads is the one its output goes to.
#pragma once

#include <cstdio>

namespace kelvorn::tool {

// True when `in` is the regular file that standard output writes: reading it
// would read the tool's own output, without end, as cat knows.
[[nodiscard]] bool is_standard_output(std::FILE *in);

}  // namespace kelvorn::tool
