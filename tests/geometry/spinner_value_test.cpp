// A spinner's value through its format or its decimals; any format that is
// not one plain numeric conversion shows the plain value.
#include "geometry/spinner_value.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/tree_builder.h"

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
        EXPECT_EQ(KivGeoSpinnerValue(c.value, c.format, c.precision, c.fixed_decimals), c.shown)
            << "format \"" << c.format << "\", precision " << c.precision;
}

// A double spinner shows its unit's symbol after its decimals; a unit the
// toolkit does not know, or any other spinner, shows none.
TEST(SpinnerValue, DoubleSpinnersShowTheirUnit) {
    const struct {
        const char* keys;
        const char* shown;
    } cases[] = {
        {"  Style 0x20000\n  ValUnit Millimeter\n  ValPrecision 3\n", "0.250 mm"},
        {"  Style 0x20000\n  ValUnit Celsius\n  ValPrecision 1\n", "0.2 \xC2\xB0" "C"},
        {"  Style 0x20000\n  ValUnit Furlong\n  ValPrecision 1\n", "0.2"},
        {"  ValUnit Millimeter\n  ValueFormat %.1f\n", "0.2"},
    };
    for (const auto& c : cases) {
        std::string error;
        const kivtest::TreePtr node = kivtest::BuildTree(std::string("108 Spin\n") + c.keys, &error);
        ASSERT_TRUE(node) << error;
        EXPECT_EQ(KivGeoSpinnerText(*node, 0.25), c.shown) << c.keys;
    }
}

}  // namespace
