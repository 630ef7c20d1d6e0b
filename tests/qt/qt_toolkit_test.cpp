// kivdb::qt: descriptions built into real Qt widgets, their setters' effects,
// their catalog texts, and what Qt is asked for and cannot do.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "builder/dialog_builder.h"
#include "builder/dialog_generator.h"
#include "host/application.h"
#include "host/widgets.h"
#include "model/dialog_node.h"
#include "model/kinds.h"
#include "qt/kivdb_qt.h"
#include "qt/qt_private.h"
#include "reader/resource_parser.h"
#include "tests/support/temp_dir.h"

namespace {

// Serves as the deleter of WidgetPtr, so that a widget is given up through Release and not through
// delete.
struct ReleaseObject {
    void operator()(KivBaseUnknown* object) const {
        if (object) object->Release();
    }
};
using WidgetPtr = std::unique_ptr<KivDialog, ReleaseObject>;

// Built on the source directory given at compile time, so the tests find the examples from
// whatever directory they are run in.
const std::string kExamples = std::string(KIVDB_SOURCE_DIR) + "/examples";

// A description built by the widget generator into a Qt-backed window of
// its root's kind, with catalogs along `path`.
struct Built {
    explicit Built(const char* path) : qt(path) {}
    // Declared before `window` and therefore destroyed after it: the window is released while its
    // toolkit still exists.
    KivQtToolkit qt;
    WidgetPtr window;
    QWidget* Top() { return qt.Widget(window.get()); }
    template <typename W>
    W* Find(const char* name) {
        // findChild searches the whole tree below the window by object name, and the widgets carry
        // the names of their blocks. A menu deep in a bar is thus found by its own name alone.
        // Without a window the answer is null, like that for an unknown name.
        QWidget* top = Top();
        return top ? top->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }
};

// Reads the description, makes a detached widget for its root, attaches that to Qt and then has
// the generator add the children. When reading fails or gives no root, the result is still a
// Built, but with a null window. Callers have to check for that, and the test of hostile
// descriptions uses it to pass over files that do not load.
std::unique_ptr<Built> BuildNamed(const std::string& name, const std::string& path) {
    auto built = std::make_unique<Built>(path.c_str());
    KivDBResourceParser reader;
    reader.SetMode(KivDBResourceParser::KivDBParserStructureOnly);
    if (!reader.LoadDialogResources(KivString(name.c_str()), path.c_str())) return built;
    KivDBDialog* root = reader.GetDBDialog();
    if (!root) return built;
    built->window.reset(KivDBDialogGenerator::MakeDetachedWidget(root));
    if (built->window) {
        // The root is attached under the description's name before its children are generated, the
        // same order as in the test below that makes its widgets by hand.
        built->qt.Attach(built->window.get(), name.c_str());
        KivDBDialogGenerator generator;
        generator.BuildDialogChildren(root, built->window.get());
    }
    // The description tree is given up only now, because the generator has been walking it until
    // here. The early returns above come before there is a tree to release.
    root->Release();
    // Called before the result is handed out, so what the tests read from a Built, its warnings
    // included, is the state after settling.
    built->qt.Settle();
    return built;
}

// A description of a few literal lines, with its message and resource catalogs.
std::unique_ptr<Built> BuildText(const TempDir& dir, const std::string& description, const std::string& messages = "",
                                 const std::string& resources = "") {
    // The three files share the name T, under which BuildNamed looks for them in the directory.
    // The catalogs are written even when they are empty.
    dir.Write("T.KivDlg", description);
    dir.Write("T.KivMsg", messages);
    dir.Write("T.KivRsc", resources);
    return BuildNamed("T", dir.Path());
}

// Joins the warnings into one text, a line for each in the order they were given. Tests compare
// the whole of it, so an unexpected warning fails just as a missing one does.
std::string Warnings(const KivQtToolkit& qt) {
    std::string text;
    for (const KivQtWarning& w : qt.Warnings()) text += w.Text() + "\n";
    return text;
}

// Follows one example from its files to the finished Qt widgets. The expected values repeat what
// the example's description and catalogs say, so a change to the example needs the same change
// here.
TEST(QtToolkit, SettingsBecomesARealDialog) {
    auto built = BuildNamed("Settings", kExamples);
    // qobject_cast gives null for a widget of another class as well as for no widget, so the
    // assertion below covers both.
    auto* dialog = qobject_cast<QDialog*>(built->Top());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Settings");
    EXPECT_TRUE(dialog->isModal());
    // An exact size holds only under the style, font and resolution that the main of the Qt tests
    // sets.
    EXPECT_EQ(dialog->size(), QSize(560, 455));
    // This name is the toolkit's own and not that of a block: dialogs built from quite different
    // sources carry it too.
    auto* buttons = dialog->findChild<QDialogButtonBox*>("kivdb_buttons");
    ASSERT_NE(buttons, nullptr);
    // The set of flags is compared as a whole, so a button too many fails as well as one missing.
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel |
                                              QDialogButtonBox::Help);
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Ok)->isDefault());
    EXPECT_EQ(buttons->button(QDialogButtonBox::Apply)->text(), "Apply");

    auto* pages = built->Find<QTabWidget>("Pages");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), "General");
    EXPECT_EQ(pages->tabText(2), "Files");

    auto* name = built->Find<QLineEdit>("UserName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->maxLength(), 64);
    // Two texts fill three properties: the short one is both tool tip and accessible name, the
    // long one is the status tip.
    EXPECT_EQ(name->toolTip(), "Your name");
    EXPECT_EQ(name->statusTip(), "The name shown on every document you create");
    EXPECT_EQ(name->accessibleName(), "Your name");
    auto* identity = built->Find<QGroupBox>("Identity");
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(identity->title(), "Identity");
    auto* grid = qobject_cast<QGridLayout*>(identity->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnStretch(1), 1);
    // These starting values are no valid cell. If the editor were not in this grid, indexOf would
    // give -1, getItemPosition would write nothing, and the comparison would fail.
    int row = -1, column = -1, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(name), &row, &column, &rows, &columns);
    EXPECT_EQ(std::vector<int>({row, column, rows, columns}), std::vector<int>({0, 1, 1, 1}));
    EXPECT_EQ(grid->itemAt(grid->indexOf(name))->alignment(), Qt::AlignVCenter);  // left and right: fills its width

    auto* zoom = built->Find<QDoubleSpinBox>("Zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(std::vector<double>({zoom->minimum(), zoom->maximum(), zoom->singleStep()}),
              std::vector<double>({10, 400, 10}));
    EXPECT_EQ(zoom->decimals(), 0);
    EXPECT_EQ(zoom->suffix(), " %");
    auto* tolerance = built->Find<QDoubleSpinBox>("Tolerance");
    ASSERT_NE(tolerance, nullptr);
    EXPECT_EQ(tolerance->decimals(), 3);
    EXPECT_EQ(tolerance->suffix(), " mm");
    // Compared with a tolerance because 0.05 has no exact binary form.
    EXPECT_NEAR(tolerance->singleStep(), 0.05, 1e-6);

    auto* recent = built->Find<QTreeWidget>("RecentFiles");
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->columnCount(), 3);
    EXPECT_EQ(recent->headerItem()->text(1), "Opened");
    auto* progress = built->Find<QProgressBar>("IndexProgress");
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isEnabled());
    EXPECT_EQ(progress->maximum(), 250);
    auto* quality = built->Find<QSlider>("Quality");
    ASSERT_NE(quality, nullptr);
    // QSlider counts in whole numbers only, so a value with one decimal is held multiplied by ten:
    // 1000 here stands for 100.0.
    EXPECT_EQ(quality->maximum(), 1000);  // one decimal: tenths
    // The example's icon names are its own, in no icon theme.
    EXPECT_EQ(Warnings(built->qt),
              "ShowTips: icon \"tip\" is not in the icon theme: a placeholder is shown\n"
              "ClearRecent: icon \"clear\" is not in the icon theme: a placeholder is shown\n"
              "Browse: icon \"folder_open\" is not in the icon theme: a placeholder is shown\n");
}

