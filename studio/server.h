// The studio's web server: the page's assets, the list of descriptions and
// the documents, behind the access rules of access.h, judged on each
// request's head before anything else is done for it. It listens on
// 127.0.0.1 only, through the connections of http_front.h.
//
// Routes (every one behind the same checks; POST bodies are JSON, at most
// kMaxBody bytes; a bad body or operation gets 400 and changes nothing):
//   GET  /                      the page (with ?token= once: sets the cookie)
//   GET  /studio.js, /studio.css, ...  the page's assets, by their compiled-in names only
//   GET  /api/session           kinds, properties, descriptions, roots, start document
//   POST /api/open   {file}     a document for a listed description
//   POST /api/new    {root, name, kind}   a new dialog in a served directory
//   GET  /api/doc/ID?lang=CODE  the document's state
//   GET  /api/doc/ID/preview?lang=CODE[&font=none]  the dialog as the preview draws it (its own
//                               page; font=none: without the font's data, for a page that has it)
//   GET  /api/doc/ID/wait?since=V   answers once the version is past V (or after a while);
//                               503 when too many wait at once (http_front.h)
//   GET  /api/doc/ID/disk       its files changed on disk since loaded or saved, with diffs
//                               (and from then on, such a change wakes the waits)
//   POST /api/doc/ID/apply {ops, lang} | undo | redo | save {keep} | reload
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "studio/access.h"
#include "studio/disk_watch.h"
#include "studio/document.h"
#include "studio/http_front.h"
#include "studio/served_paths.h"

namespace kivdb_studio {

class StudioServer {
public:
    static constexpr std::size_t kMaxBody = 1 << 20;

    explicit StudioServer(ServedDirectories& served, std::string token = MakeToken());
    ~StudioServer();
    StudioServer(const StudioServer&) = delete;
    StudioServer& operator=(const StudioServer&) = delete;

    // Binds 127.0.0.1 on that port, or on a free one for 0.
    bool Bind(int port, std::string& error);
    int port() const { return port_; }
    // The address to open, with the token.
    std::string Address() const;
    const std::string& token() const { return token_; }
    // Opens a document for a description (or gives the one already open); its id, or empty and `error`.
    std::string OpenDocument(const DescriptionFile& file, std::string& error);
    // The document the page opens first.
    void SetStart(const std::string& id) { start_ = id; }
    // Serves until Stop; call after Bind.
    void Run();
    void Stop();
    // How long a wait request holds on before answering with no news.
    void SetWaitPatience(std::chrono::milliseconds patience) { patience_ = patience; }
    // The connections' deadlines and bounds (http_front.h); before Run.
    void SetLimits(const FrontLimits& limits) { front_->SetLimits(limits); }

private:
    struct Handlers;  // the routes, one handler each (server.cpp)
    void Routes();
    std::shared_ptr<Document> FindDocument(const std::string& id);

    ServedDirectories& served_;
    std::string token_;
    int port_ = 0;
    std::unique_ptr<AccessPolicy> policy_;
    std::unique_ptr<HttpFront> front_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Document>> documents_;
    std::map<std::string, std::string> document_of_file_;
    DiskWatch disk_watch_;
    int next_document_ = 1;
    std::string start_;
    std::atomic<bool> stopping_{false};
    std::chrono::milliseconds patience_{20000};
};

}  // namespace kivdb_studio
