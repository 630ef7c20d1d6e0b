// What each key statement sets on its node.
#include <cmath>
#include <string>

#include "model/component_node.h"
#include "model/container_node.h"
#include "reader_support.h"

namespace {
// Loads one block (or a few) and gives the node of that name.
class Statements : public testing::Test {
protected:
    KivDBDialog* Node(const std::string& text, const std::string& name) {
        LoadText(loaded_, text);
        EXPECT_EQ(loaded_.ok, 1) << loaded_.error;
        return FindNode(loaded_.root, name);
    }
    KivDBComponent* Component(const std::string& text) {
        return static_cast<KivDBComponent*>(Node("KivDlgDialog D { }\n" + text, "X"));
    }
    Loaded loaded_;
};

TEST_F(Statements, SpacingAndCommentsReadTheSame) {
    EXPECT_EQ(Node("KivDlgDialog D{WIDTH=100;}", "D")->GetWidth(), 100);
    EXPECT_EQ(Node("KivDlgDialog D {\n WIDTH // w\n = / // eq\n 100 ;\n} // end", "D")->GetWidth(), 100);
}

TEST_F(Statements, StyleNamesByKind) {
    EXPECT_EQ(Node("KivDlgDialog D { STYLE = KivDlgWndModal; STYLE = ; }", "D")->GetStyle(), 0u);
    EXPECT_EQ(Node("KivDlgDialog D { STYLE = |KivDlgWndModal|; }", "D")->GetStyle(), 0x200u);
    EXPECT_EQ(Node("KivDlgDialog D { STYLE = KivDlgWndModal | KivDlgShow; }", "D")->GetStyle(), 0x202u);
    EXPECT_EQ(Node("KivDlgLabel D { STYLE = KivDlgWndModal | KivDlgShow; }", "D")->GetStyle(), 0x2u);
    EXPECT_EQ(Node("KivDlgFrame D { STYLE = KivDlgGridLayout|KivDlgFraNoTitle; }", "D")->GetStyle(), 0x40001u);
    EXPECT_EQ(Node("KivDlgTabPage D { STYLE = KivDlgGridLayout; }", "D")->GetStyle(), 0u);
    EXPECT_EQ(Node("KivDlgIconBox D { STYLE = KivDlgCtrVertical; }", "D")->GetStyle(), 0x80000u);
    EXPECT_EQ(Node("KivDlgCheckButton D { STYLE = KivDlgUncheck; }", "D")->GetStyle(), 0x80000u);
}

TEST_F(Statements, GridPlacementWithJustificationAndSigns) {
    short row, column, column_span, row_span;
    unsigned justification;
    Node("KivDlgDialog D { GRID = { 0, 1, 2, 1, KIVGRID_LEFT | KIVGRID_TOP }; }", "D")
        ->GetItemLayout(row, column, column_span, row_span, justification);
    EXPECT_EQ((std::vector<int>{row, column, column_span, row_span, int(justification)}),
              (std::vector<int>{0, 1, 2, 1, 10}));
    Node("KivDlgDialog D { GRID = { -1, 2, 3, 4, }; }", "D")
        ->GetItemLayout(row, column, column_span, row_span, justification);
    EXPECT_EQ((std::vector<int>{row, column, column_span, row_span, int(justification)}),
              (std::vector<int>{-1, 2, 3, 4, 0}));
    Node("KivDlgDialog D { GRID = { 0, 0, 1, 1, 0 | KIVGRID_CENTER }; }", "D")
        ->GetItemLayout(row, column, column_span, row_span, justification);
    EXPECT_EQ(justification, 126u);
}

TEST_F(Statements, SizesAndRangesTakeNegativeNumbers) {
    KivDBDialog* d = Node("KivDlgDialog D { WIDTH = -3; HEIGHT = -2147483648; }", "D");
    EXPECT_EQ(d->GetWidth(), -3);
    EXPECT_EQ(d->GetHeight(), -2147483647 - 1);
    KivDBComponent* p = Component("KivDlgProgress X { FATHER = D; MIN = -2; MAX = -1; STEP = 3; }");
    EXPECT_EQ(p->GetIntRangeMin(), -2);
    EXPECT_EQ(p->GetIntRangeMax(), -1);
    EXPECT_EQ(p->GetIntRangeStep(), 3);
    KivDBComponent* b = Component("KivDlgScrollBar X { FATHER = D; MIN = -10; BOXSIZE = 4; }");
    EXPECT_EQ(b->GetIntRangeMin(), -10);
    EXPECT_EQ(b->GetBoxSize(), 4);
}

TEST_F(Statements, RealValues) {
    KivDBComponent* s = Component("KivDlgSpinner X { FATHER = D; MIN = -2.5; MAX = 2.5e1; STEP = abc; }");
    EXPECT_FLOAT_EQ(s->GetFloatRangeMin(), -2.5f);
    EXPECT_FLOAT_EQ(s->GetFloatRangeMax(), 25.0f);
    EXPECT_FLOAT_EQ(s->GetFloatRangeStepCount(), 0.0f);
    // An empty real leaves the value as it was.
    EXPECT_FLOAT_EQ(Component("KivDlgSpinner X { FATHER = D; MIN = ; }")->GetFloatRangeMin(), 0.0f);
}

TEST_F(Statements, SliderStepSetsItsStepCount) {
    KivDBComponent* s = Component("KivDlgSlider X { FATHER = D; MIN = 1.5; STEP = 7; DECPOINT = 2; }");
    EXPECT_EQ(s->GetIntRangeStepCount(), 7);
    EXPECT_EQ(s->GetDecimalPoint(), 2);
    EXPECT_FLOAT_EQ(s->GetFloatRangeMin(), 1.5f);
}

TEST_F(Statements, DecPointElsewhereTakesNoValue) {
    EXPECT_EQ(Component("KivDlgSpinner X { FATHER = D; DECPOINT = ; }")->GetDecimalPoint(), 0);
}

TEST_F(Statements, WordsTextsAndCode) {
    KivDBComponent* s = Component("KivDlgSpinner X { FATHER = D; FORM = \"%5.2f\"; UNIT = Mm; MAGN = Length; PREC = 3; }");
    EXPECT_EQ(s->GetValueFormat(), "%5.2f");
    EXPECT_EQ(s->GetValUnit(), "Mm");
    EXPECT_EQ(s->GetValMagnitude(), "Length");
    EXPECT_EQ(s->GetValPrecision(), 3);
    EXPECT_EQ(Component("KivDlgCustomComponent X { FATHER = D; CUSTOMCODE = { if (a) { b(); } }; }")->GetCustomCode(),
              " if (a) { b(); } ");
    EXPECT_EQ(Component("KivDlgLitteralEditor X { FATHER = D; CUSTOMCODE = {a{b}c}; }")->GetCustomCode(), "a{b}c");
    EXPECT_EQ(Component("KivDlgEditor X { FATHER = D; MaxCharW = 12; TH = 2; TW = 9; }")->GetMaxCharWidth(), 12);
}

TEST_F(Statements, LineFeedsInsideTextsAndCodeAreCounted) {
    LoadText(loaded_, "KivDlgDialog D { }\nKivDlgCustomComponent X { FATHER = D;\n CUSTOMCODE = {\n\n};\n}\n");
    EXPECT_EQ(loaded_.ok, 1);
    EXPECT_EQ(loaded_.line, 6);
}

TEST_F(Statements, StateAndDefaultButton) {
    EXPECT_EQ(Component("KivDlgCheckButton X { FATHER = D; STATE = KivDlgCheck; }")->GetState(), 0x40000u);
    EXPECT_EQ(Component("KivDlgCheckItem X { FATHER = D; STATE = KivDlgUncheck; }")->GetState(), 0x80000u);
    EXPECT_EQ(Component("KivDlgRadioButton X { FATHER = D; STATE = Anything; }")->GetState(), 0x80000u);
    auto* d = static_cast<KivDBContainer*>(Node("KivDlgDialog D { DEFAULTBUTTON = KivDlgWndCANCEL; }", "D"));
    EXPECT_EQ(d->GetDefaultButton(), 0x800);
    d = static_cast<KivDBContainer*>(Node("KivDlgDialog D { DEFAULTBUTTON = NULL; }", "D"));
    EXPECT_EQ(d->GetDefaultButton(), 0);
}

TEST_F(Statements, ResizableRowsAndColumns) {
    auto* f = static_cast<KivDBContainer*>(Node("KivDlgFrame F { ROWRES = { 0, 2 }; }", "F"));
    int columns = 0, rows = 0;
    f->GetLayout(columns, rows);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(rows, 3);
    int column_flags[1] = {}, row_flags[3] = {};
    f->GetResizeability(column_flags, row_flags);
    EXPECT_EQ((std::vector<int>(row_flags, row_flags + 3)), (std::vector<int>{1, 0, 1}));
    // An index beyond the 50 flags is ignored.
    f = static_cast<KivDBContainer*>(Node("KivDlgFrame F { COLRES = { 1, 70 }; }", "F"));
    f->GetLayout(columns, rows);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 1);
}

