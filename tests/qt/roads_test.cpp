// Both roads into real windows: every example and generator fixture built by
// KivDialogBuilder into a Qt-backed dialog, and by its generated creation
// code compiled against kivdb::qt, gives the same Qt widget tree (classes,
// object names, parents, geometry, texts, values), but for the differences
// the two roads are meant to have (kRoadDifferences).
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "builder/dialog_builder.h"
#include "builder/dialog_generator.h"
#include "host/application.h"
#include "qt/kivdb_qt.h"
#include "tests/codegen/dialog_trees.h"
#include "tests/codegen/generated_dialog.h"

namespace {

using kivcodegen::GeneratedDialog;
using kivcodegen::TreePtr;
using kivcodegen::WidgetPtr;

// One line of a described tree.
struct QtRecord {
    std::string path;  // the object names from the top, joined by "/"
    std::string class_name;
    int kind = 0;
    std::map<std::string, std::string> values;
};

std::vector<QtRecord> Parse(const std::string& text) {
    static const QRegularExpression line(QStringLiteral("^( *)(\\S+) \"([^\"]*)\"(?:: (.*))?$"));
    static const QRegularExpression separator(QStringLiteral("; (?=[A-Za-z]+=)"));
    std::vector<QtRecord> records;
    std::vector<std::string> names;
    std::istringstream lines(text);
    for (std::string raw; std::getline(lines, raw);) {
        const QRegularExpressionMatch m = line.match(QString::fromStdString(raw));
        if (!m.hasMatch()) continue;
        const std::size_t depth = static_cast<std::size_t>(m.capturedLength(1) / 2);
        names.resize(depth);
        names.push_back(m.captured(3).toStdString());
        QtRecord record;
        for (const std::string& n : names) record.path += (record.path.empty() ? "" : "/") + n;
        record.class_name = m.captured(2).toStdString();
        for (const QString& value : m.captured(4).split(separator, Qt::SkipEmptyParts)) {
            const qsizetype at = value.indexOf(QLatin1Char('='));
            record.values[value.left(at).toStdString()] = value.mid(at + 1).toStdString();
        }
        record.kind = std::atoi(record.values["kivdbKind"].c_str());
        records.push_back(std::move(record));
    }
    return records;
}

// A difference the roads are meant to have: for these kinds, this value
// ("": the whole widget, which only the generated code makes). One that
// changes a widget's size or place moves the others of its window too: their
// geometry is then not compared.
struct RoadDifference {
    std::set<int> kinds;
    std::string value;
    bool moves_others;
    const char* reason;
};
const RoadDifference kRoadDifferences[] = {
    {{0, 111, 112}, "", true, "custom components and parameter editors exist only in the generated code"},
    {{123}, "enabled", false, "the builder always makes a progress bar insensitive"},
    {{1, 2, 3, 4, 11}, "kivdbHint", true,
     "the generated code sets a size unless height and width are both 0, the builder only when neither is"},
    {{105}, "columns", true, "only the generated code hides columns and sets column widths of a multi-column list"},
    {{105}, "kivdbVisibleColumns", false, "the generated code sets the visible column count also when there is none"},
    {{108}, "kivdbMagnitude", false, "a double spinner gets its unit or else its magnitude from the builder, both from the code"},
};
bool IsGeometry(const std::string& value) { return value == "geometry" || value == "minimumSize"; }

const RoadDifference* Explained(int kind, const std::string& value) {
    for (const RoadDifference& d : kRoadDifferences)
        if (d.value == value && d.kinds.count(kind)) return &d;
    return nullptr;
}

// Every difference between the two trees, one a line, with the differences
// the roads are meant to have left out; `met` marks the rows that explained one.
std::string Differences(const std::vector<QtRecord>& code, const std::vector<QtRecord>& built, std::vector<bool>* met) {
    std::map<std::string, const QtRecord*> by_path;
    for (const QtRecord& r : built) by_path[r.path] = &r;
    std::set<std::string> in_code;
    std::vector<std::string> lines;
    // The containers whose children move: an explained difference in one of
    // them; geometry below them, and of the windows and containers around
    // them, is not compared.
    std::vector<std::string> moved;
    auto note = [&](const RoadDifference* d, const std::string& path) {
        if (met && d) (*met)[static_cast<std::size_t>(d - kRoadDifferences)] = true;
        if (d && d->moves_others) moved.push_back(path.substr(0, path.rfind('/')));
        return d != nullptr;
    };
    struct Geometry {
        std::string path, line;
    };
    std::vector<Geometry> geometry;
    for (const QtRecord& c : code) {
        in_code.insert(c.path);
        auto it = by_path.find(c.path);
        if (it == by_path.end()) {
            if (!note(Explained(c.kind, ""), c.path)) lines.push_back(c.path + " (" + c.class_name + "): only in the generated code");
            continue;
        }
        const QtRecord& b = *it->second;
        if (b.class_name != c.class_name) {
            lines.push_back(c.path + ": generated " + c.class_name + ", builder " + b.class_name);
            continue;
        }
        std::set<std::string> names;
        for (const auto& [name, value] : c.values) names.insert(name);
        for (const auto& [name, value] : b.values) names.insert(name);
        for (const std::string& name : names) {
            auto cv = c.values.find(name), bv = b.values.find(name);
            const std::string code_value = cv == c.values.end() ? "(none)" : cv->second;
            const std::string built_value = bv == b.values.end() ? "(none)" : bv->second;
            if (code_value == built_value || note(Explained(c.kind, name), c.path)) continue;
            const std::string line = c.path + " (" + c.class_name + "): " + name + ": generated " + code_value +
                                     ", builder " + built_value;
            if (IsGeometry(name))
                geometry.push_back({c.path, line});
            else
                lines.push_back(line);
        }
    }
    for (const QtRecord& b : built)
        if (!in_code.count(b.path)) lines.push_back(b.path + " (" + b.class_name + "): only in the builder's window");
    auto around = [&](const std::string& path) {
        return std::any_of(moved.begin(), moved.end(), [&](const std::string& container) {
            return path.rfind(container + "/", 0) == 0 || (container + "/").rfind(path + "/", 0) == 0;
        });
    };
    for (const Geometry& g : geometry)
        if (!around(g.path)) lines.push_back(g.line);
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The window shown offscreen, laid out, described, with the windows that
// building it made on the application (a document below the root is one).
std::string Describe(KivQtToolkit& qt, KivDialog* top, int open) {
    std::string text;
    auto describe = [&](KivDialog* window) {
        QWidget* widget = qt.Widget(window);
        if (!widget) return;
        widget->show();
        QApplication::processEvents();
        text += KivQtDescribeTree(widget);
        widget->hide();
    };
    describe(top);
    KivApplication* application = KivApplication::MainApplication();
    while (application->GetWindowCount() > open) {
        KivDialog* window = application->GetWindow(open + 1);
        describe(window);
        application->CloseWindow(window);
    }
    return text;
}

struct Roads {
    std::string code;
    std::string built;
    std::string failure;
};

Roads BuildBoth(const GeneratedDialog& dialog) {
    Roads roads;
    setenv("KivMsgCatalogPath", dialog.directory, 1);
    TreePtr tree = kivcodegen::LoadStructure(dialog);
    if (!tree) {
        roads.failure = "the description does not load";
        return roads;
    }
    KivApplication* application = KivApplication::MainApplication();
    const int open = application->GetWindowCount();
    {
        KivQtToolkit qt(dialog.directory);
        qt.AttachApplication();
        WidgetPtr built(KivDBDialogGenerator::MakeDetachedWidget(tree.get()));
        if (!built) {
            roads.failure = "the builder makes no widget for the root";
            return roads;
        }
        qt.Attach(built.get(), dialog.name);
        KivDBDialogGenerator generator;
        KivDialogBuilder builder{KivString(dialog.name)};
        const bool built_all = dialog.tree_file[0] != '\0' ? generator.BuildDialogChildren(tree.get(), built.get()) != nullptr
                                                            : builder.Build(built.get()) == 1;
        if (!built_all) roads.failure = "the builder does not build the description";
        roads.built = Describe(qt, built.get(), open);
        qt.DetachApplication();
    }
    {
        KivQtToolkit qt(dialog.directory);
        qt.AttachApplication();
        WidgetPtr generated(dialog.make(KivDBDialogGenerator::GetWidgetStyle(tree.get()), &qt));
        roads.code = Describe(qt, generated.get(), open);
        qt.DetachApplication();
    }
    return roads;
}

class QtRoads : public testing::TestWithParam<GeneratedDialog> {};

TEST_P(QtRoads, GiveTheSameWindow) {
    const GeneratedDialog& dialog = GetParam();
    const Roads roads = BuildBoth(dialog);
    ASSERT_EQ(roads.failure, "");
    ASSERT_FALSE(roads.built.empty());
    EXPECT_EQ(Differences(Parse(roads.code), Parse(roads.built), nullptr), "")
        << dialog.set << "/" << dialog.name << "\ngenerated:\n" << roads.code << "builder:\n" << roads.built;
}

INSTANTIATE_TEST_SUITE_P(Descriptions, QtRoads, testing::ValuesIn(kivcodegen::Sorted()),
                         [](const testing::TestParamInfo<GeneratedDialog>& info) {
                             return std::string(info.param.set) + "_" + info.param.name;
                         });

// A difference outside the table names the widget and the value; an
// explained one that moves its siblings leaves their geometry out.
TEST(QtRoadDifferences, NamesWhatDiffersOutsideTheTable) {
    const std::string code =
        "QDialog \"D\": geometry=0,0 10x10; kivdbKind=2\n"
        "  QPushButton \"Ok\": text=OK; geometry=1,1 5x5; kivdbKind=101\n"
        "  QWidget \"Box\": kivdbHint=50x-1; kivdbKind=11\n";
    const std::string built =
        "QDialog \"D\": geometry=0,0 10x12; kivdbKind=2\n"
        "  QPushButton \"Ok\": text=Okay; geometry=1,2 5x5; kivdbKind=101\n"
        "  QWidget \"Box\": kivdbKind=11\n"
        "  QLabel \"Extra\": kivdbKind=122\n";
    EXPECT_EQ(Differences(Parse(code), Parse(built), nullptr),
              "D/Ok (QPushButton): text: generated OK, builder Okay\n"
              "D/Extra (QLabel): only in the builder's window\n");
    const std::string unplaced = "QDialog \"D\": geometry=0,0 10x10; kivdbKind=2\n"
                                 "  QPushButton \"Ok\": text=OK; geometry=1,1 5x5; kivdbKind=101\n";
    EXPECT_EQ(Differences(Parse(unplaced), Parse(built.substr(0, built.find("  QWidget \"Box"))), nullptr),
              "D/Ok (QPushButton): text: generated OK, builder Okay\n"
              "D (QDialog): geometry: generated 0,0 10x10, builder 0,0 10x12\n"
              "D/Ok (QPushButton): geometry: generated 1,1 5x5, builder 1,2 5x5\n");
}

// A difference that no description shows is no longer tested, or no longer there.
TEST(QtRoadDifferences, EachIsMetByADescription) {
    std::vector<bool> met(std::size(kRoadDifferences), false);
    for (const GeneratedDialog& dialog : kivcodegen::Sorted()) {
        const Roads roads = BuildBoth(dialog);
        Differences(Parse(roads.code), Parse(roads.built), &met);
    }
    for (std::size_t i = 0; i < met.size(); ++i) EXPECT_TRUE(met[i]) << kRoadDifferences[i].reason;
}

}  // namespace
