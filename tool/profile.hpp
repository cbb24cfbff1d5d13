// kelvorn --profile: the errors each scheme detects, as a table or CSV.
#pragma once

#include <string>

#include "command.hpp"

namespace kelvorn::tool {

// The report a command asks for; false, with `problem` set, when the
// scheme has no data of the length asked for.
[[nodiscard]] bool profile_report(const Command &command, std::string &report, std::string &problem);

}  // namespace kelvorn::tool
