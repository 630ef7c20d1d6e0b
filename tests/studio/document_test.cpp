#include "session/beneath.h"
#include "studio/document.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "session/file_write.h"
#include "studio_fixture.h"

using nlohmann::json;
using namespace kivdb_studio;
using studio_test::Content;

namespace {

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        studio_test::CopyExamples(dir_);
        std::vector<std::string> refused;
        served_ = std::make_unique<ServedDirectories>(std::vector<std::string>{dir_.Path()}, refused);
        document_ = OpenNamed("Settings");
        ASSERT_NE(document_, nullptr);
    }
    std::unique_ptr<Document> OpenNamed(const std::string& name) {
        for (const DescriptionFile& file : served_->List())
            if (file.name == name) {
                std::string error;
                auto document = Document::Open(file, served_->Languages(file), error);
                EXPECT_EQ(error, "");
                return document;
            }
        return nullptr;
    }
    Reply Act(const std::string& ops, const std::string& lang = "") {
        return document_->Apply(json{{"ops", json::parse(ops)}, {"lang", lang}});
    }
    std::string File(const std::string& relative) const { return dir_.Path() + "/" + relative; }
    // Everything the document would write, as one text.
    std::string Everything() {
        json state = document_->State(0);
        json fr = document_->State(1);
        return state["nodes"].dump() + fr["nodes"].dump();
    }

    TempDir dir_;
    std::unique_ptr<ServedDirectories> served_;
    std::unique_ptr<Document> document_;
};

// The node of that name in a state's flat list.
json Node(const json& state, const std::string& name) {
    for (const json& node : state["nodes"])
        if (node["name"] == name) return node;
    return nullptr;
}

const char* kAddButton = R"([{"op": "insert_columns", "container": "Identity", "at": 2},
    {"op": "add", "parent": "Identity", "kind": 101, "name": "Pick", "row": 0, "column": 2},
    {"op": "set", "node": "Pick", "key": "title", "value": "Pick"}])";

}  // namespace

TEST_F(DocumentTest, NoOpSaveLeavesEveryFileAlone) {
    struct stat before, after;
    ASSERT_EQ(stat(File("Settings.KivDlg").c_str(), &before), 0);
    Reply reply = document_->Save(json::object());
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body["saved"], json::array());
    ASSERT_EQ(stat(File("Settings.KivDlg").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(DocumentTest, AnEditChangesOnlyItsLines) {
    std::string description = Content(File("Settings.KivDlg"));
    std::string english = Content(File("Settings.KivMsg"));
    std::string french = Content(File("fr/Settings.KivMsg"));
    ASSERT_EQ(Act(kAddButton).status, 200);
    ASSERT_EQ(Act(R"([{"op": "set", "node": "Pick", "key": "title", "value": "Choisir"}])", "fr").status, 200);
    Reply reply = document_->Save(json::object());
    ASSERT_EQ(reply.status, 200) << reply.body.dump();
    EXPECT_EQ(reply.body["saved"].size(), 3u);

    // The new block follows the frame's last child; nothing else moves.
    std::string block = "KivDlgPushButton Pick\n{\n  FATHER = Identity;\n  GRID = { 0, 2, 1, 1, 0 };\n}\n\n";
    std::size_t at = description.find("KivDlgFrame Startup");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(Content(File("Settings.KivDlg")), description.substr(0, at) + block + description.substr(at));
    std::string line = "Pages.General.Identity.Pick.Title = \"Pick\";\n";
    std::string saved_english = Content(File("Settings.KivMsg"));
    ASSERT_NE(saved_english.find(line), std::string::npos);
    EXPECT_EQ(saved_english.substr(0, saved_english.find(line)) + saved_english.substr(saved_english.find(line) + line.size()), english);
    EXPECT_NE(Content(File("fr/Settings.KivMsg")).find("Pages.General.Identity.Pick.Title = \"Choisir\";\n"), std::string::npos);
    EXPECT_EQ(Content(File("fr/Settings.KivMsg")).size(), french.size() + line.size() + 3);  // "Choisir" is longer by 3

    // What was written loads back the same.
    auto again = OpenNamed("Settings");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->State(1)["nodes"], document_->State(1)["nodes"]);
}

// A page is sent the nodes an edit changed, in the language it changed
// them in, and an undo sends them back as they were.
TEST_F(DocumentTest, AnEditChangesTheKeptNodesOfItsLanguageOnly) {
    const json english = document_->State(0), french = document_->State(1);
    const long before = document_->Version();
    auto since = [&](std::size_t language, long version) {
        return json::parse(document_->StateText(language, version, json::object()));
    };
    ASSERT_EQ(Act(R"([{"op": "set", "node": "NameLabel", "key": "title", "value": "Votre nom :"}])", "fr").status, 200);
    EXPECT_EQ(since(0, before)["changed_nodes"], json::array());
    const json changed = since(1, before)["changed_nodes"];
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0][1]["name"], "NameLabel");
    EXPECT_EQ(changed[0][1]["props"]["title"], "Votre nom :");
    ASSERT_EQ(document_->Undo().status, 200);
    const json undone = since(1, before + 1)["changed_nodes"];
    ASSERT_EQ(undone.size(), 1u);
    EXPECT_EQ(undone[0][1], french["nodes"][undone[0][0].get<std::size_t>()]);
    EXPECT_EQ(document_->State(0)["nodes"], english["nodes"]);
    EXPECT_EQ(document_->Nodes(1), document_->FreshNodes(1));
}

