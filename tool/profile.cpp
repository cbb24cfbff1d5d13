/*
 * Turns error-detection tallies into text, either as a column-aligned table for reading or as CSV.
 * profile_report picks one of four writers from the command's flags, and each writer takes counts
 * from kelvorn::profile and appends to the caller's string through put. Shares are worked out in
 * integers alone, so a figure can be cut but never rounded up. Headings and rows are written by
 * separate statements, so a change to a column's width or order has to be made in both.
 */
#include "profile.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include <kelvorn/profile.hpp>

namespace kelvorn::tool {
namespace {

// `number` hundredths or millionths written with that many decimals.
std::string decimal(std::uint64_t number, std::uint64_t unit, std::size_t decimals)
{
    // The remainder loses its leading zeros here, so they are put back below: 3 hundredths gives
    // "3", padded to "0.03". `unit` must be 10 to the power `decimals`, or the padding count could
    // wrap below zero.
    const std::string fraction = std::to_string(number % unit);
    return std::to_string(number / unit).append(".").append(decimals - fraction.size(), '0').append(fraction);
}

// A share in percent, cut (not rounded) to two decimals, so that 100.00
// means every case was detected.
std::string percent(const Tally &tally)
{
    // Multiplying before dividing keeps the digits that integer division would drop: 99999 of
    // 100000 becomes 9999, written 99.99, where rounding would show 100.00. Without cases there is
    // nothing to divide by.
    return tally.cases == 0 ? "-" : decimal(tally.detected * 10000 / tally.cases, 100, 2);
}

// A share as a fraction cut to six decimals, for a spreadsheet: cut as the
// table's percent is, so that 1.000000 too means every case was detected.
std::string fraction(const Tally &tally)
{
    constexpr std::uint64_t millionths = 1000000;
    return tally.cases == 0 ? "" : decimal(tally.detected * millionths / tally.cases, millionths, 6);
}

std::string right(const std::string &text, std::size_t width)
{
    // Text wider than the column is kept whole, and max stops the unsigned subtraction from
    // wrapping.
    return std::string(std::max(width, text.size()) - text.size(), ' ').append(text);
}

std::string left(const std::string &text, std::size_t width)
{
    return std::string(text).append(std::max(width, text.size()) - text.size(), ' ');
}

// How it was counted: "exact", or over how many random data.
std::string method(const Profile &profile)
{
    return profile.samples == 0 ? std::string("exact") : std::to_string(profile.samples).append(" random");
}

// Appends each piece in turn: GCC 12 takes a chain of + that begins with a
// literal for an overlapping copy (-Wrestrict).
template <typename... Pieces>
void put(std::string &report, const Pieces &...pieces)
{
    (report.append(pieces), ...);
}

void one_table(const SchemeInfo &info, const Profile &profile, std::string &report)
{
    put(report, info.tag, ": ", std::to_string(profile.length), " characters of data, ");
    if (profile.samples == 0) {
        put(report, "counted exactly over every position and character\n");
    } else {
        put(report, "counted over ", std::to_string(profile.samples), " random data\n");
    }
    // Heading widths match the rows below: 10 + 11 for the class and detected count, then 11, 11
    // and 8.
    put(report, "CLASS        DETECTED  BY FORMAT      CASES   SHARE\n");
    for (const ErrorClass error : error_classes) {
        const Tally &tally = profile[error];
        put(report, left(std::string(name_of(error)), 10), right(std::to_string(tally.detected), 11),
            right(std::to_string(tally.by_format), 11), right(std::to_string(tally.cases), 11),
            right(percent(tally), 8), "\n");
    }
}

void one_csv(const SchemeInfo &info, const Profile &profile, std::string &report)
{
    // One row per error class, with scheme, length and samples repeated on each; all_csv instead
    // gives each scheme a single row.
    put(report, "scheme,length,samples,class,detected,by_format,cases,share\n");
    for (const ErrorClass error : error_classes) {
        const Tally &tally = profile[error];
        put(report, info.tag, ",", std::to_string(profile.length), ",", std::to_string(profile.samples), ",",
            name_of(error), ",", std::to_string(tally.detected), ",", std::to_string(tally.by_format), ",",
            std::to_string(tally.cases), ",", fraction(tally), "\n");
    }
}

void all_table(std::string &report)
{
    // Starts at the heading's own width, so the column fits "SCHEME" even if every tag is shorter;
    // the + 1 below keeps a space after the longest.
    std::size_t tag_width = 6;  // "SCHEME"
    for (const SchemeInfo &info : catalogue) {
        tag_width = std::max(tag_width, info.tag.size());
    }
    put(report, left("SCHEME", tag_width + 1), "LENGTH  COUNTED    ");
    for (const ErrorClass error : error_classes) {
        put(report, right(std::string(name_of(error)), 10));
    }
    put(report, "\n");
    for (const Scheme scheme : all_schemes) {
        // The qualifier is needed: the variable being declared already hides the function's name
        // in its own initializer.
        const Profile profile = kelvorn::profile(scheme);
        put(report, left(std::string(scheme.tag()), tag_width + 1), right(std::to_string(profile.length), 6), "  ",
            left(method(profile), 11));
        // Tallies are walked without their class, so they must be stored in the order of
        // error_classes to fall under the right headings.
        for (const Tally &tally : profile.tallies) {
            put(report, right(percent(tally), 10));
        }
        put(report, "\n");
    }
}

void all_csv(std::string &report)
{
    put(report, "scheme,length,samples");
    for (const ErrorClass error : error_classes) {
        // These suffixes follow the order in which the row loop writes each tally's three counts.
        for (const std::string_view count : {"_detected", "_by_format", "_cases"}) {
            put(report, ",", name_of(error), count);
        }
    }
    put(report, "\n");
    for (const Scheme scheme : all_schemes) {
        const Profile profile = kelvorn::profile(scheme);
        put(report, scheme.tag(), ",", std::to_string(profile.length), ",", std::to_string(profile.samples));
        for (const Tally &tally : profile.tallies) {
            put(report, ",", std::to_string(tally.detected), ",", std::to_string(tally.by_format), ",",
                std::to_string(tally.cases));
        }
        put(report, "\n");
    }
}

}  // namespace

// With profile_all set, the command's scheme and length are not consulted. Text is appended to
// `report`, which a refusal leaves untouched.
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
        put(problem, info.tag, ": no profile of ", std::to_string(profile.length),
            " characters of data: ", describe(profile.refusal));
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
