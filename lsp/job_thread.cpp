#include "lsp/job_thread.h"

#include <malloc.h>

namespace kivdb_lsp {

JobThread::JobThread() : thread_([this] { Run(); }) {}

JobThread::~JobThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    posted_.notify_one();
    thread_.join();
}

void JobThread::Post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_one();
}

void JobThread::Run() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            posted_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
            if (ending_) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
        // A pass over a large text lets go of many times the text; the
        // allocator keeps what a thread freed for that thread, so without
        // this the server would hold the largest pass's storage on every
        // thread that ever ran one.
        malloc_trim(0);
    }
}

}  // namespace kivdb_lsp