TEST_F(DocumentTest, UndoAndRedoWalkTheHistory) {
    std::string original = Everything();
    ASSERT_EQ(Act(kAddButton).status, 200);
    std::string edited = Everything();
    ASSERT_EQ(Act(R"([{"op": "remove", "node": "NameLabel"}, {"op": "clean", "container": "Identity"}])").status, 200);
    std::string removed = Everything();
    EXPECT_EQ(document_->Undo().status, 200);
    EXPECT_EQ(Everything(), edited);
    EXPECT_EQ(document_->Undo().status, 200);
    EXPECT_EQ(Everything(), original);
    EXPECT_EQ(document_->Undo().status, 409);
    EXPECT_EQ(document_->Redo().status, 200);
    EXPECT_EQ(Everything(), edited);
    EXPECT_EQ(document_->Redo().status, 200);
    EXPECT_EQ(Everything(), removed);
    EXPECT_EQ(document_->Redo().status, 409);
    // A new action drops what was undone.
    EXPECT_EQ(document_->Undo().status, 200);
    ASSERT_EQ(Act(R"([{"op": "set", "node": "UserName", "key": "text_width", "value": 12}])").status, 200);
    EXPECT_FALSE(document_->State(0)["can_redo"].get<bool>());
}

// Undo and redo say what they take back or make again, and the state names
// what the next of each would.
TEST_F(DocumentTest, UndoAndRedoSayWhatTheyDid) {
    struct Case {
        const char* ops;
        const char* words;
    } cases[] = {
        {R"([{"op": "place", "node": "OpenLast", "row": 2, "column": 1}])", "move OpenLast to row 2, column 1"},
        // As the page sends a move: the single cell goes without saying.
        {R"([{"op": "place", "node": "OpenLast", "row": 2, "column": 1, "column_span": 1, "row_span": 1}])",
         "move OpenLast to row 2, column 1"},
        {R"([{"op": "place", "node": "OpenLast", "row": 2, "column": 0, "column_span": 2, "row_span": 1}])",
         "move OpenLast to row 2, column 0, spanning 2 by 1"},
        {kAddButton, "insert a column in Identity, add Pick to Identity at row 0, column 2, set the title of Pick"},
        {R"([{"op": "rename", "node": "NameLabel", "name": "Who"}, {"op": "insert_rows", "container": "Who2", "at": 0}])",
         nullptr},  // refused: nothing to say
        {R"([{"op": "remove", "node": "NameLabel"}])", "delete NameLabel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ops);
        if (!c.words) {
            EXPECT_EQ(Act(c.ops).status, 400);
            continue;
        }
        ASSERT_EQ(Act(c.ops).status, 200);
        EXPECT_EQ(document_->State(0)["undo"], c.words);
        Reply undone = document_->Undo();
        EXPECT_EQ(undone.body["undone"], c.words);
        EXPECT_EQ(document_->State(0)["redo"], c.words);
        Reply redone = document_->Redo();
        EXPECT_EQ(redone.body["redone"], c.words);
    }
    EXPECT_EQ(document_->State(0)["redo"], "");
}

TEST_F(DocumentTest, RemovedNodeComesBackInItsPlace) {
    std::string original = Everything();
    for (const char* name : {"NameLabel", "Identity", "General"}) {
        ASSERT_EQ(Act(std::string(R"([{"op": "remove", "node": ")") + name + "\"}]").status, 200);
        EXPECT_EQ(document_->Undo().status, 200);
        EXPECT_EQ(Everything(), original) << name;
    }
}

TEST_F(DocumentTest, GridEditsGoThroughTheLayoutGrid) {
    std::string original = Everything();
    ASSERT_EQ(Act(R"([{"op": "insert_rows", "container": "Identity", "at": 1},
                      {"op": "insert_columns", "container": "Identity", "at": 0, "count": 2}])").status, 200);
    json state = document_->State(0);
    EXPECT_EQ(Node(state, "Identity")["grid"], json::parse("[4, 3]"));
    EXPECT_EQ(Node(state, "LanguageLabel")["layout"], json::parse("[2, 2, 1, 1, 2]"));
    EXPECT_EQ(Node(state, "Identity")["props"]["column_flags"], json::parse("[0, 0, 0, 1]"));
    ASSERT_EQ(Act(R"([{"op": "clean", "container": "Identity"}])").status, 200);
    EXPECT_EQ(Everything(), original);
    // A move into a taken cell is refused; into a free one, allowed.
    Reply taken = Act(R"([{"op": "place", "node": "NameLabel", "row": 1, "column": 1}])");
    EXPECT_EQ(taken.status, 400);
    EXPECT_EQ(taken.body["error"], "the cell at row 1, column 1 holds Language");
    ASSERT_EQ(Act(R"([{"op": "place", "node": "NameLabel", "row": 2, "column": 0, "column_span": 2}])").status, 200);
    EXPECT_EQ(Node(document_->State(0), "NameLabel")["layout"], json::parse("[2, 0, 2, 1, 2]"));
}

TEST_F(DocumentTest, GridTooLargeToHoldIsNotEdited) {
    dir_.Write("Huge.KivDlg", "KivDlgDialog Huge\n{\n  STYLE = KivDlgGridLayout;\n}\n\n"
                              "KivDlgLabel Far\n{\n  FATHER = Huge;\n  GRID = { 3000, 3000, 1, 1, 0 };\n}\n\n");
    document_ = OpenNamed("Huge");
    ASSERT_NE(document_, nullptr);
    EXPECT_EQ(Node(document_->State(0), "Huge")["grid"], json::parse("[3001, 3001]"));
    for (const char* ops : {R"([{"op": "clean", "container": "Huge"}])", R"([{"op": "insert_rows", "container": "Huge", "at": 0}])",
                            R"([{"op": "place", "node": "Far", "row": 0, "column": 0}])"}) {
        Reply reply = Act(ops);
        EXPECT_EQ(reply.status, 400) << ops;
        EXPECT_NE(reply.body["error"].get<std::string>().find("too large"), std::string::npos) << reply.body.dump();
    }
}

// An edit the files cannot keep is refused, by the kinds' rules: a notify
// window holds nothing that takes a cell, a submenu's place is not saved,
// nor the justification of a node without a place.
TEST_F(DocumentTest, EditsTheFilesCannotKeepAreRefused) {
    struct Case {
        const char* dialog;
        const char* ops;
        const char* error;
    } cases[] = {
        {"ConfirmDelete", R"([{"op": "insert_rows", "container": "ConfirmDelete", "at": 0}])",
         "KivDlgNotify ConfirmDelete has no grid: none of the children it may hold takes a cell"},
        {"ConfirmDelete", R"([{"op": "clean", "container": "ConfirmDelete"}])",
         "KivDlgNotify ConfirmDelete has no grid: none of the children it may hold takes a cell"},
        {"CanvasMenu", R"([{"op": "place", "node": "Arrange", "row": 1, "column": 0}])", "Arrange has no place in a grid"},
        {"CanvasMenu", R"([{"op": "add", "parent": "CanvasMenu", "kind": 134, "name": "Line", "row": 0, "column": 0}])",
         "Line has no place in a grid"},
        {"CanvasMenu", R"([{"op": "set", "node": "CutItem", "key": "justification", "value": 2}])",
         "justification is saved only with a place in a grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ops);
        document_ = OpenNamed(c.dialog);
        ASSERT_NE(document_, nullptr);
        const json before = document_->State(0);
        Reply reply = Act(c.ops);
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.body["error"], c.error);
        EXPECT_EQ(document_->State(0), before);
    }
}

// Empty rows and columns past a grid's last child hold nothing and are not
// kept by a load: a save drops them from the document too, so that it shows
// what the files hold. A stretch flag there would be lost: the save is refused.
TEST_F(DocumentTest, SaveShowsTheGridAsTheFilesKeepIt) {
    const std::string description = Content(File("Settings.KivDlg"));
    ASSERT_EQ(Act(R"([{"op": "insert_columns", "container": "Identity", "at": 2}])").status, 200);
    EXPECT_EQ(Node(document_->State(0), "Identity")["grid"], json::parse("[3, 2]"));
    Reply saved = document_->Save(json::object());
    ASSERT_EQ(saved.status, 200) << saved.body.dump();
    EXPECT_EQ(saved.body["saved"], json::array());
    EXPECT_EQ(saved.body["trimmed"], json::parse(R"(["Identity"])"));
    EXPECT_EQ(Node(document_->State(0), "Identity")["grid"], json::parse("[2, 2]"));
    EXPECT_FALSE(document_->State(0)["dirty"].get<bool>());

    ASSERT_EQ(Act(R"([{"op": "insert_rows", "container": "Identity", "at": 2},
                      {"op": "set", "node": "Identity", "key": "row_flags", "value": [0, 0, 1]}])").status, 200);
    Reply refused = document_->Save(json::object());
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.body["error"], "saving would not keep what is shown: row 2 of Identity stretches, "
                                     "but a load keeps the rows of its grid up to its last child only");
    EXPECT_TRUE(document_->State(0)["dirty"].get<bool>());
    EXPECT_EQ(Content(File("Settings.KivDlg")), description);
}

