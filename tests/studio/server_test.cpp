// The server over loopback: what a browser, another site or a rebound DNS
// name could send it.
#include "studio/server.h"

#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "studio/preview.h"
#include "studio_fixture.h"

using nlohmann::json;
using namespace kivdb_studio;
namespace fs = std::filesystem;

namespace {

const std::string kToken = "0123456789abcdef0123456789abcdef";

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        studio_test::CopyExamples(dir_);
        // What lies beside the served directory and must stay out of reach.
        std::ofstream(outside_.Path() + "/Secret.KivDlg") << "KivDlgDialog Secret\n{\n}\n";
        std::ofstream(outside_.Path() + "/ConfirmDelete.KivRsc") << "Icon = \"secret\";\n";
        fs::create_symlink(outside_.Path() + "/Secret.KivDlg", dir_.Path() + "/Linked.KivDlg");
        fs::create_symlink(outside_.Path(), dir_.Path() + "/de");
        std::ofstream(outside_.Path() + "/Settings.KivMsg") << "Title = \"secret\";\n";
        fs::create_symlink(outside_.Path() + "/ConfirmDelete.KivRsc", dir_.Path() + "/ConfirmDelete.KivRsc");

        std::vector<std::string> refused;
        served_ = std::make_unique<ServedDirectories>(std::vector<std::string>{dir_.Path()}, refused);
        server_ = std::make_unique<StudioServer>(*served_, kToken);
        server_->SetWaitPatience(std::chrono::milliseconds(3000));
        std::string error;
        ASSERT_TRUE(server_->Bind(0, error)) << error;
        thread_ = std::thread([this] { server_->Run(); });
        port_ = server_->port();
        host_ = "127.0.0.1:" + std::to_string(port_);
        for (const DescriptionFile& file : served_->List())
            if (file.name == "Settings") settings_ = file.id;
        ASSERT_FALSE(settings_.empty());
    }
    void TearDown() override {
        server_->Stop();
        if (thread_.joinable()) thread_.join();
    }
    httplib::Headers Headers(httplib::Headers extra = {}) const {
        extra.emplace("Cookie", "kivdb_studio_" + std::to_string(port_) + "=" + kToken);
        return extra;
    }
    httplib::Result Post(const std::string& path, const std::string& body, httplib::Headers extra = {}) {
        httplib::Client client("127.0.0.1", port_);
        return client.Post(path.c_str(), Headers(extra), body, "application/json");
    }
    httplib::Result Get(const std::string& path, httplib::Headers extra = {}) {
        httplib::Client client("127.0.0.1", port_);
        return client.Get(path.c_str(), Headers(extra));
    }
    std::string OpenSettings() {
        auto opened = Post("/api/open", json{{"file", settings_}}.dump());
        EXPECT_EQ(opened->status, 200);
        return json::parse(opened->body)["doc"];
    }
    json State(const std::string& doc) { return json::parse(Get("/api/doc/" + doc)->body); }

    TempDir dir_, outside_;
    std::unique_ptr<ServedDirectories> served_;
    std::unique_ptr<StudioServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::string host_, settings_;
};

}  // namespace

TEST_F(ServerTest, TokenOpensThePageOnceThenTheCookieCarriesIt) {
    httplib::Client client("127.0.0.1", port_);
    EXPECT_EQ(client.Get("/")->status, 403);
    EXPECT_EQ(client.Get("/api/session")->status, 403);
    EXPECT_EQ(client.Get(("/api/session?token=" + kToken).c_str())->status, 403);
    EXPECT_EQ(client.Get("/?token=00000000000000000000000000000000")->status, 403);
    auto first = client.Get(("/?token=" + kToken).c_str());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 303);
    EXPECT_EQ(first->get_header_value("Location"), "/");
    EXPECT_EQ(first->get_header_value("Set-Cookie"),
              "kivdb_studio_" + std::to_string(port_) + "=" + kToken + "; Path=/; HttpOnly; SameSite=Strict");
    auto page = Get("/");
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_FALSE(page->has_header("Access-Control-Allow-Origin"));
    EXPECT_EQ(Get("/studio.js")->status, 200);
    EXPECT_EQ(server_->Address(), "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + kToken);
}

