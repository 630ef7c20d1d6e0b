// Notices a document's files changed on disk by another program as it
// happens, not only when the studio saves: one thread looks at the files of
// every watched document a few times a second (their size, time and inode,
// then their content when those moved) and, when the set of files that
// differ from what the document last loaded or saved changes, wakes the
// pages that wait for the document's news (Document::Notify). The pages
// then ask for the changes: each differing file with a diff from what the
// document holds as loaded to what is on disk now.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "studio/document.h"

namespace kivdb_studio {

class DiskWatch {
public:
    explicit DiskWatch(std::chrono::milliseconds period = std::chrono::milliseconds(250));
    ~DiskWatch();
    DiskWatch(const DiskWatch&) = delete;
    DiskWatch& operator=(const DiskWatch&) = delete;

    // Watches the document from now on (again: nothing). The watch holds
    // the document weakly: a closed document drops out.
    void Watch(const std::shared_ptr<Document>& document);

    // {"changes": [{"path", "state": "changed" | "removed" | "created", "diff"}]}:
    // the files that differ from what the document last loaded or saved.
    static nlohmann::json Changes(Document& document);

private:
    struct Seen {
        bool exists = false;
        long long size = 0, time = 0, inode = 0;
        bool operator==(const Seen&) const = default;
    };
    struct Watched {
        std::weak_ptr<Document> document;
        std::map<std::string, Seen> seen;
        std::map<std::string, FileStamp> differing;  // the last set told, by path
    };
    void Run();
    void Look(Watched& watched);

    std::chrono::milliseconds period_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::vector<Watched> watched_;
    std::thread thread_;
};

}  // namespace kivdb_studio
