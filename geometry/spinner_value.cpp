#include "geometry/spinner_value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/toolkit_styles.h"
#include "host/toolkit_types.h"
#include "model/component_node.h"
#include "model/conversions.h"

namespace {

constexpr int kMostWidth = 64;
constexpr int kMostDecimals = 15;

// `directive` is one conversion this file built, for an argument of type T.
template <typename T>
std::string Printed(const std::string& directive, T value) {
    char text[160];  // 64 of width, or 39 digits of a float and 15 decimals
    const int n = std::snprintf(text, sizeof text, directive.c_str(), value);
    return n < 0 ? std::string() : std::string(text, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof text - 1));
}

std::string Plain(double value) { return Printed("%g", value); }

// A bounded run of digits at `at`; false when longer than `most` allows.
bool Digits(std::string_view format, std::size_t& at, int most, std::string& directive) {
    int number = 0;
    while (at < format.size() && format[at] >= '0' && format[at] <= '9') {
        number = number * 10 + (format[at] - '0');
        if (number > most) return false;
        directive.push_back(format[at++]);
    }
    return true;
}

// The one conversion at format[at] (just past its "%"), rebuilt without a
// length modifier for the argument passed; empty when it is none we take.
std::string Conversion(std::string_view format, std::size_t& at, double value) {
    std::string directive = "%";
    while (at < format.size() && format[at] != '\0' && std::strchr("-+ #0", format[at]))
        directive.push_back(format[at++]);
    if (!Digits(format, at, kMostWidth, directive)) return {};
    if (at < format.size() && format[at] == '.') {
        directive.push_back(format[at++]);
        if (!Digits(format, at, kMostDecimals, directive)) return {};
    }
    // "%lf" and "%Lf" name the same number here: the value is a double.
    while (at < format.size() && (format[at] == 'l' || format[at] == 'L' || format[at] == 'h')) ++at;
    if (at >= format.size()) return {};
    const char conversion = format[at++];
    if (conversion != '\0' && std::strchr("fFeEgGaA", conversion)) return Printed(directive + conversion, value);
    // A whole number past a long long's range is not printed as one, and
    // "#" has no meaning for one.
    if ((conversion == 'd' || conversion == 'i') && std::isfinite(value) && std::fabs(value) < 9.2e18 &&
        directive.find('#') == std::string::npos)
        return Printed(directive + "lld", std::llround(value));
    return {};
}

}  // namespace

std::string KivGeoSpinnerValue(double value, std::string_view format, int precision, bool fixed_decimals) {
    if (fixed_decimals) return Printed("%." + std::to_string(std::clamp(precision, 0, kMostDecimals)) + "f", value);
    std::string out;
    bool converted = false;
    for (std::size_t at = 0; at < format.size();) {
        const char c = format[at++];
        if (c != '%') {
            out.push_back(c);
        } else if (at < format.size() && format[at] == '%') {
            out.push_back('%');
            ++at;
        } else {
            std::string number = converted ? std::string() : Conversion(format, at, value);
            if (number.empty()) return Plain(value);
            out += number;
            converted = true;
        }
    }
    return converted ? out : Plain(value);
}

std::string KivGeoSpinnerText(const KivDBDialog& node, double value) {
    const auto* c = dynamic_cast<const KivDBComponent*>(&node);
    if (!c) return {};
    const bool fixed_decimals = (node.GetStyle() & KivDlgSpnDouble) != 0;
    std::string text = KivGeoSpinnerValue(value, c->GetValueFormat().View(), c->GetValPrecision(), fixed_decimals);
    if (!fixed_decimals) return text;
    const int unit = CastUnit(c->GetValUnit());
    if (unit >= 0 && unit <= KivDlgControlValues::Percent) text.append(" ").append(KivDlgUnitSymbols[unit]);
    return text;
}