TEST_F(DocumentTest, RefusedActionsChangeNothing) {
    std::string original = Everything();
    long version = document_->Version();
    struct Case {
        const char* ops;
        const char* lang;
        const char* error;
    } cases[] = {
        {R"([{"op": "explode"}])", "", "unknown operation: explode"},
        {R"([{"node": "Identity"}])", "", "\"op\" (a text) is missing"},
        {R"([{"op": "add", "parent": "Pages", "kind": 15, "name": "F"}])", "",
         "KivDlgTabContainer Pages cannot hold a KivDlgFrame"},
        {R"([{"op": "add", "parent": "Identity", "kind": 101, "name": "A"}, {"op": "add", "parent": "Identity", "kind": 101, "name": "A"}])",
         "", "operation 2: the name A is taken"},
        {R"([{"op": "add", "parent": "Identity", "kind": 101, "name": "a.b"}])", "", "a name is letters and digits only: a.b"},
        {R"([{"op": "add", "parent": "Identity", "kind": 19, "name": "Box"}])", "", "kind 19 cannot be added"},
        {R"([{"op": "remove", "node": "Settings"}])", "", "the dialog itself cannot be removed"},
        {R"([{"op": "remove", "node": "Nobody"}])", "", "no node named Nobody"},
        {R"([{"op": "set", "node": "UserName", "key": "text_width", "value": -1}])", "", "text_width: a whole number from 0 is expected"},
        {R"([{"op": "set", "node": "UserName", "key": "colour", "value": 1}])", "", "unknown property: colour"},
        // Whole numbers past 32 bits, which would wrap to a good small one.
        {R"([{"op": "set", "node": "Identity", "key": "column_flags", "value": [0, 4294967297]}])", "",
         "column_flags: flags are 0 or 1"},
        {R"([{"op": "set", "node": "UserName", "key": "text_width", "value": 18446744073709551615}])", "",
         "text_width: a whole number from 0 is expected"},
        {R"([{"op": "add", "parent": "Identity", "kind": 18446744073709551615, "name": "A"}])", "",
         "\"kind\" must be a whole number from 1 to 200"},
        {R"([{"op": "set", "node": "UserName", "key": "real_min", "value": 1}])", "", "KivDlgEditor has no real_min"},
        {R"([{"op": "set", "node": "Zoom", "key": "unit", "value": "Inch"}])", "",
         "unit is saved only with the style Double (CmbDouble, EdtDouble or SpnDouble)"},
        {R"([{"op": "set", "node": "Language", "key": "text_width", "value": 9}])", "",
         "text_width is saved only with a combo without the style CmbDropDown"},
        {R"([{"op": "set", "node": "NameLabel", "key": "style", "value": ["KivDlgWndModal"]}])", "",
         "style: style KivDlgWndModal is not one of this kind's"},
        {R"([{"op": "set", "node": "NameLabel", "key": "title", "value": 3}])", "", "title: a text is expected"},
        {R"([{"op": "set", "node": "OpenLast", "key": "checked", "value": 1}])", "", "checked: true or false is expected"},
        {R"([{"op": "set", "node": "NameLabel", "key": "checked", "value": true}])", "", "KivDlgLabel has no checked"},
        {R"([{"op": "insert_columns", "container": "Identity", "at": 9}])", "", "\"at\" must be a whole number from 0 to 2"},
        {R"([{"op": "insert_columns", "container": "NameLabel", "at": 0}])", "", "NameLabel is not a container"},
        {R"([{"op": "place", "node": "NameLabel", "row": 4000, "column": 4000}])", "", "the grid would grow too large"},
        {R"([{"op": "insert_rows", "container": "Identity", "at": 0, "count": 4096}])", "", "the grid would grow too large"},
        {R"([{"op": "set", "node": "NameLabel", "key": "title", "value": "x"}])", "de", "no catalog language de"},
    };
    for (const Case& c : cases) {
        Reply reply = Act(c.ops, c.lang);
        EXPECT_EQ(reply.status, 400) << c.ops;
        EXPECT_EQ(reply.body["error"], c.error) << c.ops;
    }
    for (json bad : {json(nullptr), json::array(), json{{"ops", json::array()}}, json{{"ops", "add"}}}) {
        EXPECT_EQ(document_->Apply(bad).status, 400) << bad.dump();
    }
    EXPECT_EQ(Everything(), original);
    EXPECT_EQ(document_->Version(), version);
}