// A message box's catalogs hold only its title: it is its message too.
TEST(QtToolkit, MessageBoxesShowTheirTitleAsTheirMessage) {
    auto built = BuildNamed("ConfirmDelete", kExamples);
    // The cast also proves that the root became a real message box and not a plain dialog.
    auto* box = qobject_cast<QMessageBox*>(built->Top());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Delete the selected shapes?");
    EXPECT_EQ(box->text(), "Delete the selected shapes?");
}

TEST(QtToolkit, SettingsInFrenchFromItsCatalogs) {
    // The folders of the path are separated by semicolons, and the French one comes first: its
    // texts win over those next to the example, which the first test reads.
    auto built = BuildNamed("Settings", kExamples + "/fr;" + kExamples);
    ASSERT_NE(built->Top(), nullptr);
    // QString takes a plain character array as UTF-8, so this source has to stay saved in UTF-8
    // for the accents to match.
    EXPECT_EQ(built->Top()->windowTitle(), "Préférences");
    EXPECT_EQ(built->Find<QTabWidget>("Pages")->tabText(0), "Général");
    EXPECT_EQ(built->Top()->findChild<QDialogButtonBox*>("kivdb_buttons")->button(QDialogButtonBox::Cancel)->text(),
              "Annuler");
}

// Every kind the toolkit makes has a Qt class; the application's own kinds have none.
TEST(QtToolkit, EveryToolkitKindHasAQtClass) {
    for (int i = 0; i < KindCount(); ++i) {
        const KivKindInfo& kind = AllKinds()[i];
        // One comparison covers both directions: a toolkit kind without a Qt class fails, and so
        // does an application kind that has one.
        EXPECT_EQ(KivQtClassOf(kind.code) != nullptr, kind.maker == KivKindMaker::Toolkit) << kind.class_name;
    }
}

