#include "profile.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include <kelvorn/profile.hpp>

namespace kelvorn::tool {
namespace {

// A share in percent, cut (not rounded) to two decimals, so that 100.00
// means every case was detected.
std::string percent(const Tally &tally)
{
    if (tally.cases == 0) {
        return "-";
    }
    const std::uint64_t hundredths = tally.detected * 10000 / tally.cases;
    std::array<char, 32> text{};
    const int size =
        std::snprintf(text.data(), text.size(), "%llu.%02llu", static_cast<unsigned long long>(hundredths / 100),
                      static_cast<unsigned long long>(hundredths % 100));
    return {text.data(), static_cast<std::size_t>(size)};
}

// A share as a fraction with six decimals, for a spreadsheet.
std::string fraction(const Tally &tally)
{
    if (tally.cases == 0) {
        return "";
    }
    std::array<char, 32> text{};
    const int size = std::snprintf(text.data(), text.size(), "%.6f",
                                   static_cast<double>(tally.detected) / static_cast<double>(tally.cases));
    return {text.data(), static_cast<std::size_t>(size)};
}

std::string right(const std::string &text, std::size_t width)
{
    return std::string(std::max(width, text.size()) - text.size(), ' ') + text;
}

std::string left(const std::string &text, std::size_t width)
{
    return text + std::string(std::max(width, text.size()) - text.size(), ' ');
}

// How it was counted: "exact", or over how many random data.
std::string method(const Profile &profile)
{
    return profile.samples == 0 ? "exact" : std::to_string(profile.samples) + " random";
}

void one_table(const SchemeInfo &info, const Profile &profile, std::string &report)
{
    report += std::string(info.tag) + ": " + std::to_string(profile.length) + " characters of data, ";
    report += profile.samples == 0 ? std::string("counted exactly over every position and character\n")
                                   : "counted over " + std::to_string(profile.samples) + " random data\n";
    report += "CLASS        DETECTED  BY FORMAT      CASES   SHARE\n";
    for (const ErrorClass error : error_classes) {
        const Tally &tally = profile[error];
        report += left(std::string(name_of(error)), 10) + right(std::to_string(tally.detected), 11) +
                  right(std::to_string(tally.by_format), 11) + right(std::to_string(tally.cases), 11) +
                  right(percent(tally), 8) + "\n";
    }
}

void one_csv(const SchemeInfo &info, const Profile &profile, std::string &report)
{
    report += "scheme,length,samples,class,detected,by_format,cases,share\n";
    for (const ErrorClass error : error_classes) {
        const Tally &tally = profile[error];
        report += std::string(info.tag) + "," + std::to_string(profile.length) + "," + std::to_string(profile.samples) +
                  "," + std::string(name_of(error)) + "," + std::to_string(tally.detected) + "," +
                  std::to_string(tally.by_format) + "," + std::to_string(tally.cases) + "," + fraction(tally) + "\n";
    }
}

void all_table(std::string &report)
{
    std::size_t tag_width = 6;  // "SCHEME"
    for (const SchemeInfo &info : catalogue) {
        tag_width = std::max(tag_width, info.tag.size());
    }
    report += left("SCHEME", tag_width + 1) + "LENGTH  COUNTED    ";
    for (const ErrorClass error : error_classes) {
        report += right(std::string(name_of(error)), 10);
    }
    report += "\n";
    for (const Scheme scheme : all_schemes) {
        const Profile profile = kelvorn::profile(scheme);
        report += left(std::string(scheme.tag()), tag_width + 1) + right(std::to_string(profile.length), 6) + "  " +
                  left(method(profile), 11);
        for (const Tally &tally : profile.tallies) {
            report += right(percent(tally), 10);
        }
        report += "\n";
    }
}

void all_csv(std::string &report)
{
    report += "scheme,length,samples";
    for (const ErrorClass error : error_classes) {
        const std::string name(name_of(error));
        report += "," + name + "_detected," + name + "_by_format," + name + "_cases";
    }
    report += "\n";
    for (const Scheme scheme : all_schemes) {
        const Profile profile = kelvorn::profile(scheme);
        report +=
            std::string(scheme.tag()) + "," + std::to_string(profile.length) + "," + std::to_string(profile.samples);
        for (const Tally &tally : profile.tallies) {
            report += "," + std::to_string(tally.detected) + "," + std::to_string(tally.by_format) + "," +
                      std::to_string(tally.cases);
        }
        report += "\n";
    }
}

}  // namespace

bool profile_report(const Command &command, std::string &report, std::string &problem)
{
    if (command.profile_all) {
        if (command.csv) {
            all_csv(report);
        } else {
            all_table(report);
        }
        return true;
    }
    const Profile profile = kelvorn::profile(command.scheme, command.length);
    const SchemeInfo &info = command.scheme.info();
    if (!profile) {
        problem = std::string(info.tag) + ": no profile of " + std::to_string(profile.length) +
                  " characters of data: " + std::string(describe(profile.refusal));
        return false;
    }
    if (command.csv) {
        one_csv(info, profile, report);
    } else {
        one_table(info, profile, report);
    }
    return true;
}

}  // namespace kelvorn::tool