TEST_F(DocumentTest, SettingsReadBackFromTheSavedFiles) {
    struct Case {
        const char* node;
        const char* key;
        json value;
    } cases[] = {
        {"Settings", "width", 600},
        {"Settings", "default_button", "KivDlgWndCANCEL"},
        {"Settings", "style", json::parse(R"(["KivDlgWndModal", "KivDlgWndOK"])")},
        {"Identity", "column_flags", json::parse("[1, 1]")},
        {"NameLabel", "justification", 30},
        {"Zoom", "real_min", -2.5},
        {"Zoom", "value_format", "%4.1f"},
        {"Tolerance", "unit", "Inch"},
        {"Margin", "max_char_width", 20},
        {"IndexProgress", "int_step", 5},
        {"RecentFiles", "visible_line_count", 9},
        {"ClearRecent", "title", "Clear \"all\" files"},
        {"ClearRecent", "help", "Two\nlines"},
        {"OpenLast", "checked", true},
        {"ShowTips", "checked", true},
    };
    json ops = json::array();
    for (const Case& c : cases) ops.push_back({{"op", "set"}, {"node", c.node}, {"key", c.key}, {"value", c.value}});
    Reply applied = document_->Apply(json{{"ops", ops}});
    ASSERT_EQ(applied.status, 200) << applied.body.dump();
    ASSERT_EQ(document_->Save(json::object()).status, 200);
    auto again = OpenNamed("Settings");
    ASSERT_NE(again, nullptr);
    json state = again->State(0);
    for (const Case& c : cases) EXPECT_EQ(Node(state, c.node)["props"][c.key], c.value) << c.node << " " << c.key;
}

