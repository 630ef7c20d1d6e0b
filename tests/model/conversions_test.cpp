#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "model/conversions.h"
#include "model/kinds.h"

struct StyleCase {
    int kind;
    std::uint64_t style;
    const char* text;
};

class StyleToText : public testing::TestWithParam<StyleCase> {};

TEST_P(StyleToText, WritesNamesInListOrder) {
    EXPECT_EQ(CastStyle(GetParam().kind, GetParam().style), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, StyleToText,
    testing::Values(StyleCase{2, 0x200 | 0x400 | 0x800, "KivDlgWndModal|KivDlgWndOK|KivDlgWndCANCEL"},
                    StyleCase{3, 0x100000 | 0x4000000, "KivDlgNfyInformation|KivDlgNfyOK"},
                    StyleCase{122, 0x40000 | 0x100000, "KivDlgLabLeft|KivDlgLabRight"},
                    StyleCase{11, 0xFFFFFFFF, ""}, StyleCase{131, 0x40000, ""}, StyleCase{0, 0x400, ""},
                    StyleCase{107, 0x100000, ""}, StyleCase{2, 0, ""},
                    StyleCase{1, 0x10000 | 0x1, "KivDlgWndFrameMDI"},
                    StyleCase{103, 0x40000, "KivDlgLabLeftTEXT"},
                    StyleCase{121, 0xC0000, "KivDlgCtrHorizontal|KivDlgCtrVertical"},
                    StyleCase{21, 0x20000 | 0x200000, "KivDlgTlbDockOnTop|KivDlgTlbUnDock"}));

struct TextCase {
    const char* text;
    std::uint64_t style;
};

class TextToStyle : public testing::TestWithParam<TextCase> {};

TEST_P(TextToStyle, OrsEveryNameFound) { EXPECT_EQ(CastStyle(KivString(GetParam().text)), GetParam().style); }

INSTANTIATE_TEST_SUITE_P(Conversions, TextToStyle,
                         testing::Values(TextCase{"KivDlgWndOK|KivDlgWndHELP", 0x400 | 0x1000},
                                         TextCase{"KivDlgWndBtnOKCancelPreview", 0x4000000 | 0x2000000},
                                         TextCase{"KivDlgWndModal", 0}, TextCase{"xxKivDlgEdtFloatyy", 0x400000},
                                         TextCase{"kivdlgwndok", 0}, TextCase{"KivDlgLabLeft", 0},
                                         TextCase{"KivDlgLabLeftTEXT", 0x40000}, TextCase{"", 0},
                                         TextCase{"KivDlgWndTitleBarHelp KivDlgSldNoValue", 0x1000000 | 0x100000}));

// Every written name that the text form knows reads back as its own bit;
// 60 names are known, the 15 others written read as nothing.
TEST(Conversions, WrittenNamesReadBack) {
    std::set<std::string> known, unknown;
    for (int i = 0; i < KindCount(); ++i) {
        int count = 0;
        const KivStyleName* names = WrittenStyleNames(AllKinds()[i].code, count);
        for (int n = 0; n < count; ++n) {
            std::uint64_t read = CastStyle(KivString(names[n].name));
            (read ? known : unknown).insert(names[n].name);
            if (read) {
                EXPECT_TRUE(read & names[n].value) << names[n].name;
            }
        }
    }
    EXPECT_EQ(known.size(), 60u);
    EXPECT_EQ(unknown.size(), 15u);
    EXPECT_TRUE(unknown.count("KivDlgWndModal"));
    EXPECT_TRUE(unknown.count("KivDlgLabLeft"));
    int count = -1;
    EXPECT_EQ(WrittenStyleNames(13, count), nullptr);
    EXPECT_EQ(count, 0);
}

struct JustificationCase {
    int bits;
    const char* text;
};

class Justification : public testing::TestWithParam<JustificationCase> {};

TEST_P(Justification, Names) { EXPECT_EQ(CastJustification(GetParam().bits), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Conversions, Justification,
                         testing::Values(JustificationCase{0, "0"}, JustificationCase{1, "0"},
                                         JustificationCase{128, "0"}, JustificationCase{2, "KIVGRID_LEFT"},
                                         JustificationCase{6, "KIVGRID_LEFT|KIVGRID_RIGHT"},
                                         JustificationCase{24, "KIVGRID_TOP|KIVGRID_BOTTOM"},
                                         JustificationCase{30, "KIVGRID_4SIDES"}, JustificationCase{126, "KIVGRID_CENTER"},
                                         JustificationCase{62, "KIVGRID_4SIDES|KIVGRID_CST_WIDTH"},
                                         JustificationCase{94, "KIVGRID_4SIDES|KIVGRID_CST_HEIGHT"},
                                         JustificationCase{96, "KIVGRID_CST_SIZE"},
                                         JustificationCase{98, "KIVGRID_LEFT|KIVGRID_CST_SIZE"},
                                         JustificationCase{34, "KIVGRID_LEFT|KIVGRID_CST_WIDTH"},
                                         JustificationCase{64, "KIVGRID_CST_HEIGHT"},
                                         JustificationCase{-1, "KIVGRID_CENTER"}));

TEST(Conversions, ValueTables) {
    const int attachments[][3] = {{0, 0, 1}, {1, 0, 5}, {2, 0, 3}, {0, 1, 2}, {1, 1, 6}, {2, 1, 4}, {3, 0, 0}, {-10, 1, 0}, {0, 2147483647, 0}};
    for (const auto& row : attachments) EXPECT_EQ(CastAttachment(row[0], row[1]), row[2]) << row[0] << "," << row[1];
    const int buttons[][2] = {{0, 0}, {1, 0x400}, {2, 0x2000}, {3, 0x800}, {4, 0x1000}, {5, 0x10000}, {6, 0x800000}, {7, 0}, {-1, 0}};
    for (const auto& row : buttons) EXPECT_EQ(CastDefaultButton(row[0]), row[1]) << row[0];
    for (int type = 0; type <= 5; ++type) EXPECT_EQ(CastIconType(type), type);
    EXPECT_EQ(CastIconType(6), KivDlgIconNone);
    EXPECT_EQ(CastOrientation(0), Horizontal);
    EXPECT_EQ(CastOrientation(1), Vertical);
}

TEST(Conversions, MagnitudeUnitAndMnemonic) {
    EXPECT_EQ(CastMagnitude(KivString(KivDlgMagnitudeNames[0])), 0);
    EXPECT_EQ(CastMagnitude(KivString("Angle")), KivDlgControlValues::Angle);
    EXPECT_EQ(CastMagnitude(KivString("angle")), -1);
    EXPECT_EQ(CastMagnitude(KivString("")), -1);
    EXPECT_EQ(CastUnit(KivString("Newton")), KivDlgControlValues::Newton);
    EXPECT_EQ(CastUnit(KivString("Parsec")), -1);
    EXPECT_EQ(CastMnemonic(KivUnicodeString()).Code(), 0);
    EXPECT_EQ(CastMnemonic(KivUnicodeString("File")).Code(), 'F');
}

TEST(Conversions, DefaultButtonAndIconTypeNamesGoBothWays) {
    for (int choice = 1; choice <= 6; ++choice) {
        const int bit = CastDefaultButton(choice);
        ASSERT_NE(DefaultButtonName(bit), nullptr) << choice;
        EXPECT_EQ(DefaultButtonBit(DefaultButtonName(bit)), bit);
    }
    EXPECT_STREQ(DefaultButtonName(0x10000), "KivDlgWndPREVIEW");
    EXPECT_EQ(DefaultButtonName(3), nullptr);
    EXPECT_EQ(DefaultButtonBit("NULL"), 0);
    for (int type = 1; type <= 5; ++type) EXPECT_EQ(IconTypeOfName(IconTypeName(type)), type);
    EXPECT_STREQ(IconTypeName(4), "Analysis");
    EXPECT_STREQ(IconTypeName(7), "");
    EXPECT_STREQ(IconTypeName(0), "");
    EXPECT_EQ(IconTypeOfName(""), 0);
    EXPECT_EQ(IconTypeOfName("general"), 0);
}
