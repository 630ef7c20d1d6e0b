// The formats whose conditions are subtle, each as rows of {tree, output,
// expected text}.
#include <gtest/gtest.h>

#include <string>

#include "generator/resource_generator.h"
#include "model/kinds.h"
#include "tests/support/tree_builder.h"

namespace {

using Output = const char* (KivDBResourceGenerator::*)(KivDBDialog*);
constexpr Output kCode = &KivDBResourceGenerator::GenerateCode;
constexpr Output kSave = &KivDBResourceGenerator::GenerateSaveFormat;
constexpr Output kNLS = &KivDBResourceGenerator::GenerateNLSResource;
constexpr Output kRSC = &KivDBResourceGenerator::GenerateRSCResource;
constexpr Output kHeader = &KivDBResourceGenerator::GenerateHeader;

std::string Generate(const std::string& lines, Output output) {
    std::string error;
    kivtest::TreePtr root = kivtest::BuildTree(lines, &error);
    EXPECT_EQ(error, "");
    KivDBResourceGenerator generator;
    const char* text = (generator.*output)(root.get());
    return text ? text : "";
}

// Save-format text of one block, without its head, FATHER line and end.
std::string Body(const std::string& saved) {
    std::string body;
    std::size_t at = saved.find("{\n");
    if (at == std::string::npos) return saved;
    for (std::size_t i = at + 2; i < saved.size();) {
        const std::size_t end = saved.find('\n', i);
        const std::string line = saved.substr(i, end - i + 1);
        i = end + 1;
        if (line == "}\n") break;
        if (line.rfind("  FATHER = ", 0) != 0) body += line;
    }
    return body;
}

struct Case {
    const char* name;
    const char* tree;  // a dialog D with the node under test as its child
    Output output;
    const char* expected;  // the child's lines (save format: its block body)
};

std::string ChildLines(const Case& c) {
    const std::string text = Generate(std::string("2 D\n") + c.tree, c.output);
    if (c.output == kSave) {
        const std::size_t second = text.find("}\n\n");
        return Body(text.substr(second + 3));
    }
    return text;
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Emitters : public testing::TestWithParam<Case> {};

TEST_P(Emitters, WriteTheirLines) { EXPECT_EQ(ChildLines(GetParam()), GetParam().expected); }

const Case kCases[] = {
    // Spinner ranges: a plain spinner passes its step, a KivDlgSpnDouble one the increment.
    // The description leaves out the node's own range, the code the toolkit's.
    {"PlainSpinnerAtDefaults", "108 s D\n", kSave, ""},
    {"PlainSpinnerAtToolkitRange", "108 s D\n  FloatRangeMax 10\n", kCode, " _s = new KivDlgSpinner(this, \"s\");\n"},
    {"DoubleSpinnerAtToolkitRange", "108 s D\n  Style 0x20000\n  ValPrecision 5\n  FloatRangeMax 10\n", kCode,
     " _s = new KivDlgSpinner(this, \"s\", KivDlgSpnDouble);\n"},
    {"PlainSpinnerRange", "108 s D\n  FloatRangeMax 50\n", kCode,
     " _s = new KivDlgSpinner(this, \"s\");\n _s -> SetRange(0.000000, 50.000000, (float)10.000000);\n"},
    {"DoubleSpinnerIncrement", "108 s D\n  Style 0x20000\n  ValPrecision 5\n  FloatRangeMax 1\n  FloatRangeStepCount 4\n", kCode,
     " _s = new KivDlgSpinner(this, \"s\", KivDlgSpnDouble);\n _s -> SetMinMaxStep(0.000000, 1.000000, 0.250000);\n"},
    {"DoubleSpinnerKeepsStepInFile", "108 s D\n  Style 0x20000\n  FloatRangeMax 1\n  FloatRangeStepCount 4\n", kSave,
     "  STYLE = KivDlgSpnDouble;\n  MIN = 0.000000;\n  MAX = 1.000000;\n  STEP = 4.000000;\n  PREC = 0;\n"},
    {"DoubleSpinnerEmptyRange", "108 s D\n  Style 0x20000\n  FloatRangeMin 5\n  FloatRangeMax 5\n", kSave,
     "  STYLE = KivDlgSpnDouble;\n  PREC = 0;\n"},
    {"DoubleSpinnerStepBelowOne", "108 s D\n  Style 0x20000\n  FloatRangeMax 5\n  FloatRangeStepCount 0.5\n", kSave,
     "  STYLE = KivDlgSpnDouble;\n  PREC = 0;\n"},
    {"DoubleSpinnerWritesNoFormat", "108 s D\n  Style 0x20000\n  ValueFormat %3.1f\n", kSave,
     "  STYLE = KivDlgSpnDouble;\n  PREC = 0;\n"},
    {"UserIncrementSpinnerWritesNoRange", "108 s D\n  Style 0x80000\n  FloatRangeMax 3\n  ValueFormat %f\n", kSave,
     "  STYLE = KivDlgSpnUserIncrement;\n"},
    {"SpinnerFormat", "108 s D\n  ValueFormat %5.2f\n", kCode,
     " _s = new KivDlgSpinner(this, \"s\");\n _s -> SetRange(0.000000, 100.000000, (float)10.000000);\n"
     " _s -> SetFormat(\"%5.2f\");\n"},
    // Written texts become C++ literals: quotes, backslashes and control
    // characters escaped, and no trigraph.
    {"SpinnerFormatIsALiteral", "108 s D\n  FloatRangeMax 10\n  ValueFormat \"%d\"\\\\\\n?\?=\n", kCode,
     " _s = new KivDlgSpinner(this, \"s\");\n _s -> SetFormat(\"\\\"%d\\\"\\\\\\n?\\?=\");\n"},
    {"NotifyTextIsALiteral", "3 n D\n  Text a\tb\001c\177??d?\n", kCode,
     " _n = new KivDlgNotify(this, \"n\");\n _n -> SetText (\"a\\tb\\001c\\177?\\?d?\");\n"},
    // Slider: the range goes together, the decimal point on its own.
    {"SliderDecimalPointOnly", "109 s D\n  DecimalPoint 2\n", kSave, "  DECPOINT = 2;\n"},
    {"SliderStepCountAlone", "109 s D\n  IntRangeStepCount 4\n", kSave,
     "  MIN = 0.000000;\n  MAX = 100.000000;\n  STEP = 4;\n"},
    {"SliderSixDecimals", "109 s D\n  FloatRangeMin 0.5\n", kCode,
     " _s = new KivDlgSlider(this, \"s\");\n _s -> SetRange(0.500000, 100.000000, 10);\n"},
    // Integer ranges.
    {"ProgressAtDefaults", "123 p D\n", kSave, ""},
    {"ProgressRangeOnly", "123 p D\n  IntRangeMax 50\n", kSave, "  MIN = 0;\n  MAX = 50;\n"},
    {"ProgressStepOnly", "123 p D\n  IntRangeStep 3\n", kCode,
     " _p = new KivDlgProgress(this, \"p\");\n _p -> SetStep( 3 );\n"},
    {"ScrollBarBox", "110 b D\n  BoxSize 2\n  IntRangeMin -5\n", kSave, "  MIN = -5;\n  MAX = 100;\n  BOXSIZE = 2;\n"},
    // Rect dimensions: both lines, or none.
    {"RectWidthOnly", "11 c D\n  Width 200\n", kSave, "  HEIGHT = 0;\n  WIDTH = 200;\n"},
    {"RectHeightThenWidthInCode", "11 c D\n  Width 200\n  Height 30\n", kCode,
     " _c = new KivDlgContainer(this, \"c\");\n _c -> SetRectDimensions(1, 1, 30, 200);\n"},
    // Magnitude: only for the double style. Code leaves out the toolkit's
    // default precision 5; a description always names the precision, since
    // a missing PREC reads as 0.
    {"EditorMagnitudeUnsetPrecision", "107 e D\n  Style 0x20000\n  ValUnit Meter\n", kSave,
     "  STYLE = KivDlgEdtDouble;\n  UNIT = Meter;\n  PREC = 0;\n"},
    {"EditorPrecisionFiveIsSaved", "107 e D\n  Style 0x20000\n  ValPrecision 5\n", kSave,
     "  STYLE = KivDlgEdtDouble;\n  PREC = 5;\n"},
    {"EditorPrecisionFiveNotInCode", "107 e D\n  Style 0x20000\n  ValPrecision 5\n", kCode,
     " _e = new KivDlgEditor(this, \"e\", KivDlgEdtDouble);\n"},
    {"EditorNoMagnitudeWithoutDouble", "107 e D\n  ValUnit Meter\n", kSave, ""},
    {"ComboDropDownHidesTextSize", "106 c D\n  Style 0x40000\n  TextHeight 3\n  TextWidth 9\n", kSave,
     "  STYLE = KivDlgCmbDropDown;\n"},
    {"ComboPrecisionZero", "106 c D\n  Style 0x20000\n", kCode,
     " _c = new KivDlgCombo(this, \"c\", KivDlgCmbDouble);\n _c -> SetPrecision( 0 );\n"},
    // Columns.
    {"NoColumnsStillCounted", "105 l D\n", kSave, "  CC = 0;\n  VCC = 0;\n"},
    {"NoColumnsInCode", "105 l D\n", kCode,
     " _l = new KivDlgMultiList(this, \"l\");\n KivUnicodeString lTitles [ 0 ];\n _l -> SetColumnTitles(0, lTitles);\n"
     " _l -> SetVisibleColumnCount( 0 );\n"},
    {"HiddenAndWideColumns", "105 l D\n  ColumnCount 4\n  ColumnVisibility 0 1 0 1\n  ColumnTextWidths 0 -3 5 8\n", kSave,
     "  CC = 4;\n  VCC = 0;\n  COLVIS = { 0, 2 };\n  COLWTH = { 2, 5, 3, 8 };\n"},
    {"ColumnTitlesEvenEmpty", "105 l D\n  ColumnCount 3\n  ColumnTitles A||C\n", kNLS,
     " l.ColumnTitle1 = \"A\";\n l.ColumnTitle2 = \"\";\n l.ColumnTitle3 = \"C\";\n"},
    // Grid constraints and stretch flags.
    {"NoGridWithZeroSpan", "101 b D\n  ItemLayout 3 4 0 1 2\n", kSave, ""},
    {"NegativeGridPosition", "101 b D\n  ItemLayout -1 0 1 1 94\n", kSave,
     "  GRID = { -1, 0, 1, 1, KIVGRID_4SIDES|KIVGRID_CST_HEIGHT };\n"},
    {"FrameGridNamesItsMember", "15 f D\n  ItemLayout 1 0 1 1 0\n", kCode,
     " _f = new KivDlgFrame(this, \"f\", KivDlgGridLayout);\n_f -> SetGridConstraints(1, 0, 1, 1, 0);\n"},
    {"SingleResizableColumn", "15 f D\n  Layout 4 1\n  Resizeability 0 0 0 1 / 0\n", kSave,
     "  STYLE = KivDlgGridLayout;\n  COLRES = { 3 };\n"},
    {"NoFlagsWithoutRows", "15 f D\n  Layout 2 1\n  Resizeability 1 1 / 1\n  Layout 2 0\n", kSave,
     "  STYLE = KivDlgGridLayout;\n"},
    // Justification texts.
    {"JustifyTopBottom", "101 b D\n  ItemLayout 0 0 1 1 24\n", kSave, "  GRID = { 0, 0, 1, 1, KIVGRID_TOP|KIVGRID_BOTTOM };\n"},
    {"JustifyLeftSize", "101 b D\n  ItemLayout 0 0 1 1 98\n", kSave, "  GRID = { 0, 0, 1, 1, KIVGRID_LEFT|KIVGRID_CST_SIZE };\n"},
    {"JustifyUnnamedBits", "101 b D\n  ItemLayout 0 0 1 1 129\n", kSave, "  GRID = { 0, 0, 1, 1, 0 };\n"},
    // Custom code placeholders.
    {"CustomCodeUnknownPlaceholder", "111 c D\n  CustomCode a$$dialog_name$$b$$$$c\n", kCode, " abc;\n"},
    {"CustomCodeWithoutPlaceholder", "112 c D\n  CustomCode Make()\n", kCode, " Make();\n"},
    {"CustomCodeUnclosed", "111 c D\n  CustomCode x = $$DIALOG_NAME\n", kCode, " x = ;\n"},
    {"CustomCodeSavedAsWritten", "111 c D\n  CustomCode $$DIALOG_NAME$$ { }\n", kSave,
     "  CUSTOMCODE = {$$DIALOG_NAME$$ { }};\n"},
    {"EmptyCustomCode", "111 c D\n", kCode, ""},
    // Check state: written for checked toggles only.
    {"CheckedRadioSaved", "102 r D\n  State 0x40000\n  ItemLayout 0 0 1 1 0\n", kSave,
     "  STATE = KivDlgCheck;\n  GRID = { 0, 0, 1, 1, 0 };\n"},
    {"UncheckedCheckNotSaved", "103 c D\n  State 0x80000\n", kSave, ""},
    {"CheckedPushButtonNotSaved", "101 b D\n  State 0x40000\n", kSave, ""},
    {"CheckStateInCode", "133 i D\n  State 0x40000\n", kCode,
     " _i = new KivDlgCheckItem(this, \"i\");\n _i -> SetState(KivDlgCheck, 1);\n"},
    {"UncheckedStateNotInCode", "103 c D\n  State 0x80000\n", kCode, " _c = new KivDlgCheckButton(this, \"c\");\n"},
    // Catalog lines.
    {"HelpOnOneLine", "101 b D\n  Title Two\\nlines\n  Help Two\\nlines \"q\"\n", kNLS,
     "b.Title = \"Two\nlines\";\nb.Help = \"Two\\nlines \"q\"\";\n"},
    {"ItemIcons", "131 i D\n  IconName open\n  IconDisabledName grey\n  IconType 5\n", kRSC,
     "i.Icon = \"open\";\ni.IconDisabled = \"grey\";\ni.IconType = \"NonTransparent\";\n"},
    {"ScrollBarHasNoCatalogLines", "110 s D\n  Title T\n  Help H\n", kNLS, ""},
};

INSTANTIATE_TEST_SUITE_P(Formats, Emitters, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

struct ButtonCase {
    int value;
    const char* saved;
    const char* code;  // a value that names no button is passed as it is
};
TEST(DefaultButton, NamesTheBitOrNULL) {
    const ButtonCase cases[] = {{0x400, "KivDlgWndOK", "KivDlgWndOK"},
                                {0x2000, "KivDlgWndAPPLY", "KivDlgWndAPPLY"},
                                {0x800, "KivDlgWndCANCEL", "KivDlgWndCANCEL"},
                                {0x1000, "KivDlgWndHELP", "KivDlgWndHELP"},
                                {0x10000, "KivDlgWndPREVIEW", "KivDlgWndPREVIEW"},
                                {0x800000, "KivDlgWndCLOSE", "KivDlgWndCLOSE"},
                                {3, "NULL", "3"},
                                {-1, "NULL", "-1"}};
    for (const ButtonCase& c : cases) {
        const std::string tree = "2 D\n  DefaultButton " + std::to_string(c.value) + "\n";
        EXPECT_EQ(Body(Generate(tree, kSave)),
                  "  STYLE = KivDlgGridLayout;\n  DEFAULTBUTTON = " + std::string(c.saved) + ";\n");
        EXPECT_EQ(Generate(tree, kCode), " SetDefaultButton(" + std::string(c.code) + ");\n");
    }
    EXPECT_EQ(Body(Generate("2 D\n", kSave)), "  STYLE = KivDlgGridLayout;\n");
}

// A load sizes a grid from the placements of the kinds that take a cell: the
// save must keep exactly those placements, or a saved file reads back with
// another grid.
TEST(Placement, SavedForTheKindsThatTakeACell) {
    for (int i = 0; i < KindCount(); ++i) {
        const KivKindInfo& kind = AllKinds()[i];
        const std::string tree = "2 D\n" + std::to_string(kind.code) + " c D\n  ItemLayout 1 2 1 1 0\n";
        const std::string saved = Generate(tree, kSave);
        const bool placed = saved.find("  GRID = { 1, 2, 1, 1, 0 };\n") != std::string::npos;
        EXPECT_EQ(placed, kind.placed_on_grid) << kind.class_name;
    }
}

TEST(Header, GuardsEveryLiteralEditor) {
    EXPECT_EQ(Generate("2 Dlg\n112 a Dlg\n111 b Dlg\n112 c Dlg\n", kHeader),
              "#ifndef Dlg_ParameterEditorInclude\n#define Dlg_ParameterEditorInclude\n#endif\n"
              " KivDialog*      _a;\n"
              " KivDialog*      _b;\n"
              "#ifndef Dlg_ParameterEditorInclude\n#define Dlg_ParameterEditorInclude\n#endif\n"
              " KivDialog*      _c;\n");
}

TEST(CustomCode, ParentPlaceholderNamesTheParentsMember) {
    const char* code = "111 c1 f1\n  CustomCode $$DIALOG_POINTER$$ = new X($$DIALOG_PARENTPOINTER$$, \"$$DIALOG_NAME$$\")\n";
    EXPECT_EQ(Generate(std::string("2 D\n15 f1 D\n") + code, kCode),
              " _f1 = new KivDlgFrame(this, \"f1\", KivDlgGridLayout);\n _c1 = new X(_f1, \"c1\");\n");
}

TEST(CatalogKeys, PrefixIsThePathBelowTheRoot) {
    EXPECT_EQ(Generate("2 D\n  Title Root\n15 F D\n  Title Frame\n101 B F\n  Title Button\n", kNLS),
              "Title = \"Root\";\nF.Title = \"Frame\";\nF.B.Title = \"Button\";\n");
    EXPECT_EQ(Generate("2 D\n15 F D\n", kNLS), "");
}

}  // namespace