TEST_F(DocumentTest, TextsBelongToTheirLanguage) {
    ASSERT_EQ(Act(R"([{"op": "set", "node": "NameLabel", "key": "title", "value": "Nom complet :"}])", "fr").status, 200);
    EXPECT_EQ(Node(document_->State(0), "NameLabel")["props"]["title"], "Name:");
    EXPECT_EQ(Node(document_->State(1), "NameLabel")["props"]["title"], "Nom complet :");
    ASSERT_EQ(document_->Save(json::object()).status, 200);
    EXPECT_EQ(Content(File("Settings.KivDlg")), Content(KIVDB_SOURCE_DIR "/examples/Settings.KivDlg"));
    EXPECT_EQ(Content(File("Settings.KivMsg")), Content(KIVDB_SOURCE_DIR "/examples/Settings.KivMsg"));
}

TEST_F(DocumentTest, ChangeOnDiskIsNeverOverwrittenSilently) {
    ASSERT_EQ(Act(kAddButton).status, 200);
    // Another hand's change, in the writer's own form.
    auto with_label = [](const std::string& text, const std::string& name) {
        std::size_t at = text.find("KivDlgFrame Startup");
        return text.substr(0, at) + "KivDlgLabel " + name + "\n{\n  FATHER = Identity;\n}\n\n" + text.substr(at);
    };
    std::string theirs = with_label(Content(File("Settings.KivDlg")), "Extra");
    ASSERT_EQ(kivdb_session::WriteFileSafely(File("Settings.KivDlg"), theirs), "");
    Reply refused = document_->Save(json::object());
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.body["conflicts"][0], File("Settings.KivDlg"));
    EXPECT_EQ(Content(File("Settings.KivDlg")), theirs);
    // Reloading takes their version and drops the edit.
    ASSERT_EQ(document_->Reload().status, 200);
    EXPECT_NE(Node(document_->State(0), "Extra"), nullptr);
    EXPECT_EQ(Node(document_->State(0), "Pick"), nullptr);
    EXPECT_FALSE(document_->State(0)["can_undo"].get<bool>());
    // Keeping one's own version overwrites on purpose.
    ASSERT_EQ(Act(kAddButton).status, 200);
    ASSERT_EQ(kivdb_session::WriteFileSafely(File("Settings.KivDlg"), with_label(theirs, "Extra2")), "");
    EXPECT_EQ(document_->Save(json::object()).status, 409);
    EXPECT_EQ(document_->Save(json{{"keep", true}}).status, 200);
    EXPECT_NE(Content(File("Settings.KivDlg")).find("KivDlgPushButton Pick"), std::string::npos);
}

