// One long-lived thread that runs the tasks posted to it, in order. The
// diagnostics run on such threads rather than on a fresh thread per job: a
// thread's end gives back the node storage the library keeps per thread,
// which costs more than a diagnostic pass on a large text, and it would be
// waited for before every result.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kivdb_lsp {

class JobThread {
public:
    JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;
    // Ends after the task running, if any; tasks not started are dropped.
    ~JobThread();

    void Post(std::function<void()> task);

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
    bool ending_ = false;
    std::thread thread_;  // last: starts once the rest is made
    void Run();
};

}  // namespace kivdb_lsp