TEST(QtToolkit, JustificationBecomesAlignment) {
    struct Row {
        unsigned justification;
        int alignment;
    };
    // Opposite sides together mean that the widget fills that direction, which Qt expresses by
    // giving no flag for it: left, right and bottom leave only AlignBottom. A single side gives
    // its own flag, and a direction with no side at all is centred, so left alone also gets
    // AlignVCenter. A constant width cancels the filling across: all four sides then give
    // AlignHCenter, while the height is still filled.
    const Row rows[] = {
        {KIVGRID_4SIDES, 0},
        {KIVGRID_LEFT, Qt::AlignLeft | Qt::AlignVCenter},
        {KIVGRID_RIGHT | KIVGRID_TOP, Qt::AlignRight | Qt::AlignTop},
        {KIVGRID_LEFT | KIVGRID_RIGHT | KIVGRID_BOTTOM, Qt::AlignBottom},
        {KIVGRID_CENTER, Qt::AlignCenter},
        {KIVGRID_4SIDES | KIVGRID_CST_WIDTH, Qt::AlignHCenter},
        {0, Qt::AlignCenter},
    };
    for (const Row& r : rows) EXPECT_EQ(KivQtAlignment(r.justification), r.alignment) << r.justification;
}

// Each setter's real effect, read back from the Qt object's properties.
TEST(QtToolkit, SettersHaveTheirRealEffect) {
    TempDir dir;
    // GRID lists the row, the column, the number of columns spanned, the number of rows spanned
    // and the justification. Level's { 0, 1, 1, 3 } is therefore row 0, column 1, one column wide
    // and three rows high.
    auto built = BuildText(dir,
                           "KivDlgDialog T { STYLE = KivDlgWndNoButton; COLRES = { 1 }; ROWRES = { 0 }; }\n"
                           "KivDlgEditor Secret { FATHER = T; STYLE = KivDlgEdtPassword|KivDlgEdtReadOnly; MaxCharW = 8;"
                           " GRID = { 0, 0, 1, 1, KIVGRID_LEFT }; }\n"
                           "KivDlgEditor Notes { FATHER = T; STYLE = KivDlgEdtMultiline; GRID = { 1, 0, 1, 1, 30 }; }\n"
                           "KivDlgSpinner Count { FATHER = T; MIN = 1.0; MAX = 9.0; STEP = 4.0; FORM = \"n=%2.1f kg\";"
                           " GRID = { 2, 0, 1, 1, KIVGRID_LEFT }; }\n"
                           "KivDlgSlider Level { FATHER = T; STYLE = KivDlgCtrVertical; MIN = 0.0; MAX = 50.0; STEP = 5;"
                           " GRID = { 0, 1, 1, 3, KIVGRID_TOP|KIVGRID_BOTTOM }; }\n"
                           "KivDlgScrollBar Pan { FATHER = T; MIN = -5; MAX = 5; BOXSIZE = 3; GRID = { 3, 0, 2, 1, 30 }; }\n"
                           "KivDlgLabel Tag { FATHER = T; STYLE = KivDlgLabRight; GRID = { 4, 0, 1, 1, KIVGRID_RIGHT }; }\n"
                           "KivDlgCheckButton Opt { FATHER = T; STATE = KivDlgCheck; GRID = { 5, 0, 1, 1, 2 }; }\n"
                           "KivDlgCombo Pick { FATHER = T; STYLE = KivDlgCmbEntry; TH = 5; GRID = { 6, 0, 1, 1, 2 }; }\n"
                           "KivDlgPushButton Go { FATHER = T; STYLE = KivDlgPusRepetitive|KivDlgPusNoShadow;"
                           " GRID = { 7, 0, 1, 1, KIVGRID_CENTER }; }\n"
                           "KivDlgSelectorList Many { FATHER = T; STYLE = KivDlgLstMultisel; GRID = { 8, 0, 1, 1, 30 }; }\n"
                           "KivDlgSplitter Split { FATHER = T; STYLE = KivDlgCtrVertical; GRID = { 9, 0, 1, 1, 30 }; }\n"
                           "KivDlgSpinner Fine { FATHER = T; STYLE = KivDlgSpnDouble; PREC = 5; GRID = { 10, 0, 1, 1, 2 }; }\n"
                           "KivDlgSpinner Plain { FATHER = T; MIN = 1.0; MAX = 9.0; STEP = 4.0; FORM = \"%f\";"
                           " GRID = { 11, 0, 1, 1, 2 }; }\n");
    struct Row {
        const char* name;
        const char* property;
        const char* value;
    };
    // STEP is the number of steps over the range, not their size: Count runs from 1 to 9 in 4
    // steps, so its single step is (9 - 1) / 4 = 2, and Level from 0 to 50 in 5 steps, so 50 / 5 =
    // 10. FORM is split around its conversion: "n=%2.1f kg" gives the prefix "n=", the suffix "
    // kg" and one decimal.
    const Row rows[] = {
        {"Secret", "echoMode", "Password"},  {"Secret", "readOnly", "true"},       {"Secret", "maxLength", "8"},
        {"Count", "minimum", "1"},           {"Count", "maximum", "9"},            {"Count", "singleStep", "2"},
        {"Count", "prefix", "n="},           {"Count", "suffix", " kg"},           {"Count", "decimals", "1"},
        {"Level", "orientation", "Vertical"}, {"Level", "maximum", "50"},          {"Level", "singleStep", "10"},
        {"Pan", "minimum", "-5"},            {"Pan", "maximum", "5"},              {"Pan", "pageStep", "3"},
        {"Opt", "checked", "true"},          {"Pick", "editable", "true"},         {"Pick", "maxVisibleItems", "5"},
        {"Go", "autoRepeat", "true"},        {"Go", "flat", "true"},               {"Many", "selectionMode", "ExtendedSelection"},
        {"Split", "orientation", "Vertical"},
        // A precision of 5, which the builder leaves to the toolkit; printf's
        // six decimals of a fixed conversion without a precision.
        {"Fine", "decimals", "5"},           {"Plain", "decimals", "6"},
    };
    for (const Row& r : rows) {
        QObject* object = built->Find<QObject>(r.name);
        ASSERT_NE(object, nullptr) << r.name;
        // Reading the properties as strings lets one table hold numbers, flags and enumerations,
        // the latter by the names of their values. A property that the object does not have gives
        // an empty string and so fails.
        EXPECT_EQ(object->property(r.property).toString().toStdString(), r.value) << r.name << "." << r.property;
    }
    // className names the object's exact class: a multi-line editor becomes another Qt class than
    // the QLineEdit of the other editors.
    EXPECT_STREQ(built->Find<QObject>("Notes")->metaObject()->className(), "QPlainTextEdit");
    // This is how the label places its text, which comes from STYLE. Where the label sits in its
    // cell is a matter of GRID.
    EXPECT_EQ(built->Find<QLabel>("Tag")->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    // The dialog's grid lies on an inner widget, not on the dialog itself, so Top()->layout()
    // would not be the grid of the description.
    auto* grid = qobject_cast<QGridLayout*>(built->Top()->findChild<QWidget*>("kivdb_content")->layout());
    ASSERT_NE(grid, nullptr);
    // COLRES and ROWRES list the indices of the lines that take up extra space, not a factor for
    // each line: { 1 } stretches column 1 and { 0 } stretches row 0. The rows thus have the
    // factors 1, 0 and the columns 0, 1.
    EXPECT_EQ(std::vector<int>({grid->rowStretch(0), grid->rowStretch(1), grid->columnStretch(0), grid->columnStretch(1)}),
              std::vector<int>({1, 0, 0, 1}));
    int row = -1, column = -1, rows_spanned = 0, columns_spanned = 0;
    grid->getItemPosition(grid->indexOf(built->Find<QWidget>("Level")), &row, &column, &rows_spanned, &columns_spanned);
    // getItemPosition gives the row span before the column span, the reverse of GRID, so { 0, 1,
    // 1, 3 } reads back as 0, 1, 3, 1.
    EXPECT_EQ(std::vector<int>({row, column, rows_spanned, columns_spanned}), std::vector<int>({0, 1, 3, 1}));
    // Top and bottom together fill the height, so only the centring across is left as a flag.
    EXPECT_EQ(grid->itemAt(grid->indexOf(built->Find<QWidget>("Level")))->alignment(), Qt::AlignHCenter);
    EXPECT_EQ(grid->itemAt(grid->indexOf(built->Find<QWidget>("Go")))->alignment(), Qt::AlignCenter);
    EXPECT_EQ(built->Find<QWidget>("Go")->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);  // constant size
    // Had a setting been refused instead of carried out, its warning would show up here.
    EXPECT_EQ(Warnings(built->qt), "");
}

// The setters no description reaches alone: the selected page, given before
// the pages exist, the default button and a widget's sensitivity; and sizes
// in characters of the widget's font.
TEST(QtToolkit, PagesButtonsSensitivityAndCharacterSizes) {
    KivQtToolkit qt;
    // The cast gives the null pointer a type, which selects the constructor that takes an
    // application. The dialog is made without one.
    WidgetPtr dialog(new KivDlgDialog(static_cast<KivInteractiveApplication*>(nullptr), "D",
                                      KivDlgWndOK | KivDlgWndCANCEL | KivDlgGridLayout));
    qt.Attach(dialog.get());
    static_cast<KivDlgDialog*>(dialog.get())->SetDefaultButton(KivDlgWndCANCEL);
    auto* tabs = new KivDlgTabContainer(dialog.get(), "Tabs");
    // There are no pages yet, and QTabWidget ignores an index it does not have. The choice
    // therefore has to be kept until the pages below are added. Pages count from 0, so 1 is "Two".
    tabs->SetSelectedPage(1, 0);
    new KivDlgTabPage(tabs, "One", KivDlgGridLayout);
    new KivDlgTabPage(tabs, "Two", KivDlgGridLayout);
    auto* narrow = new KivDlgEditor(dialog.get(), "Narrow");
    narrow->SetVisibleTextWidth(10);
    auto* wide = new KivDlgEditor(dialog.get(), "Wide");
    wide->SetVisibleTextWidth(40);
    wide->SetSensitivity(KivDlgDisable);
    QWidget* top = qt.Widget(dialog.get());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->findChild<QTabWidget*>("Tabs")->currentIndex(), 1);
    auto* buttons = top->findChild<QDialogButtonBox*>("kivdb_buttons");
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Cancel)->isDefault());
    // Ok is the default button in the Settings example. Naming Cancel has to take that role away
    // from Ok, not merely give it to Cancel as well.
    EXPECT_FALSE(buttons->button(QDialogButtonBox::Ok)->isDefault());
    auto* wide_edit = top->findChild<QLineEdit*>("Wide");
    auto* narrow_edit = top->findChild<QLineEdit*>("Narrow");
    EXPECT_FALSE(wide_edit->isEnabled());
    EXPECT_TRUE(narrow_edit->isEnabled());
    // 30 characters (digits of its font) more make the difference, whatever the frame.
    EXPECT_NEAR(wide_edit->minimumWidth() - narrow_edit->minimumWidth(),
                30 * QFontMetricsF(wide_edit->font()).horizontalAdvance(QLatin1Char('0')), 1.0);
}