TEST_F(DocumentTest, SaveRefusesToLoseWhatOnlyTheFileHeld) {
    std::string canonical = Content(File("Settings.KivDlg"));
    std::string spaced = canonical;
    spaced.replace(spaced.find("  HEIGHT = 455;"), 15, "HEIGHT=455;");
    std::string wide = canonical;
    wide.replace(wide.find("GRID = { 0, 0,"), 14, "GRID = { 70000, 0,");
    struct Case {
        std::string text;
        const char* loss;  // null: the writer's form keeps everything
    } cases[] = {
        {"// kept by hand\n" + canonical, "line 1: comment would be lost"},
        {canonical + "KivDlgLabel Stray\n{\n  FATHER = Nobody;\n}\n",
         "block Stray belongs to no tree of Settings and would be lost"},
        // A value the model cannot hold reads back as the model holds it: only the text knows.
        {wide, "grid row 70000 is outside -32768..32767: it reads as 4464, and would be written so"},
        {spaced, nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(kivdb_session::WriteFileSafely(File("Settings.KivDlg"), c.text), "");
        document_ = OpenNamed("Settings");
        ASSERT_NE(document_, nullptr);
        ASSERT_EQ(Act(kAddButton).status, 200);
        Reply reply = document_->Save(json::object());
        if (!c.loss) {
            EXPECT_EQ(reply.status, 200) << reply.body.dump();
            EXPECT_EQ(Content(File("Settings.KivDlg")).find("HEIGHT=455;"), std::string::npos);
            continue;
        }
        EXPECT_EQ(reply.status, 422);
        EXPECT_EQ(reply.body["files"][0], File("Settings.KivDlg"));
        EXPECT_NE(reply.body["error"].get<std::string>().find(c.loss), std::string::npos) << reply.body["error"];
        EXPECT_EQ(Content(File("Settings.KivDlg")), c.text);
    }
}

// What the tree lost in loading (a block whose FATHER is misspelled, a
// misspelled style) is among the problems, at its place in the file, for as
// long as the file holds it; the problems of the edited tree come with them.
TEST_F(DocumentTest, ProblemsOfTheFileAsOnDiskComeWithTheTree) {
    const std::string odd =
        "KivDlgDialog Odd\n{\n  STYLE = KivDlgWndModal;\n}\n\n"
        "KivDlgFrame Box\n{\n  FATHER = Odd;\n  STYLE = KivDlgGridLayot;\n  GRID = { 0, 0, 1, 1, 0 };\n}\n\n"
        "KivDlgPushButton Go\n{\n  FATHER = Bx;\n  GRID = { 0, 0, 1, 1, 0 };\n}\n";
    ASSERT_EQ(kivdb_session::WriteFileSafely(File("Odd.KivDlg"), odd), "");
    document_ = OpenNamed("Odd");
    ASSERT_NE(document_, nullptr);
    struct Expected {
        const char* code;
        int line, column;
        const char* node;
    } expected[] = {{"unknown-style", 9, 11, "Box"}, {"unknown-father", 15, 12, "Go"}};
    json problems = document_->State(0)["problems"];
    ASSERT_EQ(problems.size(), 2u) << problems.dump();
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].code);
        EXPECT_EQ(problems[i]["code"], expected[i].code);
        EXPECT_EQ(problems[i]["severity"], "error");
        EXPECT_EQ(problems[i]["line"], expected[i].line);
        EXPECT_EQ(problems[i]["column"], expected[i].column);
        EXPECT_EQ(problems[i]["node"], expected[i].node);
        EXPECT_EQ(problems[i]["in_file"], true);
    }
    // An edit that makes a problem of its own adds it, placed in the text as it would be saved.
    ASSERT_EQ(Act(R"([{"op":"rename","node":"Odd","name":"Other"}])").status, 200);
    problems = document_->State(0)["problems"];
    ASSERT_EQ(problems.size(), 3u) << problems.dump();
    EXPECT_EQ(problems[2]["in_file"], false);
    // A catalog text leaves them as they were; taking the rename back takes its problem away.
    ASSERT_EQ(Act(R"([{"op":"set","node":"Other","key":"title","value":"Odd"}])").status, 200);
    EXPECT_EQ(document_->State(0)["problems"], problems);
    ASSERT_EQ(document_->Undo().status, 200);
    ASSERT_EQ(document_->Undo().status, 200);
    EXPECT_EQ(document_->State(0)["problems"].size(), 2u);
}

