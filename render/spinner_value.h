// The value a spinner shows, as its description asks for it.
#pragma once

#include <string>
#include <string_view>

namespace kivrender {

// With `fixed_decimals` (a double spinner) the value with `precision`
// decimals (0 to 15). Otherwise the value through `format` when it is a
// printf format of exactly one number (flags, a width up to 64, a precision
// up to 15, one of d i f F e E g G a A; "%%" for a percent sign), else the
// plain value: the format is the description's text and never reaches
// printf as it is.
std::string SpinnerValue(double value, std::string_view format, int precision, bool fixed_decimals);

}  // namespace kivrender
