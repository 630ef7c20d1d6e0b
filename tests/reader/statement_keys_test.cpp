#include "reader/statement_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> KeysOf(int kind) {
    std::vector<std::string> keys;
    for (int i = 0; const char* key = KivDBStatementKeyAt(kind, i); ++i) keys.push_back(key);
    return keys;
}

TEST(StatementKeys, EachKeyOnceForTheKindsThatTakeIt) {
    using Keys = std::vector<std::string>;
    EXPECT_EQ(KeysOf(101), (Keys{"STYLE", "FATHER", "WIDTH", "HEIGHT", "GRID"}));
    EXPECT_EQ(KeysOf(2), (Keys{"STYLE", "FATHER", "DEFAULTBUTTON", "WIDTH", "HEIGHT", "ROWRES", "COLRES", "GRID"}));
    // Keys of several rows (a real for one kind, an integer for another) once.
    EXPECT_EQ(KeysOf(108), (Keys{"STYLE", "FATHER", "WIDTH", "HEIGHT", "GRID", "UNIT", "MAGN", "PREC", "MIN", "MAX",
                                 "STEP", "FORM", "TW"}));
    EXPECT_EQ(KeysOf(0), (Keys{"STYLE", "FATHER", "WIDTH", "HEIGHT", "GRID"}));
    EXPECT_EQ(KivDBStatementKeyAt(101, -1), nullptr);
}

}  // namespace