TEST(QtToolkit, MenusGetMnemonicsAcceleratorsHelpAndIcons) {
    TempDir dir;
    // A catalog key is the path of block names below the root, with the root itself left out: Quit
    // in File in Menus is Menus.File.Quit.
    auto built = BuildText(dir,
                           "KivDlgDocument T {}\n"
                           "KivDlgBarMenu Menus { FATHER = T; }\n"
                           "KivDlgSubMenu File { FATHER = Menus; }\n"
                           "KivDlgPushItem Quit { FATHER = File; }\n"
                           "KivDlgRadioItem Small { FATHER = File; }\n"
                           "KivDlgRadioItem Large { FATHER = File; STATE = KivDlgCheck; }\n"
                           "KivDlgSeparatorItem Line { FATHER = File; }\n",
                           "Menus.File.Title = \"File\";\nMenus.File.Mnemonic = \"F\";\n"
                           "Menus.File.Quit.Title = \"Quit & close\";\nMenus.File.Quit.Mnemonic = \"Q\";\n"
                           "Menus.File.Quit.Accelerator = \"Ctrl+Q\";\nMenus.File.Quit.Help = \"Leaves\";\n",
                           "Menus.File.Quit.Icon = \"no-such-icon-anywhere\";\n");
    auto* file = built->Find<QMenu>("File");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), "&File");
    auto* quit = file->findChild<QAction*>("Quit");
    ASSERT_NE(quit, nullptr);
    // Qt reads a single & as the mark of a mnemonic. The one in the title is therefore doubled to
    // show as itself, and a new one goes before the mnemonic's letter: "Quit & close" with Q
    // becomes "&Quit && close".
    EXPECT_EQ(quit->text(), "&Quit && close");
    EXPECT_EQ(quit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // The one Help text of the catalog serves all three of Qt's help properties.
    EXPECT_EQ(std::vector<QString>({quit->toolTip(), quit->statusTip(), quit->whatsThis()}),
              std::vector<QString>({"Leaves", "Leaves", "Leaves"}));
    EXPECT_FALSE(quit->icon().isNull());  // the placeholder
    auto* small = file->findChild<QAction*>("Small");
    auto* large = file->findChild<QAction*>("Large");
    // The description names no group. The two radio items of this menu share an action group all
    // the same, and through it Qt keeps only one of them checked. The assertion also guards the
    // pointers used below.
    ASSERT_TRUE(small && large && small->actionGroup());
    EXPECT_EQ(small->actionGroup(), large->actionGroup());
    EXPECT_TRUE(large->isChecked());
    EXPECT_TRUE(file->findChild<QAction*>("Line")->isSeparator());
    EXPECT_EQ(Warnings(built->qt), "Quit: icon \"no-such-icon-anywhere\" is not in the icon theme: a placeholder is shown\n");
}

