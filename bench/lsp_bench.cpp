// The language server on a description of each size: a diagnostic pass (the
// checker's problems, catalog texts included, turned into the notification's
// JSON), the analysis that the requests about positions start from (the
// places of every block, worked out again after a change), and one
// keystroke in the middle of the text (the edit and the new position map),
// which the server does on every change. Last, the same keystroke through
// the real server (`kivdb lsp`) over its pipes, up to the diagnostics it
// publishes for it: what an editor waits for, compared in the report with
// the diagnostic pass in process.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "bench/bench_registry.h"
#include "bench/bench_support.h"

#ifdef KIVDB_BENCH_LSP
#include "lsp/diagnostic_queue.h"
#include "lsp/document.h"
#include "lsp/framing.h"

extern char** environ;

namespace kivdb_bench {
namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void DiagnosticPass(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    kivdb_lsp::Document document("file://" + d.file, 1, ReadText(d.file));
    Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        std::vector<kivdb_lsp::Problem> problems =
            kivdb_lsp::Diagnose(document.Text(), document.Name(), d.directory, true);
        nlohmann::json params = kivdb_lsp::DiagnosticsParams(document.Uri(), &problems, 1, &document,
                                                             kivdb_lsp::PositionEncoding::Utf16);
        benchmark::DoNotOptimize(params);
        watch.Stop(state);
        bool errors = false;
        for (const kivdb_lsp::Problem& problem : problems) errors = errors || problem.severity == 1;
        if (errors) {
            state.SkipWithError("the description has errors");
            break;
        }
    }
    Report(state, watch);
}

void PositionAnalysis(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    std::string text = ReadText(d.file);
    // Into the storage of the analysis before, as the server analyses a
    // document again after each change.
    kivdb_lsp::Analysis analysis;
    kivdb_lsp::Analyze(text, d.name, d.directory, analysis);
    Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        kivdb_lsp::Analyze(text, d.name, d.directory, analysis);
        watch.Stop(state);
        if (analysis.outline.BlockCount() < d.widgets) {
            state.SkipWithError("the description's blocks are not all mapped");
            break;
        }
    }
    Report(state, watch);
}

void Keystroke(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    kivdb_lsp::Document document("file://" + d.file, 1, ReadText(d.file));
    int middle = document.Map().LineCount() / 2;
    nlohmann::json insert = {{"range", {{"start", {{"line", middle}, {"character", 0}}}, {"end", {{"line", middle}, {"character", 0}}}}},
                             {"text", " "}};
    nlohmann::json remove = {{"range", {{"start", {{"line", middle}, {"character", 0}}}, {"end", {{"line", middle}, {"character", 1}}}}},
                             {"text", ""}};
    Stopwatch watch;
    std::string error;
    bool typed = false;
    for (auto _ : state) {
        watch.Start();
        document.Apply(typed ? remove : insert, kivdb_lsp::PositionEncoding::Utf16, error);
        watch.Stop(state);
        typed = !typed;
    }
    Report(state, watch);
}

#if defined(KIVDB_TOOL)
// The server as its own process, spoken to over two pipes as an editor does.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& path) {
        std::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]), close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {"kivdb", "lsp", "--debounce", "0", "--path", path};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, KIVDB_TOOL, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess() {
        if (to_ >= 0) close(to_);  // the end of its input ends the server
        if (from_ >= 0) close(from_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }

    bool Send(const nlohmann::json& message) {
        const std::string bytes = kivdb_lsp::Frame(message.dump());
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t written = write(to_, bytes.data() + at, bytes.size() - at);
            if (written <= 0) return false;
            at += static_cast<std::size_t>(written);
        }
        return true;
    }
    // The next message's body, or false when the server is gone or silent
    // for 60 s.
    bool Receive(std::string& body) {
        std::string error;
        while (!reader_.Next(body, error)) {
            pollfd ready{from_, POLLIN, 0};
            char chunk[1 << 16];
            if (poll(&ready, 1, 60000) <= 0) return false;
            const ssize_t got = read(from_, chunk, sizeof chunk);
            if (got <= 0) return false;
            reader_.Feed(std::string_view(chunk, static_cast<std::size_t>(got)));
        }
        return error.empty();
    }
    // The first diagnostics the server publishes for that version, or false.
    // Other messages are passed over unparsed (the translation-fit warnings
    // of the version before can be megabytes: parsing them is the client's
    // time, not the server's). The server writes its members in order, so
    // the version comes last.
    bool Diagnostics(int version, nlohmann::json& diagnostics) {
        const std::string tail = "\"version\":" + std::to_string(version) + "}}";
        std::string body;
        while (Receive(body)) {
            if (!body.ends_with(tail) || body.find("\"textDocument/publishDiagnostics\"") == std::string::npos) continue;
            const nlohmann::json message = nlohmann::json::parse(body, nullptr, false);
            if (!message.is_object() || message["params"].value("version", -1) != version) continue;
            diagnostics = message["params"]["diagnostics"];
            return true;
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    kivdb_lsp::MessageReader reader_;
};

void EditToDiagnostics(benchmark::State& state) {
    const SizedDialog& d = DialogOf(static_cast<int>(state.range(0)));
    const std::string text = ReadText(d.file);
    const std::string uri = "file://" + d.file;
    ServerProcess server(d.directory);
    nlohmann::json diagnostics;
    const int middle = kivdb_lsp::PositionMap(text).LineCount() / 2;
    bool started = server.Send({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", nlohmann::json::object()}}}}) &&
                   server.Send({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", nlohmann::json::object()}}) &&
                   server.Send({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
                                {"params", {{"textDocument", {{"uri", uri}, {"languageId", "kivdlg"}, {"version", 1}, {"text", text}}}}}}) &&
                   server.Diagnostics(1, diagnostics);
    if (!started) {
        state.SkipWithError("the server does not answer");
        return;
    }
    const std::size_t clean = diagnostics.size();
    Stopwatch watch;
    int version = 1;
    for (auto _ : state) {
        // A space typed at the start of the middle line, then taken away.
        const bool typing = version % 2 == 1;
        nlohmann::json range = {{"start", {{"line", middle}, {"character", 0}}},
                                {"end", {{"line", middle}, {"character", typing ? 0 : 1}}}};
        nlohmann::json change = {{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
                                 {"params", {{"textDocument", {{"uri", uri}, {"version", ++version}}},
                                             {"contentChanges", {{{"range", range}, {"text", typing ? " " : ""}}}}}}};
        watch.Start();
        const bool published = server.Send(change) && server.Diagnostics(version, diagnostics);
        watch.Stop(state);
        if (!published || diagnostics.size() != clean) {
            state.SkipWithError("the server published no diagnostics, or others than for the text opened");
            break;
        }
    }
    Report(state, watch);
}
#endif

}  // namespace

void RegisterLspBenchmarks() {
    AtEverySize(benchmark::RegisterBenchmark("LspDiagnosticPass", DiagnosticPass));
    // Right after the pass in process: the report compares the two, from
    // the same pass of the program.
#if defined(KIVDB_TOOL)
    AtEverySize(benchmark::RegisterBenchmark("LspEditToDiagnostics", EditToDiagnostics));
#endif
    AtEverySize(benchmark::RegisterBenchmark("LspPositionAnalysis", PositionAnalysis));
    AtEverySize(benchmark::RegisterBenchmark("LspKeystroke", Keystroke));
}

}  // namespace kivdb_bench
#else
namespace kivdb_bench {
void RegisterLspBenchmarks() {}
}  // namespace kivdb_bench
#endif  // KIVDB_BENCH_LSP