TEST_F(ServerTest, PreviewIsFramedByTheStudioOnlyAndSandboxed) {
    std::string doc = OpenSettings();
    auto page = Get("/api/doc/" + doc + "/preview?lang=fr");
    ASSERT_TRUE(page);
    if (!HasPreview()) {
        EXPECT_EQ(page->status, 503);
        return;
    }
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value_count("Content-Security-Policy"), 1u);
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("frame-ancestors 'self'; sandbox allow-scripts"), std::string::npos);
    EXPECT_EQ(page->get_header_value("X-Frame-Options"), "SAMEORIGIN");
    EXPECT_NE(page->body.find("Pr\xc3\xa9" "f\xc3\xa9rences"), std::string::npos);  // the French title
    EXPECT_EQ(Get("/api/doc/" + doc + "/preview?lang=xx")->status, 400);
    // Every other answer may not be framed at all.
    EXPECT_EQ(Get("/")->get_header_value("X-Frame-Options"), "DENY");
}

// Each drawing says the version it draws and where its widgets and grid
// lines lie; it goes uncompressed (brotli took seconds on the page's font),
// and without the font for a frame that has it.
TEST_F(ServerTest, PreviewCarriesItsVersionAndLeavesOutTheFontOnRequest) {
    if (!HasPreview()) GTEST_SKIP() << "built without the preview";
    std::string doc = OpenSettings();
    auto whole = Get("/api/doc/" + doc + "/preview?lang=", {{"Accept-Encoding", "br, gzip"}});
    ASSERT_EQ(whole->status, 200);
    EXPECT_FALSE(whole->has_header("Content-Encoding"));
    EXPECT_NE(whole->body.find("<script id=\"kivdb-studio\" type=\"application/json\">{\"grids\":"), std::string::npos);
    EXPECT_NE(whole->body.find(",\"version\":1,\"widgets\":"), std::string::npos);
    EXPECT_NE(whole->body.find("\"n\":\"Identity\""), std::string::npos);
    ASSERT_EQ(Post("/api/doc/" + doc + "/apply",
                   R"({"ops": [{"op": "set", "node": "Identity", "key": "title", "value": "Who"}]})")->status, 200);
    auto next = Get("/api/doc/" + doc + "/preview?lang=&font=none");
    ASSERT_EQ(next->status, 200);
    EXPECT_NE(next->body.find(",\"version\":2,\"widgets\":"), std::string::npos);
    EXPECT_NE(next->body.find(">Who<"), std::string::npos);
    EXPECT_NE(next->body.find("url(data:font/ttf;base64,)"), std::string::npos);
    EXPECT_LT(next->body.size() * 5, whole->body.size());
}

// A page that shows a version is sent only the nodes changed since, while
// their order holds; the whole list otherwise.
TEST_F(ServerTest, StateSinceAVersionSendsOnlyTheChangedNodes) {
    std::string doc = OpenSettings();
    const json first = State(doc);
    ASSERT_EQ(first["version"], 1);
    auto apply = [&](const std::string& ops) { return Post("/api/doc/" + doc + "/apply", R"({"ops": )" + ops + "}")->status; };
    ASSERT_EQ(apply(R"([{"op": "set", "node": "Identity", "key": "title", "value": "Who"}])"), 200);
    json since = json::parse(Get("/api/doc/" + doc + "?since=1")->body);
    EXPECT_FALSE(since.contains("nodes"));
    EXPECT_EQ(since["since"], 1);
    EXPECT_EQ(since["version"], 2);
    ASSERT_EQ(since["changed_nodes"].size(), 1u);
    const json whole = State(doc);
    const std::size_t index = since["changed_nodes"][0][0];
    EXPECT_EQ(whole["nodes"][index]["name"], "Identity");
    EXPECT_EQ(since["changed_nodes"][0][1], whole["nodes"][index]);
    // Nothing changed since the version shown: nothing sent.
    EXPECT_EQ(json::parse(Get("/api/doc/" + doc + "?since=2")->body)["changed_nodes"], json::array());
    // A node added changes the order: the whole list.
    ASSERT_EQ(apply(R"([{"op": "add", "parent": "Identity", "kind": 101, "name": "Go", "row": 0, "column": 2}])"), 200);
    json added = json::parse(Get("/api/doc/" + doc + "?since=2")->body);
    EXPECT_FALSE(added.contains("changed_nodes"));
    EXPECT_EQ(added["nodes"].size(), whole["nodes"].size() + 1);
    for (const char* bad : {"?since=", "?since=x", "?since=2x"}) EXPECT_EQ(Get("/api/doc/" + doc + bad)->status, 400) << bad;
    // A version the document has not reached yet: the whole list.
    EXPECT_TRUE(json::parse(Get("/api/doc/" + doc + "?since=99")->body).contains("nodes"));
}