// From the keyboard: a label's mnemonic gives its field the focus, an
// accelerator triggers its menu item.
TEST(QtToolkit, MnemonicsAndAcceleratorsWorkFromTheKeyboard) {
    TempDir dir;
    // Nothing in the description ties the label to a field. Name, in the next column of the same
    // row, is the one that must get the focus, and Other, one row below, must not. The mnemonic is
    // written into the title here and not under a Mnemonic key.
    auto built = BuildText(dir,
                           "KivDlgDocument T { COLRES = { 1 }; }\n"
                           "KivDlgLabel NameLabel { FATHER = T; GRID = { 0, 0, 1, 1, KIVGRID_LEFT }; }\n"
                           "KivDlgEditor Name { FATHER = T; GRID = { 0, 1, 1, 1, 6 }; }\n"
                           "KivDlgEditor Other { FATHER = T; GRID = { 1, 1, 1, 1, 6 }; }\n"
                           "KivDlgBarMenu Menus { FATHER = T; }\n"
                           "KivDlgSubMenu File { FATHER = Menus; }\n"
                           "KivDlgPushItem Quit { FATHER = File; }\n",
                           "NameLabel.Title = \"&Name:\";\nMenus.File.Quit.Title = \"Quit\";\n"
                           "Menus.File.Quit.Accelerator = \"Ctrl+Q\";\n");
    QWidget* window = built->Top();
    ASSERT_NE(window, nullptr);
    window->show();
    QApplication::setActiveWindow(window);
    // Qt delivers shortcuts only in the active window, and focusWidget() is null without one, so
    // the keys have to wait for the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The focus starts on the other editor, so the check below passes only if the mnemonic really
    // moves it.
    built->Find<QLineEdit>("Other")->setFocus();
    QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), built->Find<QLineEdit>("Name"));
    QSignalSpy triggered(window->findChild<QAction*>("Quit"), &QAction::triggered);
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    // Exactly one: had two actions claimed the same keys, Qt would call the shortcut ambiguous and
    // trigger neither.
    EXPECT_EQ(triggered.count(), 1);
}