// Blocks whose FATHER names no node show beside the tree, where each is
// re-parented under a container (by the kind rules of an add, in free
// cells) or deleted with the blocks beneath it; a save keeps what was
// chosen, and refuses while one waits or the file's form loses anything else.
TEST_F(DocumentTest, OrphanedBlocksAreReParentedOrDeleted) {
    const std::string lost =
        "KivDlgDialog Lost\n{\n  STYLE = KivDlgWndModal;\n}\n\n"
        "KivDlgFrame Box\n{\n  FATHER = Lost;\n  GRID = { 0, 0, 1, 1, 0 };\n}\n\n"
        "KivDlgLabel Note\n{\n  FATHER = Box;\n  GRID = { 0, 0, 1, 1, 0 };\n}\n\n"
        "KivDlgPushButton Go\n{\n  FATHER = Bx;\n  GRID = { 0, 0, 1, 1, 0 };\n}\n\n"
        "KivDlgFrame Gone\n{\n  FATHER = Nowhere;\n  GRID = { 0, 1, 1, 1, 0 };\n}\n\n"
        "KivDlgPushButton Inner\n{\n  FATHER = Gone;\n  GRID = { 0, 0, 1, 1, 0 };\n}\n";
    for (const std::string& prefix : {std::string(), std::string("// by hand\n")}) {
        SCOPED_TRACE(prefix);
        ASSERT_EQ(kivdb_session::WriteFileSafely(File("Lost.KivDlg"), prefix + lost), "");
        document_ = OpenNamed("Lost");
        ASSERT_NE(document_, nullptr);
        json orphans = document_->State(0)["orphans"];
        ASSERT_EQ(orphans.size(), 2u) << orphans.dump();
        EXPECT_EQ(orphans[0]["father"], "Bx");
        EXPECT_EQ(orphans[0]["nodes"][0]["name"], "Go");
        EXPECT_EQ(orphans[1]["nodes"].size(), 2u);  // Gone with Inner beneath it
        EXPECT_EQ(Node(document_->State(0), "Go"), nullptr);

        struct Refusal {
            const char* ops;
            const char* why;
        } refusals[] = {
            {R"([{"op": "adopt", "node": "Go", "parent": "Note"}])", "KivDlgLabel Note cannot hold a KivDlgPushButton"},
            {R"([{"op": "adopt", "node": "Go", "parent": "Box"}])", "the cell at row 0, column 0 holds Note"},
            {R"([{"op": "adopt", "node": "Go", "parent": "Bx"}])", "no node named Bx"},
            {R"([{"op": "adopt", "node": "Inner", "parent": "Box"}])", "no orphaned block named Inner"},
            {R"([{"op": "set", "node": "Go", "key": "title", "value": "Go"}])", "no node named Go"},
            {R"([{"op": "add", "parent": "Box", "kind": 101, "name": "Inner"}])", "the name Inner is taken"},
        };
        for (const Refusal& r : refusals) {
            Reply reply = Act(r.ops);
            EXPECT_EQ(reply.status, 400) << r.ops;
            EXPECT_EQ(reply.body["error"], r.why) << r.ops;
        }
        const std::string untouched = Everything() + document_->State(0)["orphans"].dump();

        ASSERT_EQ(Act(R"([{"op": "adopt", "node": "Go", "parent": "Box", "row": 1, "column": 0}])").status, 200);
        EXPECT_EQ(Node(document_->State(0), "Go")["layout"], json::parse("[1, 0, 1, 1, 0]"));
        EXPECT_EQ(document_->State(0)["orphans"].size(), 1u);
        Reply undone = document_->Undo();
        EXPECT_EQ(undone.body["undone"], "re-parent Go to Box at row 1, column 0");
        EXPECT_EQ(Everything() + document_->State(0)["orphans"].dump(), untouched);
        ASSERT_EQ(document_->Redo().status, 200);
        // One still waits: the save names it and writes nothing.
        Reply waiting = document_->Save(json::object());
        EXPECT_EQ(waiting.status, 422);
        EXPECT_NE(waiting.body["error"].get<std::string>().find("block Gone belongs to no tree of Lost"), std::string::npos)
            << waiting.body["error"];
        ASSERT_EQ(Act(R"([{"op": "remove", "node": "Gone"}])").status, 200);
        EXPECT_EQ(document_->State(0)["orphans"].size(), 0u);
        Reply saved = document_->Save(json::object());
        if (!prefix.empty()) {
            // The rest of the file's form is judged as before.
            EXPECT_EQ(saved.status, 422);
            EXPECT_NE(saved.body["error"].get<std::string>().find("line 1: comment would be lost"), std::string::npos)
                << saved.body["error"];
            EXPECT_EQ(Content(File("Lost.KivDlg")), prefix + lost);
            continue;
        }
        ASSERT_EQ(saved.status, 200) << saved.body.dump();
        const std::string written = Content(File("Lost.KivDlg"));
        EXPECT_NE(written.find("KivDlgPushButton Go\n{\n  FATHER = Box;\n  GRID = { 1, 0, 1, 1, 0 };\n}"), std::string::npos)
            << written;
        EXPECT_EQ(written.find("Gone"), std::string::npos) << written;
        EXPECT_EQ(written.find("Inner"), std::string::npos) << written;
        // Nothing of the file is lost any more: its own problems are gone.
        const json problems = document_->State(0)["problems"];
        for (const json& problem : problems) EXPECT_EQ(problem["in_file"], false) << problem.dump();
        // Brought back by an undo after the save, an orphan is a loss again.
        ASSERT_EQ(document_->Undo().status, 200);
        EXPECT_EQ(document_->State(0)["orphans"].size(), 1u);
        EXPECT_EQ(document_->Save(json::object()).status, 422);
    }
}

TEST_F(DocumentTest, NewDialogIsWrittenOnFirstSave) {
    auto file = served_->Planned(0, "Fresh");
    ASSERT_TRUE(file);
    std::string error;
    auto fresh = Document::Create(*file, 2, error);
    ASSERT_NE(fresh, nullptr) << error;
    EXPECT_EQ(Document::Create(*served_->Planned(0, "Settings"), 2, error), nullptr);
    EXPECT_EQ(error, "Settings exists already; open it instead");
    EXPECT_EQ(Document::Create(*file, 15, error), nullptr);
    ASSERT_EQ(fresh->Apply(json::parse(R"({"ops": [{"op": "add", "parent": "Fresh", "kind": 101, "name": "Go", "row": 0, "column": 0},
        {"op": "set", "node": "Fresh", "key": "title", "value": "Fresh"}]})")).status, 200);
    ASSERT_EQ(fresh->Save(json::object()).status, 200);
    EXPECT_EQ(Content(File("Fresh.KivDlg")),
              "KivDlgDialog Fresh\n{\n  STYLE = KivDlgGridLayout;\n}\n\nKivDlgPushButton Go\n{\n  FATHER = Fresh;\n"
              "  GRID = { 0, 0, 1, 1, 0 };\n}\n\n");
    EXPECT_EQ(Content(File("Fresh.KivMsg")), "Title = \"Fresh\";\n");
    EXPECT_EQ(Content(File("Fresh.KivRsc")), "<missing>");

    // A catalog of that name left behind is not overwritten.
    dir_.Write("Orphan.KivMsg", "Title = \"Kept\";\n");
    auto orphan = Document::Create(*served_->Planned(0, "Orphan"), 2, error);
    ASSERT_NE(orphan, nullptr);
    ASSERT_EQ(orphan->Apply(json::parse(R"({"ops": [{"op": "set", "node": "Orphan", "key": "title", "value": "New"}]})")).status, 200);
    EXPECT_EQ(orphan->Save(json::object()).status, 422);
    EXPECT_EQ(Content(File("Orphan.KivMsg")), "Title = \"Kept\";\n");
    EXPECT_EQ(Content(File("Orphan.KivDlg")), "<missing>");
}

