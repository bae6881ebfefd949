// How the save files write a number.
#pragma once

#include <charconv>
#include <string>

namespace vm {

// Plain decimal digits, the fewest that read back to the same value, never an exponent (100000, not
// "1e+05"). std::from_chars reads both forms, so files written with an exponent still load.
inline std::string number_text(double v) {
    // Fixed notation of 1e308 takes 309 digits: the buffer holds any double.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc{}) r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace vm