// What Qt cannot hold where the description puts it: a warning, and the
// window without that widget.
TEST(QtToolkit, WhatQtCannotDoIsLeftOutWithAWarning) {
    struct Row {
        const char* blocks;  // below a dialog T with a frame F
        // The name of an object that must not exist, or null for the rows with a bad grid cell,
        // whose widget is only required to stay hidden.
        const char* left_out;
        const char* warning;
    };
    // The warnings give the rows first, so GRID's 600 columns by 1 row is reported as "spans 1 x
    // 600". In the row with Sub and Inner only the sub-menu is named: its item goes with it and
    // gets no warning of its own.
    const Row rows[] = {
        {"KivDlgPushItem Item { FATHER = F; }", "Item", "Item: a menu item outside a menu is left out\n"},
        {"KivDlgSubMenu Sub { FATHER = F; }\nKivDlgPushItem Inner { FATHER = Sub; }", "Inner",
         "Sub: a sub-menu outside a menu is left out\n"},
        {"KivDlgStatusBar Bar { FATHER = F; }", "Bar", "Bar: a status bar outside a window is left out\n"},
        {"KivDlgPushButton Far { FATHER = F; GRID = { 0, 0, 600, 1, KIVGRID_LEFT }; }", nullptr,
         "Far: the grid cell (row 0, column 0, spans 1 x 600) is outside the grid: the widget is left out\n"},
        {"KivDlgPushButton Up { FATHER = F; GRID = { -3, 0, 1, 1, KIVGRID_LEFT }; }", nullptr,
         "Up: the grid cell (row -3, column 0, spans 1 x 1) is outside the grid: the widget is left out\n"},
        {"KivDlgTabPage Page { FATHER = F; }\nKivDlgPushButton OnPage { FATHER = Page; GRID = { 0, 0, 1, 1, 2 }; }",
         "OnPage", ""},  // the builder itself makes no tab page outside a tab container
    };
    for (const Row& r : rows) {
        TempDir dir;
        auto built = BuildText(dir, std::string("KivDlgDialog T { STYLE = KivDlgWndNoButton; }\n"
                                                "KivDlgFrame F { FATHER = T; GRID = { 0, 0, 1, 1, 30 }; }\n") +
                                        r.blocks + "\n");
        ASSERT_NE(built->Top(), nullptr) << r.blocks;
        // The window is shown and its events are run first, so the checks see the state after Qt
        // has laid it out, when a stray widget would have appeared with its parent.
        built->Top()->show();
        QApplication::processEvents();
        if (r.left_out) {
            EXPECT_EQ(built->Top()->findChild<QObject*>(r.left_out), nullptr) << r.blocks;
        }
        EXPECT_EQ(Warnings(built->qt), r.warning) << r.blocks;
        for (QWidget* w : built->Top()->findChildren<QWidget*>()) {
            if (w->property("kivdbKind").toInt() == 101) {
                // isHidden tells the widget's own state. isVisible would also be false merely
                // because a parent is not shown.
                EXPECT_TRUE(w->isHidden()) << r.blocks;
            }
        }
        // Only the offending widget is lost: the frame that was to hold it is still built.
        EXPECT_NE(built->Find<QGroupBox>("F"), nullptr) << r.blocks;
    }
}