// A description and its catalog reached through symbolic links: the save
// replaces the files the links name, and the links stay links.
TEST_F(DocumentTest, SaveReplacesWhatALinkNamesAndKeepsTheLink) {
    namespace fs = std::filesystem;
    if (!kivdb_session::ResolvesBeneath())
        GTEST_SKIP() << "this kernel (or memcheck) cannot resolve beneath a directory: no link is followed";
    fs::create_directory(File("real-files"));
    for (const char* name : {"Settings.KivDlg", "Settings.KivMsg"}) {
        fs::rename(File(name), File(std::string("real-files/") + name));
        fs::create_symlink(std::string("real-files/") + name, File(name));
        fs::permissions(File(std::string("real-files/") + name), fs::perms(0640));
    }
    document_ = OpenNamed("Settings");
    ASSERT_NE(document_, nullptr);
    ASSERT_EQ(Act(kAddButton).status, 200);
    Reply reply = document_->Save(json::object());
    ASSERT_EQ(reply.status, 200) << reply.body.dump();
    for (const char* name : {"Settings.KivDlg", "Settings.KivMsg"}) {
        EXPECT_TRUE(fs::is_symlink(File(name))) << name;
        const std::string target = File(std::string("real-files/") + name);
        EXPECT_NE(Content(target).find("Pick"), std::string::npos) << name;
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, fs::perms(0640)) << name;
    }
}

// A save killed at any moment leaves the description and its catalogs all
// as they were or all as saved, and no temporary file: the child applies
// an edit that changes three files in two directories, says it is about to
// save, and is killed after a delay that sweeps the save from before its
// start to past its end.
TEST_F(DocumentTest, AKilledSaveLeavesTheOldSetOrTheNew) {
    const std::vector<std::string> files = {File("Settings.KivDlg"), File("Settings.KivMsg"), File("fr/Settings.KivMsg")};
    auto set = [&files] {
        std::vector<std::string> contents;
        for (const std::string& file : files) contents.push_back(Content(file));
        return contents;
    };
    auto temporaries = [this] {
        int count = 0;
        for (const char* directory : {"", "fr"})
            for (const auto& entry : std::filesystem::directory_iterator(File(directory)))
                if (entry.path().filename().string().front() == '.') ++count;
        return count;
    };
    const std::vector<std::string> old_set = set();
    // Saves in a child; gives how it ended (a wait status) and, in `took`,
    // the time from its word that it saves to its end.
    std::chrono::microseconds took{};
    auto save_killed_after = [&](std::chrono::microseconds delay, bool kill_it) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            if (Act(kAddButton).status != 200 || Act(R"([{"op": "set", "node": "Pick", "key": "title", "value": "Choisir"}])", "fr").status != 200)
                _exit(3);
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(3);
            _exit(document_->Save(json::object()).status == 200 ? 0 : 4);
        }
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        const auto start = std::chrono::steady_clock::now();
        const auto until = start + delay;
        while (std::chrono::steady_clock::now() < until) {
        }
        if (kill_it) kill(child, SIGTERM);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        return status;
    };
    auto restore = [&] {
        for (std::size_t i = 0; i < files.size(); ++i) ASSERT_EQ(kivdb_session::WriteFileSafely(files[i], old_set[i]), "");
    };

    int status = save_killed_after(std::chrono::microseconds(0), false);
    const std::chrono::microseconds save = took;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::vector<std::string> new_set = set();
    ASSERT_NE(new_set, old_set);
    int old_seen = 0, new_seen = 0;
    constexpr int kSteps = 24;
    for (int step = 0; step <= kSteps; ++step) {
        restore();
        save_killed_after(save * step / (kSteps / 2), true);
        const std::vector<std::string> after = set();
        EXPECT_TRUE(after == old_set || after == new_set) << "killed at step " << step;
        old_seen += after == old_set;
        new_seen += after == new_set;
        EXPECT_EQ(temporaries(), 0) << "killed at step " << step;
    }
    // The sweep reached both sides of the save.
    EXPECT_GT(old_seen, 0);
    EXPECT_GT(new_seen, 0);
}
