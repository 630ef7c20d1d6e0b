// The text a spinner shows, as its description asks for it: drawn by the
// page, and measured by the geometry, since the toolkit's spinner is as wide
// as the texts of its range.
#pragma once

#include <string>
#include <string_view>

class KivDBDialog;

// With `fixed_decimals` (a double spinner) the value with `precision`
// decimals (0 to 15). Otherwise the value through `format` when it is a
// printf format of exactly one number (flags, a width up to 64, a precision
// up to 15, one of d i f F e E g G a A; "%%" for a percent sign), else the
// plain value: the format is the description's text and never reaches
// printf as it is.
std::string KivGeoSpinnerValue(double value, std::string_view format, int precision, bool fixed_decimals);

// What a spinner node shows for `value`: a double spinner with its
// decimals and, where it names a unit the toolkit knows, the unit's symbol
// after a blank ("0.000 mm"); any other spinner through its format.
std::string KivGeoSpinnerText(const KivDBDialog& node, double value);