// Frames nested deeper than Qt can safely lay out: the deepest are left out.
TEST(QtToolkit, NestingBeyondQtsDepthIsLeftOut) {
    // Builds a chain of 150 frames, each the father of the next, with F1 directly in the dialog.
    // The number in a frame's name is thus its depth.
    std::string text = "KivDlgDialog T { STYLE = KivDlgWndNoButton; }\n";
    for (int i = 1; i <= 150; ++i)
        text += "KivDlgFrame F" + std::to_string(i) + " { FATHER = " + (i == 1 ? std::string("T") : "F" + std::to_string(i - 1)) +
                "; GRID = { 0, 0, 1, 1, 30 }; }\n";
    TempDir dir;
    auto built = BuildText(dir, text);
    ASSERT_NE(built->Top(), nullptr);
    built->Top()->show();
    QApplication::processEvents();
    // F100 is the deepest frame kept and F101 the first one dropped, so the limit of 100 counts
    // the frames and not the dialog around them.
    EXPECT_NE(built->Find<QGroupBox>("F100"), nullptr);
    EXPECT_EQ(built->Find<QGroupBox>("F101"), nullptr);
    // A single warning stands for the 50 frames that are dropped: F102 to F150 lie inside F101 and
    // go with it unmentioned.
    EXPECT_EQ(Warnings(built->qt),
              "F101: nested more than 100 levels deep, where Qt's layouts and painting recurse: it is left out\n");
}

