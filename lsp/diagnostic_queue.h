// Diagnostics are computed a while after the last change (debounced), off
// the message loop, from a copy of the text, in two layers: the checker's
// problems first, published as soon as they are ready, then the texts that
// do not fit their widgets (which needs the catalogs and a layout), added
// when there are any; a text past the fit's size limit gets instead one
// information with the first layer that says the fit was not worked out.
// A document has at most one job
// waiting and one of each layer running; a result is published only if the
// document still has the version the job was made for, so an old result
// never lands over newer text. A change does not wait for the fit of the
// text before it: that job is told to stop and its result is dropped.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/analysis.h"
#include "lsp/job_thread.h"
#include "lsp/position_map.h"

namespace kivdb_lsp {

struct World;
class Document;

class DiagnosticQueue {
public:
    explicit DiagnosticQueue(int debounce_ms) : debounce_ms_(debounce_ms) {}
    ~DiagnosticQueue();

    // (Re)starts the wait of a document: any job still waiting for it is
    // replaced by this one.
    void Schedule(const std::string& uri, std::int64_t now);
    void Forget(const std::string& uri);
    // When the next waiting job is due, or -1 when none waits.
    std::int64_t NextDue() const;
    bool Running() const { return !running_.empty(); }
    // Called from a job's thread when it has finished, so that the loop
    // can publish at once rather than look every few milliseconds.
    void SetWake(std::function<void()> wake) { wake_ = std::move(wake); }

    // Runs `task` on the thread of the checker's passes, after the pass
    // running there, and returns once it is done.
    void RunOnChecker(const std::function<void()>& task);

    // Starts the jobs that are due, then publishes those that have finished
    // (with `wait`, waits for every running job first).
    void Run(World& world, bool wait);

private:
    enum class Layer { Problems, Fit };
    struct Job {
        std::string uri;
        int version = 0;
        Layer layer = Layer::Problems;
        std::future<std::vector<Problem>> result;
        std::shared_ptr<std::atomic<bool>> stop;  // set when the document changed since
    };
    int debounce_ms_;
    std::function<void()> wake_;
    std::map<std::string, std::int64_t> waiting_;  // uri to due time
    std::vector<Job> running_;
    // One thread per layer, so a large text is never checked twice at once.
    JobThread problems_thread_, fit_thread_;
    void Start(World& world);
    void StartJob(World& world, const Document& document, Layer layer);
    void Collect(World& world, bool wait);
    void Publish(World& world, Job& job);
    // Whether the second layer is worked out at all (with catalogs, and
    // the geometry built in).
    static bool FitDue(const World& world);
};

// The publishDiagnostics parameters of an analysis, or of nothing (cleared).
nlohmann::json DiagnosticsParams(const std::string& uri, const std::vector<Problem>* problems, int version,
                                 const Document* document, PositionEncoding encoding);

}  // namespace kivdb_lsp