TEST_F(ServerTest, ForeignHostOrOriginIsRefusedEverywhere) {
    struct Case {
        httplib::Headers headers;
        const char* body;
    } cases[] = {
        {{{"Host", "evil.example:" + std::to_string(port_)}}, "refused: the Host is not this studio's own address"},
        {{{"Host", "127.0.0.1"}}, "refused: the Host is not this studio's own address"},
        {{{"Origin", "http://evil.example"}}, "refused: the request comes from another origin"},
        {{{"Origin", "null"}}, "refused: the request comes from another origin"},
        {{{"Origin", "http://evil.example"}, {"Connection", "Upgrade"}, {"Upgrade", "websocket"},
          {"Sec-WebSocket-Version", "13"}, {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="}},
         "refused: the request comes from another origin"},
        {{{"Origin", "http://" + host_}, {"Origin", "http://evil.example"}}, "refused: the request comes from another origin"},
    };
    for (const Case& c : cases) {
        for (const char* path : {"/", "/api/session", "/studio.js"}) {
            auto got = Get(path, c.headers);
            ASSERT_TRUE(got);
            EXPECT_EQ(got->status, 403) << path;
            EXPECT_EQ(got->body, c.body) << path;
        }
        auto posted = Post("/api/open", json{{"file", settings_}}.dump(), c.headers);
        EXPECT_EQ(posted->status, 403);
    }
    EXPECT_EQ(Get("/api/session", {{"Origin", "http://" + host_}})->status, 200);
    auto preflight = httplib::Client("127.0.0.1", port_).Options("/api/open", Headers({{"Origin", "http://evil.example"}}));
    EXPECT_EQ(preflight->status, 403);
    EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Origin"));
}

TEST_F(ServerTest, PathsStayInsideTheServedDirectories) {
    json session = json::parse(Get("/api/session")->body);
    for (const json& file : session["files"]) EXPECT_NE(file["name"], "Linked");
    for (const char* path : {"/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/assets/index.html", "/studio.js/..",
                             "/api/doc/..%2f..%2fetc"}) {
        auto got = Get(path);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, 404) << path;
    }
    struct Case {
        const char* path;
        json body;
        int status;
        const char* error;
    } cases[] = {
        {"/api/open", {{"file", "../Secret"}}, 404, "no description of that id"},
        {"/api/open", {{"file", outside_.Path() + "/Secret.KivDlg"}}, 404, "no description of that id"},
        {"/api/new", {{"root", 0}, {"name", "../Evil"}, {"kind", 2}}, 400, "a name is letters and digits only, in a served directory"},
        {"/api/new", {{"root", 1}, {"name", "Evil"}, {"kind", 2}}, 400, "a name is letters and digits only, in a served directory"},
        {"/api/new", {{"root", 0}, {"name", "Settings"}, {"kind", 2}}, 400, "Settings exists already; open it instead"},
        // A kind past 32 bits is no kind, not the kind it would wrap to.
        {"/api/new", {{"root", 0}, {"name", "Fresh"}, {"kind", 4294967297LL}}, 400,
         "{\"root\": index, \"name\": NAME, \"kind\": 1..4} expected"},
    };
    for (const Case& c : cases) {
        auto got = Post(c.path, c.body.dump());
        EXPECT_EQ(got->status, c.status) << c.body.dump();
        EXPECT_EQ(json::parse(got->body)["error"], c.error) << c.body.dump();
    }
    // A language folder that is a link out is not a language; a catalog
    // that links out keeps its description from opening.
    std::string doc = OpenSettings();
    EXPECT_EQ(State(doc)["languages"], json::parse(R"(["", "fr"])"));
    for (const json& file : session["files"])
        if (file["name"] == "ConfirmDelete") {
            auto got = Post("/api/open", json{{"file", file["id"]}}.dump());
            EXPECT_EQ(got->status, 422);
            EXPECT_NE(json::parse(got->body)["error"].get<std::string>().find("lies outside the served directories"), std::string::npos);
        }
}

TEST_F(ServerTest, BadBodiesChangeNothing) {
    std::string doc = OpenSettings();
    json before = State(doc);
    std::string huge = "{\"ops\": [" + std::string(StudioServer::kMaxBody, ' ') + "]}";
    // Nested far past any operation, within the body limit.
    std::string deep = "{\"ops\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    struct Case {
        std::string body;
        const char* type;
        int status;
        const char* error;
    } cases[] = {
        {huge, "application/json", 413, nullptr},
        {"{\"ops\": [", "application/json", 400, "the body is not valid JSON"},
        {"\xff\xfe", "application/json", 400, "the body is not valid JSON"},
        {deep, "application/json", 400, "the body is JSON nested deeper than 256 levels"},
        {R"({"ops": [{"op": "add"}]})", "text/plain", 415, "the body must be JSON (Content-Type: application/json)"},
        {R"({"ops": [{"op": "frobnicate"}]})", "application/json", 400, "unknown operation: frobnicate"},
        {R"({"ops": [{"op": "remove", "node": "NameLabel"}, {"op": "frobnicate"}]})", "application/json", 400,
         "operation 2: unknown operation: frobnicate"},
    };
    for (const Case& c : cases) {
        httplib::Client client("127.0.0.1", port_);
        auto got = client.Post(("/api/doc/" + doc + "/apply").c_str(), Headers(), c.body, c.type);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, c.status) << c.body.substr(0, 40);
        if (c.error) {
            EXPECT_EQ(json::parse(got->body)["error"], c.error);
        }
    }
    EXPECT_EQ(State(doc), before);
    EXPECT_EQ(Get("/api/doc/d99")->status, 404);
    EXPECT_EQ(Get("/api/doc/" + doc + "?lang=xx")->status, 400);
    EXPECT_EQ(Get("/api/doc/" + doc + "/wait?since=abc")->status, 400);
}