// Every description of the fixtures and fuzz corpora that loads is built and
// shown without a crash or an abort from Qt.
TEST(QtToolkit, HostileDescriptionsBuildWithoutCrashing) {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"fuzz/corpus/reader", "fuzz/corpus/reader_catalogs", "tests/data", "examples"}) {
        // With an error code, a folder that cannot be opened gives an empty iteration instead of
        // an exception. The assertion on the number of files then catches a wrong source
        // directory.
        std::error_code error;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(KIVDB_SOURCE_DIR) / folder, error))
            if (entry.is_regular_file() && entry.path().extension() != ".KivMsg" && entry.path().extension() != ".KivRsc")
                files.push_back(entry.path());
    }
    ASSERT_GT(files.size(), 20u);
    int built_count = 0;
    for (const auto& file : files) {
        TempDir dir;
        // Opened as binary so that the bytes of the corpora reach the reader unchanged.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string catalogs;
        auto built = BuildText(dir, text.str());
        // A description that does not load is no failure in itself. The count at the end demands
        // more than ten that do, so the test cannot pass by skipping everything.
        if (!built->window) continue;
        ++built_count;
        if (QWidget* top = built->Top()) {
            // Showing the window and running its events makes Qt lay it out, so the test goes
            // beyond the mere building of the widgets.
            top->show();
            QApplication::processEvents();
            top->hide();
        }
    }
    EXPECT_GT(built_count, 10);
}

}  // namespace
