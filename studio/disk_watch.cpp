#include "studio/disk_watch.h"

#include <sys/stat.h>

#include "session/description_load.h"
#include "session/unified_diff.h"
#include "studio/properties.h"

using nlohmann::json;

namespace kivdb_studio {

namespace {

// A diff longer than this is cut: the page shows the start and says so.
constexpr std::size_t kMaxDiff = 64 * 1024;

}  // namespace

DiskWatch::DiskWatch(std::chrono::milliseconds period) : period_(period) {}

DiskWatch::~DiskWatch() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void DiskWatch::Watch(const std::shared_ptr<Document>& document) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Watched& w : watched_)
        if (w.document.lock() == document) return;
    Watched watched{document, {}, {}};
    // What differs already is no news.
    for (const Document::FileOnDisk& file : document->FilesOnDisk()) {
        FileStamp now = StampOf(kivdb_session::ReadWhole(file.path));
        if (now != file.stamp) watched.differing[file.path] = now;
    }
    watched_.push_back(std::move(watched));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void DiskWatch::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        std::erase_if(watched_, [](const Watched& w) { return w.document.expired(); });
        for (Watched& watched : watched_) Look(watched);
        wake_.wait_for(lock, period_, [this] { return stopping_; });
    }
}

void DiskWatch::Look(Watched& watched) {
    std::shared_ptr<Document> document = watched.document.lock();
    if (!document) return;
    std::vector<Document::FileOnDisk> files = document->FilesOnDisk();
    std::map<std::string, FileStamp> differing;
    for (const Document::FileOnDisk& file : files) {
        struct stat info {};
        Seen seen;
        if (stat(file.path.c_str(), &info) == 0)
            seen = {true, static_cast<long long>(info.st_size),
                    static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
                    static_cast<long long>(info.st_ino)};
        auto last = watched.seen.find(file.path);
        auto told = watched.differing.find(file.path);
        // Unmoved since the last look: as it was then.
        if (last != watched.seen.end() && last->second == seen) {
            if (told != watched.differing.end() && told->second != file.stamp) differing.insert(*told);
            continue;
        }
        watched.seen[file.path] = seen;
        FileStamp now = StampOf(kivdb_session::ReadWhole(file.path));
        if (now != file.stamp) differing[file.path] = now;
    }
    if (differing == watched.differing) return;
    watched.differing = std::move(differing);
    document->Notify();
}

json DiskWatch::Changes(Document& document) {
    json changes = json::array();
    for (const Document::FileOnDisk& file : document.FilesOnDisk()) {
        std::optional<std::string> now = kivdb_session::ReadWhole(file.path);
        if (StampOf(now) == file.stamp) continue;
        std::string state = !now ? "removed" : !file.stamp.exists ? "created" : "changed";
        std::string diff = kivdb_session::UnifiedDiff(file.text, now.value_or(std::string()), file.path + " (as loaded)",
                                                      file.path + " (on disk)");
        if (diff.size() > kMaxDiff) diff = diff.substr(0, kMaxDiff) + "\n[the rest of the diff is left out]\n";
        changes.push_back({{"path", TextValue(file.path)}, {"state", state}, {"diff", TextValue(diff)}});
    }
    return {{"changes", std::move(changes)}};
}

}  // namespace kivdb_studio
