// A spinner's value through its format or its decimals; any format that is
// not one plain numeric conversion shows the plain value.
#include "render/spinner_value.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Case {
    double value;
    const char* format;
    int precision;
    bool fixed_decimals;
    const char* shown;
};

TEST(SpinnerValue, FormatOrDecimalsOrThePlainValue) {
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {10, "%3.0f %%", 0, false, " 10 %"},
        {0, "", 3, true, "0.000"},
        {0.25, "%5.2f", 5, true, "0.25000"},  // a double spinner keeps to its decimals
        {1.5, "", 0, true, "2"},
        {1.5, "", -4, true, "2"},            // below 0: no decimals
        {1, "", 99, true, "1.000000000000000"},  // at most 15
        {2.5, "", 0, false, "2.5"},
        {2.5, "x = %lf mm", 0, false, "x = 2.500000 mm"},
        {-7.4, "%+05d", 0, false, "-0007"},
        {12, "%-6.1e|", 0, false, "1.2e+01|"},
        {100, "100%", 0, false, "100"},   // no conversion: "%" alone is none
        {3, "%n", 0, false, "3"},
        {3, "%*f", 0, false, "3"},
        {3, "%.*f", 0, false, "3"},
        {3, "%s", 0, false, "3"},
        {3, "%x", 0, false, "3"},
        {3, "%#d", 0, false, "3"},
        {3, "%f %f", 0, false, "3"},
        {3, "%99f", 0, false, "3"},       // width past 64
        {3, "%.16f", 0, false, "3"},      // precision past 15
        {3, "%1$f", 0, false, "3"},
        {3, "abc", 0, false, "3"},
        {3, "%", 0, false, "3"},
        {3, "%5", 0, false, "3"},
        {inf, "%d", 0, false, "inf"},
        {1e30, "%i", 0, false, "1e+30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kivrender::SpinnerValue(c.value, c.format, c.precision, c.fixed_decimals), c.shown)
            << "format \"" << c.format << "\", precision " << c.precision;
}

}  // namespace