TEST_F(ServerTest, ConcurrentEditsAreAppliedOneAtATimeAndSeenInOrder) {
    std::string doc = OpenSettings();
    long start = State(doc)["version"];
    constexpr int kWriters = 6, kEach = 8;
    // A second tab follows every version as it comes.
    std::vector<long> seen;
    std::thread watcher([&] {
        long version = start;
        httplib::Client client("127.0.0.1", port_);
        while (version < start + kWriters * kEach) {
            auto got = client.Get(("/api/doc/" + doc + "/wait?since=" + std::to_string(version)).c_str(), Headers());
            if (!got) break;
            long next = json::parse(got->body)["version"];
            if (next > version) seen.push_back(next);
            version = next;
        }
    });
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            httplib::Client client("127.0.0.1", port_);
            for (int i = 0; i < kEach; ++i) {
                json action = {{"ops", {{{"op", "add"}, {"parent", "Startup"}, {"kind", 103},
                                         {"name", "W" + std::to_string(w) + "x" + std::to_string(i)}}}}};
                auto got = client.Post(("/api/doc/" + doc + "/apply").c_str(), Headers(), action.dump(), "application/json");
                if (!got || got->status != 200) ++failures;
            }
        });
    for (std::thread& t : writers) t.join();
    watcher.join();
    EXPECT_EQ(failures, 0);
    json state = State(doc);
    EXPECT_EQ(state["version"], start + kWriters * kEach);
    int added = 0;
    for (const json& node : state["nodes"]) added += node["name"].get<std::string>()[0] == 'W';
    EXPECT_EQ(added, kWriters * kEach);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), start + kWriters * kEach);
    // Undo takes back one writer's action at a time.
    EXPECT_EQ(Post("/api/doc/" + doc + "/undo", "{}")->status, 200);
    EXPECT_EQ(State(doc)["nodes"].size(), state["nodes"].size() - 1);
}
