#include "lsp/diagnostic_queue.h"

#include <chrono>

#include "lsp/catalog_views.h"
#include "lsp/protocol.h"
#include "lsp/world.h"

namespace kivdb_lsp {

DiagnosticQueue::~DiagnosticQueue() {
    // The threads end once their jobs see this.
    for (Job& job : running_) job.stop->store(true, std::memory_order_relaxed);
}

void DiagnosticQueue::Schedule(const std::string& uri, std::int64_t now) {
    waiting_[uri] = now + debounce_ms_;
    for (Job& job : running_)
        if (job.uri == uri) job.stop->store(true, std::memory_order_relaxed);
}

void DiagnosticQueue::Forget(const std::string& uri) { waiting_.erase(uri); }

void DiagnosticQueue::RunOnChecker(const std::function<void()>& task) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    problems_thread_.Post([&] {
        try {
            task();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    finished.get();
}

bool DiagnosticQueue::FitDue(const World& world) { return world.options.catalogs && FitWarningsAvailable(); }

std::int64_t DiagnosticQueue::NextDue() const {
    std::int64_t next = -1;
    for (const auto& [uri, due] : waiting_)
        if (next < 0 || due < next) next = due;
    return next;
}

void DiagnosticQueue::Run(World& world, bool wait) {
    // Results first, then new jobs: a job started here is published by a
    // later call, whatever its speed, so a change that arrives meanwhile
    // always finds it running.
    Collect(world, wait);
    Start(world);
    // A finished first layer starts the second: waiting takes both.
    while (wait && Running()) Collect(world, true);
}

void DiagnosticQueue::Start(World& world) {
    // A held catalog saved or changed on disk since is read from disk again.
    bool due = false;
    for (const auto& [uri, when] : waiting_) due = due || when <= world.now;
    if (due && world.catalogs.Refresh()) ScheduleDescriptions(world);
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // The checker's pass cannot be stopped: one at a time per document.
        bool busy = false;
        for (const Job& job : running_) busy = busy || (job.uri == it->first && job.layer == Layer::Problems);
        Document* document = world.Find(it->first);
        // A catalog is no description: its changes are the descriptions' due.
        if (!document || IsCatalogUri(it->first)) {
            it = waiting_.erase(it);
            continue;
        }
        if (it->second > world.now || busy) {
            ++it;
            continue;
        }
        StartJob(world, *document, Layer::Problems);
        it = waiting_.erase(it);
    }
}

void DiagnosticQueue::StartJob(World& world, const Document& document, Layer layer) {
    Job job;
    job.uri = document.Uri();
    job.version = document.Version();
    job.layer = layer;
    job.stop = std::make_shared<std::atomic<bool>>(false);
    auto promise = std::make_shared<std::promise<std::vector<Problem>>>();
    job.result = promise->get_future();
    JobThread& thread = layer == Layer::Problems ? problems_thread_ : fit_thread_;
    const std::size_t size = document.Text().size(), limit = world.options.fit_text_limit;
    const bool fit_skipped = layer == Layer::Problems && FitDue(world) && size > limit;
    thread.Post([text = document.Text(), name = document.Name(), layer, path = CatalogSearchPath(world, document),
                 source = SourceDirectory(document), catalogs = world.options.catalogs, stop = job.stop,
                 wake = wake_, promise, fit_skipped, size, limit]() mutable {
        try {
            // A job whose text changed while it waited is not worth doing:
            // its result is dropped.
            if (stop->load(std::memory_order_relaxed)) {
                promise->set_value({});
            } else if (layer == Layer::Problems) {
                std::vector<Problem> problems = Diagnose(std::move(text), name, path, catalogs);
                if (fit_skipped) problems.push_back(FitNotChecked(size, limit));
                promise->set_value(std::move(problems));
            } else {
                promise->set_value(FitWarnings(text, name, path, source, stop.get()));
            }
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
        // The loop is woken once the result is there to take.
        if (wake) wake();
    });
    running_.push_back(std::move(job));
}

void DiagnosticQueue::Collect(World& world, bool wait) {
    std::vector<Job> finished;
    for (auto it = running_.begin(); it != running_.end();) {
        if (!wait && it->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        finished.push_back(std::move(*it));
        it = running_.erase(it);
    }
    for (Job& job : finished) Publish(world, job);
}

void DiagnosticQueue::Publish(World& world, Job& job) {
    std::vector<Problem> problems = job.result.get();
    Document* document = world.Find(job.uri);
    // Closed or changed since the job started: the result describes a text
    // the client no longer has.
    if (!document || document->Version() != job.version || waiting_.count(job.uri)) return;
    if (job.layer == Layer::Fit) {
        // The second layer adds to the first; with nothing to add, the
        // client keeps what it has.
        const std::vector<Problem>* first = document->Published();
        if (problems.empty() || !first) return;
        problems.insert(problems.begin(), first->begin(), first->end());
    }
    if (world.notify)
        world.notify("textDocument/publishDiagnostics",
                     DiagnosticsParams(job.uri, &problems, job.version, document, world.encoding));
    document->SetPublished(std::move(problems), job.version);
    if (job.layer == Layer::Problems && FitDue(world) && document->Text().size() <= world.options.fit_text_limit)
        StartJob(world, *document, Layer::Fit);
}

nlohmann::json DiagnosticsParams(const std::string& uri, const std::vector<Problem>* problems, int version,
                                 const Document* document, PositionEncoding encoding) {
    nlohmann::json params = {{"uri", uri}, {"diagnostics", nlohmann::json::array()}};
    if (document) params["version"] = version;
    if (!problems || !document) return params;
    for (const Problem& problem : *problems)
        params["diagnostics"].push_back(DiagnosticJson(*document, problem, encoding));
    return params;
}

}  // namespace kivdb_lsp
