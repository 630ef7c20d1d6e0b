#include "host/toolkit_types.h"

const char* const KivDlgMagnitudeNames[] = {
    "Length", "Angle", "Mass", "Time", "Temperature", "Area", "Volume", "Pressure", "Force", "Speed", nullptr,
};

const char* const KivDlgUnitNames[] = {
    "Millimeter", "Centimeter", "Meter", "Kilometer", "Inch", "Foot",
    "Degree", "Radian", "Gram", "Kilogram", "Second", "Minute", "Hour",
    "Celsius", "Kelvin", "Pascal", "Bar", "Newton", "Percent", nullptr,
};

const char* const KivDlgUnitSymbols[] = {
    "mm", "cm", "m", "km", "in", "ft", "\xC2\xB0", "rad", "g", "kg", "s", "min", "h",
    "\xC2\xB0" "C", "K", "Pa", "bar", "N", "%", nullptr,
};
