// The studio's round trip on a dialog of N widgets: one user action applied
// to the document (a title set), then everything the page is sent back for
// it: the tree's nodes changed since the version the page showed, with the
// problems found, as the JSON text the server writes, and the preview's page of the new version
// (its boxes computed and drawn; without the font, which the page's frame
// has from its first drawing). "StudioRoundTrip" runs in process;
// "StudioHttpRoundTrip" adds the server and a client on loopback: the
// action posted, then the state and the preview fetched.
//
// Targets: under 50 ms at 1 000 widgets, under 500 ms at 10 000 (the
// round trip grows with the tree, which the page is sent whole).
#include <httplib.h>

#include <thread>

#include "bench/bench_registry.h"
#include "bench/bench_support.h"
#include "studio/access.h"
#include "studio/document.h"
#include "studio/preview.h"
#include "studio/server.h"

namespace kivdb_bench {
namespace {

constexpr int kLargest = 10000;

// The document of the generated dialog of that size, opened once.
kivdb_studio::Document& DocumentOf(int widgets, std::string& node) {
    static std::map<int, std::unique_ptr<kivdb_studio::Document>> documents;
    const SizedDialog& d = DialogOf(widgets);
    node = d.name;  // the dialog window: it has a title
    auto& document = documents[widgets];
    if (!document) {
        kivdb_studio::DescriptionFile file{"f1", d.name, d.directory, d.file, nullptr};
        std::string error;
        document = kivdb_studio::Document::Open(file, {{"", d.directory}}, error);
        if (!document) throw std::runtime_error(error);
    }
    return *document;
}

nlohmann::json TitleAction(const std::string& node, int i) {
    return {{"ops", {{{"op", "set"}, {"node", node}, {"key", "title"}, {"value", "Title " + std::to_string(i)}}}}};
}

void RoundTrip(benchmark::State& state) {
    std::string node;
    kivdb_studio::Document& document = DocumentOf(static_cast<int>(state.range(0)), node);
    Stopwatch watch;
    int i = 0;
    for (auto _ : state) {
        nlohmann::json action = TitleAction(node, ++i);
        const long shown = document.Version();
        watch.Start();
        kivdb_studio::Reply reply = document.Apply(action);
        std::string sent = document.StateText(0, shown, nlohmann::json::object());
        // The boxes: the preview's layout and page of the new version.
        std::string error, drawn = kivdb_studio::HasPreview() ? document.Preview(0, error, false) : std::string();
        watch.Stop(state);
        if (reply.status != 200) {
            state.SkipWithError(reply.body.dump().c_str());
            break;
        }
        benchmark::DoNotOptimize(sent.data());
        benchmark::DoNotOptimize(drawn.data());
    }
    Report(state, watch);
}

void HttpRoundTrip(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    std::vector<std::string> refused;
    kivdb_studio::ServedDirectories served({d.directory}, refused);
    kivdb_studio::StudioServer server(served);
    std::string error, id;
    auto file = served.Register(d.file);
    if (!server.Bind(0, error) || !file || (id = server.OpenDocument(*file, error)).empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::thread thread([&server] { server.Run(); });
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    httplib::Headers cookie = {{"Cookie", kivdb_studio::TokenCookieName(server.port()) + "=" + server.token()}};
    const std::string node = d.name;
    Stopwatch watch;
    int i = 0;
    long shown = 0;  // the version the page shows
    for (auto _ : state) {
        std::string action = TitleAction(node, ++i).dump();
        watch.Start();
        auto applied = client.Post(("/api/doc/" + id + "/apply").c_str(), cookie, action, "application/json");
        auto fetched = client.Get(("/api/doc/" + id + (shown ? "?since=" + std::to_string(shown) : "")).c_str(), cookie);
        bool drawn = true;
        if (kivdb_studio::HasPreview()) {
            auto page = client.Get(("/api/doc/" + id + "/preview?font=none").c_str(), cookie);
            drawn = page && page->status == 200;
        }
        watch.Stop(state);
        if (!applied || applied->status != 200 || !fetched || fetched->status != 200 || !drawn) {
            state.SkipWithError("the server refused the round trip");
            break;
        }
        shown = nlohmann::json::parse(applied->body).value("version", 0L);
    }
    server.Stop();
    thread.join();
    Report(state, watch);
}

benchmark::internal::Benchmark* UpToLargest(benchmark::internal::Benchmark* b) {
    for (int n : Sizes())
        if (n <= kLargest) b->Arg(n);
    return b->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

void RegisterStudioBenchmarks() {
    UpToLargest(benchmark::RegisterBenchmark("StudioRoundTrip", RoundTrip));
    UpToLargest(benchmark::RegisterBenchmark("StudioHttpRoundTrip", HttpRoundTrip));
}

}  // namespace kivdb_bench