TEST_F(Statements, EachStretchListKeepsTheOtherCount) {
    for (const char* text : {"KivDlgFrame F { COLRES = { 0, 1 }; ROWRES = { 0, 2 }; }",
                             "KivDlgFrame F { ROWRES = { 0, 2 }; COLRES = { 0, 1 }; }"}) {
        auto* f = static_cast<KivDBContainer*>(Node(text, "F"));
        int columns = 0, rows = 0;
        f->GetLayout(columns, rows);
        EXPECT_EQ(columns, 2) << text;
        EXPECT_EQ(rows, 3) << text;
        int column_flags[2] = {}, row_flags[3] = {};
        f->GetResizeability(column_flags, row_flags);
        EXPECT_EQ((std::vector<int>(column_flags, column_flags + 2)), (std::vector<int>{1, 1})) << text;
        EXPECT_EQ((std::vector<int>(row_flags, row_flags + 3)), (std::vector<int>{1, 0, 1})) << text;
    }
}

TEST_F(Statements, ColumnVisibilityAndWidths) {
    KivDBComponent* l =
        Component("KivDlgMultiList X { FATHER = D; CC = 3; COLVIS = { 1, 60, -1 }; COLWTH = { 0, 120, 2 }; }");
    int visible[3] = {}, widths[3] = {};
    l->GetColumnVisibility(visible);
    l->GetColumnTextWidths(widths);
    EXPECT_EQ((std::vector<int>(visible, visible + 3)), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ((std::vector<int>(widths, widths + 3)), (std::vector<int>{120, 0, 0}));
}

// More columns than the lists can address: the lists still cover every column.
TEST_F(Statements, ColumnListsCoverLargeColumnCounts) {
    KivDBComponent* l = Component("KivDlgMultiList X { FATHER = D; CC = 80; COLVIS = { 0 }; COLWTH = { 1, 5 }; }");
    std::vector<int> visible(80, -1), widths(80, -1);
    l->GetColumnVisibility(visible.data());
    l->GetColumnTextWidths(widths.data());
    EXPECT_EQ(visible[0], 0);
    EXPECT_EQ(visible[79], 1);
    EXPECT_EQ(widths[1], 5);
    EXPECT_EQ(widths[79], 0);
}

TEST_F(Statements, BlackBoxReadsAsKind19) {
    EXPECT_EQ(Node("KivDlgDialog D { }\nKivDlgBlackBox X { FATHER = D; }", "X")->GetKind(), 19);
}

TEST_F(Statements, StatementWithoutValueBeforeTheBraceIsDropped) {
    KivDBDialog* d = Node("KivDlgDialog D { WIDTH = 4; FATHER = }", "D");
    EXPECT_EQ(d->GetWidth(), 4);
    EXPECT_EQ(d->GetParentName(), "");
}
}  // namespace
